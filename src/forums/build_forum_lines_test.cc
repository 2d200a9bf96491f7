/*
 * Runs buildForumLines on a TEMP built from a list of names, then checks the TEMPHOLD it wrote,
 * the forum count and the progress row. ForumRecords sets up both files and a captured console in
 * the state the phase starts from. TEMPHOLD is read only after the call, because its lines may
 * stand in the writer's buffer until the phase closes it. Expected lines are spelled out, or made
 * by formatForumLine after a plain first-match search of the range table.
 */
#include "forums/build_forum_lines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "forums/work_records.h"
#include "tests/support/random.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using namespace testing;

// TEMP as extraction leaves it, open for reading, and TEMPHOLD open for
// writing with the configured forums already in it.
struct ForumRecords {
  // Declared first, so the directory is there before the constructor writes into it and is
  // destroyed after run. In the same way console must come before run, which is built from it.
  ScratchDir dir;
  Console console;
  std::string out;
  Run run{console};
  ForumRecords(const std::vector<std::string>& names, const RangeTable& ranges,
               const std::vector<std::string>& configured = {}) {
    openCaptureConsole(console, &out);
    consoleClear(console);
    std::string records;
    for (const std::string& name : names) {
      // A record is at most 14 bytes of name, filled with blanks to 20: "Go" becomes two letters
      // and 18 blanks.
      std::string record = name.substr(0, 14);
      record.resize(20, ' ');
      records += record;
    }
    writeFile("TEMP", records);
    run.nameRecords = openRecordFile("TEMP", 20, RecordAccess::kReadOnly, FailureSite{});
    run.ranges = ranges;
    run.forumLines = createTextWriter("TEMPHOLD", FailureSite{});
    for (const std::string& line : configured) writeLine(run.forumLines, line);
    // buildForumLines adds to this count rather than setting it, so the configured lines must be
    // in it beforehand.
    run.forumCount = static_cast<std::int64_t>(configured.size());
  }
  std::string progressRow() const { return rowText(consoleScreen(console), 1); }
};

// The last line gets its line end too, as in the file; an empty list gives empty text.
std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(BuildForumLines, FirstMatchingRangeDecides) {
  std::vector<std::string> names(80, "Name");
  // Conferences are numbered from 1, so index 6 is conference 7.
  names[6] = "Seventh";
  names[29] = "Thirtieth";
  names[59] = "Sixtieth";
  // Bounds 7 to 7, 1.5 to 2.5, overlapping 1 to 50 and 20 to 80.
  ForumRecords f(
      names,
      {{"SEV", 7, 7, 'S'}, {"FRA", 1.5, 2.5, 'R'}, {"ABC", 1, 50, 'P'}, {"DEF", 20, 80, 'R'}});
  buildForumLines(f.run, 80);
  std::string lines = readFile("TEMPHOLD");
  // The type letter stands in column 26 and the number ends in column 31; a type of P leaves
  // column 26 blank, as the ABC lines below show.
  EXPECT_NE(lines.find("SEV-Seventh              S    7\r\n"), std::string::npos);
  EXPECT_NE(lines.find("FRA-Name                 R    2\r\n"), std::string::npos);
  EXPECT_NE(lines.find("ABC-Name                      1\r\n"), std::string::npos);
  EXPECT_NE(lines.find("ABC-Name                      3\r\n"), std::string::npos);
  EXPECT_NE(lines.find("ABC-Thirtieth                30\r\n"), std::string::npos);
  EXPECT_NE(lines.find("DEF-Sixtieth             R   60\r\n"), std::string::npos);
  // Conference 7 also lies in ABC's 1 to 50, and 30 in DEF's 20 to 80; the entry earlier in the
  // table takes each, and no second line may appear.
  EXPECT_EQ(lines.find("ABC-Seventh"), std::string::npos);
  EXPECT_EQ(lines.find("DEF-Thirtieth"), std::string::npos);
  // Together 1 to 50 and 20 to 80 cover all 80 conferences, and each has a name.
  EXPECT_EQ(f.run.forumCount, 80);
  EXPECT_EQ(f.progressRow(), "Creating Forum Records        : COMPLETE");
}

TEST(BuildForumLines, SkipsEmptyNamesAndConferencesOutsideEveryRange) {
  // Conference 2 is blank and 4 falls between the ranges, so 1, 3 and 5 remain. Leading blanks do
  // not make a name blank, and they are kept in the line.
  ForumRecords f({"Chess", std::string(14, ' '), "Go", "Outside", "  Indented"},
                 {{"ABC", 1, 3, 'P'}, {"ABC", 5, 5, 'P'}}, {"DEF-Configured               12"});
  buildForumLines(f.run, 5);
  EXPECT_EQ(readFile("TEMPHOLD"),
            crlf({"DEF-Configured               12", "ABC-Chess                     1",
                  "ABC-Go                        3", "ABC-  Indented                5"}));
  // One configured line and three new ones.
  EXPECT_EQ(f.run.forumCount, 4);
  EXPECT_FALSE(isOpen(f.run.forumLines));
  EXPECT_FALSE(isOpen(f.run.nameRecords));
}

// A name is passed over only when all of its 14 bytes are blanks: one byte
// other than a blank, in any position, and of any value near a blank or far
// from it, makes it a forum's name.
TEST(BuildForumLines, ANameIsBlankOnlyWhenEveryByteIs) {
  std::vector<std::string> names;
  std::vector<std::string> expected;
  for (std::size_t at = 0; at < kConferenceNameLength; ++at) {
    // '!' and 0x1f are the values just above and just below a blank; 0x80 and 0xff have the high
    // bit set, which a signed or word-wide comparison could get wrong.
    for (char byte : {'x', '!', '\x1f', '\t', '\xff', '\x80'}) {
      // A wholly blank name goes before each other one, so the expected lines carry the even
      // numbers 2, 4, 6 and on, and blank and named records alternate.
      names.push_back(std::string(kConferenceNameLength, ' '));
      std::string name(kConferenceNameLength, ' ');
      name[at] = byte;
      names.push_back(name);
      name.resize(kNameRecordLength, ' ');
      // The size just after the push is the conference number, so this must follow both push_back
      // calls.
      expected.push_back(formatForumLine("ABC", name, 'P', std::to_string(names.size())));
    }
  }
  ForumRecords f(names, {{"ABC", 1, 9999, 'P'}});
  buildForumLines(f.run, static_cast<std::int64_t>(names.size()));
  EXPECT_EQ(readFile("TEMPHOLD"), crlf(expected));
  EXPECT_EQ(f.run.forumCount, static_cast<std::int64_t>(expected.size()));
}

// Ids of three characters take the line's fast path, others not; both give
// the lines formatForumLine gives, whatever the order of the two.
TEST(BuildForumLines, IdsOfAnyLengthMixed) {
  // The nine-character id sets the room for a line: 9 + 28 columns + 2 for the line end = 39
  // bytes. The empty id is a case of its own, giving a line that starts at what follows the id.
  const RangeTable ranges = {{"AB", 1, 2, 'R'}, {"XYZ", 3, 3, 'S'}, {"ABCD", 4, 4, 'P'},
                             {"", 5, 5, 'S'},   {"QRS", 6, 7, 'P'}, {"LONGER-ID", 8, 8, 'R'}};
  const std::vector<std::string> names = {"One",  "Two", "Three", "Four",
                                          "Five", "Six", "Seven", "Eight"};
  ForumRecords f(names, ranges);
  buildForumLines(f.run, 8);
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const RangeEntry* range = nullptr;
    for (const RangeEntry& r : ranges) {
      // The first entry that holds the number wins. Here the ranges cover 1 to 8 without a gap, so
      // range is never null below.
      if (r.lowBound <= static_cast<double>(i + 1) && static_cast<double>(i + 1) <= r.highBound) {
        range = &r;
        break;
      }
    }
    std::string name = names[i];
    name.resize(20, ' ');
    expected.push_back(
        formatForumLine(range->networkId, name, range->typeLetter, std::to_string(i + 1)));
  }
  EXPECT_EQ(readFile("TEMPHOLD"), crlf(expected));
  EXPECT_EQ(f.run.forumCount, 8);
}

// Thousands of conferences, some with blank names, against tables of runs
// apart and overlapping, of ids of three characters and others: the lines
// are those of a search of the table for each conference, across the
// stretches between TEMP's reads and TEMPHOLD's writes.
TEST(BuildForumLines, EveryConferenceAsASearchOfTheTableGivesIt) {
  // A fixed seed, so that a failing round comes out the same on the next run.
  Random random{5};
  const auto next = [&random](std::uint32_t range) { return (nextNumber(random) >> 16) % range; };
  for (int round = 0; round < 6; ++round) {
    // Rounds 0 to 2 draw 4000 to 11999 conferences, to go through many buffers; rounds 3 to 5 draw
    // 0 to 299, which may leave no names at all.
    const int count = round < 3 ? 4000 + static_cast<int>(next(8000)) : static_cast<int>(next(300));
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      // About one name in six is blank, of zero to two blanks before padding; the others may start
      // with blanks and still count as names.
      names.push_back(next(6) == 0 ? std::string(next(3), ' ')
                                   : std::string(next(3), ' ') + "F" + std::to_string(i));
    }
    RangeTable ranges;
    // In odd rounds low may grow by 0, so the cap of 400 entries is what surely ends the loop.
    // Ranges may also run past the last conference.
    for (double low = 1; low < count + 50 && ranges.size() < 400;) {
      const double high = low + static_cast<double>(next(round % 2 == 0 ? 60 : 600));
      std::string id = next(12) == 0 ? std::string(next(6), 'L') : "N" + std::to_string(next(90));
      // Eleven times in twelve a short id is filled up to three characters, "N5" to "N5_";
      // otherwise it keeps its length, so both ways of making a line come up.
      id.resize(std::max<std::size_t>(id.size(), next(12) == 0 ? 0 : 3), '_');
      ranges.push_back({id, low, high, "PRS"[next(3)]});
      // Apart, with gaps or none, or overlapping the span before.
      low = round % 2 == 0 ? high + 1 + static_cast<double>(next(4)) : low + next(300);
    }
    // Shuffled, so that table order no longer follows the numbers and the first match is not
    // simply the lowest range.
    for (std::size_t i = ranges.size(); i > 1; --i) std::swap(ranges[i - 1], ranges[next(i)]);
    // None, one or two lines already in TEMPHOLD, so the new lines start at different places in
    // its buffer.
    const std::vector<std::string> configured(round % 3, "DEF-Configured               12");
    ForumRecords f(names, ranges, configured);
    buildForumLines(f.run, count);
    std::vector<std::string> expected = configured;
    // The reference stops at 9999, as the phase does.
    for (int n = 1; n <= std::min(count, 9999); ++n) {
      std::string name = names[static_cast<std::size_t>(n - 1)].substr(0, 14);
      if (name.find_first_not_of(' ') == std::string::npos) continue;
      const RangeEntry* range = nullptr;
      // Searched in the table's shuffled order, since an earlier entry wins over a later one that
      // also holds n.
      for (const RangeEntry& r : ranges) {
        if (r.lowBound <= n && n <= r.highBound) {
          range = &r;
          break;
        }
      }
      if (range == nullptr) continue;
      name.resize(20, ' ');
      expected.push_back(
          formatForumLine(range->networkId, name, range->typeLetter, std::to_string(n)));
    }
    ASSERT_EQ(readFile("TEMPHOLD"), crlf(expected)) << round;
    EXPECT_EQ(f.run.forumCount, static_cast<std::int64_t>(expected.size())) << round;
    EXPECT_EQ(f.progressRow(), "Creating Forum Records        : COMPLETE");
  }
}

TEST(BuildForumLines, NoNamesOrNoRangesLeaveTheConfiguredForums) {
  struct Case {
    std::vector<std::string> names;
    RangeTable ranges;
  };
  // In turn: no conference at all, no range at all, and a range that starts at 3, just past the
  // two conferences there are.
  const Case cases[] = {
      {{}, {{"ABC", 1, 100, 'P'}}},
      {{"Chess", "Go"}, {}},
      {{"Chess", "Go"}, {{"ABC", 3, 100, 'P'}}},
  };
  for (const Case& c : cases) {
    ForumRecords f(c.names, c.ranges, {"DEF-Configured               12"});
    buildForumLines(f.run, static_cast<std::int64_t>(c.names.size()));
    EXPECT_EQ(readFile("TEMPHOLD"), crlf({"DEF-Configured               12"}));
    EXPECT_EQ(f.run.forumCount, 1);
    EXPECT_EQ(f.progressRow(), "Creating Forum Records        : COMPLETE");
  }
}

TEST(BuildForumLines, StopsAtTheForumLimit) {
  struct Case {
    std::int64_t names;
    std::int64_t lines;
    const char* endWord;
    Colour colour;
  };
  // 9999 names are exactly the limit and end as usual; 10000 is the first number to be cut, and
  // both larger cases still give 9999 lines.
  for (Case c : {Case{9999, 9999, "COMPLETE", kCompleteColour},
                 Case{10000, 9999, "MAXIMUM FORUMS REACHED", kLimitColour},
                 Case{10002, 9999, "MAXIMUM FORUMS REACHED", kLimitColour}}) {
    // The range reaches well past the limit, so only the limit can end the lines.
    ForumRecords f(std::vector<std::string>(static_cast<std::size_t>(c.names), "Forum"),
                   {{"ABC", 0, 20000, 'P'}}, {"DEF-Configured               12"});
    buildForumLines(f.run, c.names);
    EXPECT_EQ(f.run.forumCount, c.lines + 1) << c.names;
    std::string lines = readFile("TEMPHOLD");
    // With an id of three characters a line takes 31 columns and two bytes of line end, the
    // configured one too.
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(c.lines + 1) * 33) << c.names;
    EXPECT_EQ(lines.substr(lines.size() - 33), "ABC-Forum                  9999\r\n");
    EXPECT_EQ(f.progressRow(), std::string("Creating Forum Records        : ") + c.endWord);
    // The label takes 32 columns, so column 33 holds the first letter of the end word.
    EXPECT_EQ(cellAt(consoleScreen(f.console), 1, 33).colour, c.colour) << c.names;
  }
}

}  // namespace
}  // namespace orvanel
