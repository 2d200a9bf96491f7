/*
 * Runs sortForums over a few forum lines at a time and compares the files it leaves with the exact
 * bytes expected. A test builds a Sorting, which puts the lines in TEMPHOLD, calls sortForums on
 * its run, then reads back TEMPX, THOLD and, for number order, CONFSEQ. The last test looks
 * instead at the RunEnd thrown when a run fails.
 */
#include "forums/sort_forums.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using namespace testing;

// Members are built in the order they stand: console has to come before run, which is built from
// it. Loops make a new Sorting for each case, so each starts from its own TEMPHOLD.
struct Sorting {
  ScratchDir dir;
  Console console;
  std::string out;
  Run run{console};
  explicit Sorting(const std::vector<std::string>& forumLines) {
    openCaptureConsole(console, &out);
    consoleClear(console);
    writeFile("TEMPHOLD", crlf(forumLines));
  }
  // The last line gets its CR LF too. No lines give an empty text, so TEMPHOLD is then an empty
  // file, not an absent one.
  static std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }
};

// A THOLD record from its fields: id, name (12 characters), type, number.
std::string forumRecord(const std::string& id, const std::string& name, char type,
                        const std::string& number) {
  // With a three-character id and a number padded to four, 3 + 1 + 12 + 1 + 2 + 1 + 1 + 4 = 25
  // bytes.
  return id + '\0' + name + ' ' + '\0' + '\0' + type + '\0' + number;
}

void expectForumTable(const std::vector<std::string>& records) {
  std::string table = readFile("THOLD");
  // Checked first because substr throws when it starts past the end. A failure here leaves only
  // this function; the calling test goes on.
  ASSERT_EQ(table.size(), records.size() * 25);
  for (std::size_t k = 0; k < records.size(); ++k) {
    EXPECT_EQ(table.substr(k * 25, 25), records[k]) << "record " << k + 1;
  }
}

TEST(SortForums, NameOrderGroupsByNetworkThenNameTypeAndNumber) {
  const std::vector<std::string> lines = {
      "DEF-Chess Club           R   12",  //
      "ABC-zebra                     3",  //
      "ABC-Apple                     9",  //
      "ABC-apple                     2",  //
      "ABC-Apple                R    1",  //
      "ABC-Apple                    10",  //
      "ABC-Equal                     5",  //
      "ABC-EQUAL                     5",
  };
  Sorting s(lines);
  sortForums(s.run, "A", 8);
  // Case counts only between lines equal when folded: "apple" 2 precedes "Apple" 9 by number, but
  // "EQUAL" precedes "Equal" by raw bytes. Padding puts 9 before 10, and the blank type before R
  // puts R 1 after both.
  EXPECT_EQ(readFile("TEMPX"), Sorting::crlf({lines[3], lines[2], lines[5], lines[4], lines[7],
                                              lines[6], lines[1], lines[0]}));
  // Name order sorts TEMPHOLD straight into TEMPX, with no number-first step.
  EXPECT_FALSE(pathExists("CONFSEQ"));
  expectForumTable({
      forumRecord("ABC", "apple       ", ' ', "   2"),
      forumRecord("ABC", "Apple       ", ' ', "   9"),
      forumRecord("ABC", "Apple       ", ' ', "  10"),
      forumRecord("ABC", "Apple       ", 'R', "   1"),
      forumRecord("ABC", "EQUAL       ", ' ', "   5"),
      forumRecord("ABC", "Equal       ", ' ', "   5"),
      forumRecord("ABC", "zebra       ", ' ', "   3"),
      forumRecord("DEF", "Chess Club  ", 'R', "  12"),
  });
  EXPECT_FALSE(isOpen(s.run.forumTable));
  EXPECT_EQ(rowText(consoleScreen(s.console), 1), "Sorting Forum Records         : COMPLETE");
  EXPECT_EQ(cellAt(consoleScreen(s.console), 1, 33).colour, kCompleteColour);
}

TEST(SortForums, NumberOrderMergesByNumberThenNetworkAndName) {
  const std::vector<std::string> lines = {
      "DEF-Chess Club           R   12",  //
      "ABC-Conference Fourteen      12",  //
      "ABC-Beta                    100",  //
      "ABC-Alpha                     3",  //
      "AAA-Zed                      12",
  };
  Sorting s(lines);
  sortForums(s.run, "N", 5);
  std::vector<std::string> sorted = {lines[3], lines[4], lines[1], lines[0], lines[2]};
  EXPECT_EQ(readFile("TEMPX"), Sorting::crlf(sorted));
  std::vector<std::string> numberFirst;
  numberFirst.reserve(sorted.size());
  for (const std::string& line : sorted) {
    // The number fills the four columns from 27 on. Put in front with its padding, it sorts as
    // text: 3, 12, 100.
    numberFirst.push_back(line.substr(27) + line.substr(0, 27));
  }
  EXPECT_EQ(readFile("CONFSEQ"), Sorting::crlf(numberFirst));
  expectForumTable({
      forumRecord("ABC", "Alpha       ", ' ', "   3"),
      forumRecord("AAA", "Zed         ", ' ', "  12"),
      forumRecord("ABC", "Conference F", ' ', "  12"),
      forumRecord("DEF", "Chess Club  ", 'R', "  12"),
      forumRecord("ABC", "Beta        ", ' ', " 100"),
  });
}

// Lines of other lengths grow or shrink on the way to the number-first form
// and back, each as toNumberFirst and fromNumberFirst make it.
TEST(SortForums, NumberOrderTurnsLinesOfAnyLength) {
  const std::string fourCharacterId = "ABCD-Net                       5";
  Sorting s({"HOB-Short", "", "abc", fourCharacterId});
  sortForums(s.run, "N", 4);
  // The last four characters go in front of the first 27, so a short line repeats some: "abc"
  // becomes "abcabc". The 32-character line loses the one between.
  EXPECT_EQ(readFile("CONFSEQ"),
            Sorting::crlf({"", "   5ABCD-Net                   ", "abcabc", "hortHOB-Short"}));
  // The first four characters go back to the end: "abcabc" becomes "bcabca", not the "abc" it
  // began as.
  EXPECT_EQ(readFile("TEMPX"),
            Sorting::crlf({"", "ABCD-Net                      5", "bcabca", "HOB-Shorthort"}));
  // The fourth character is skipped, so the D of "ABCD" is in neither id nor name. Fields past a
  // line's end are blanks.
  expectForumTable({
      forumRecord("   ", "            ", ' ', "    "),
      forumRecord("ABC", "-Net        ", ' ', "   5"),
      forumRecord("bca", "ca          ", ' ', "    "),
      forumRecord("HOB", "Shorthort   ", ' ', "    "),
  });
}

TEST(SortForums, LoadsOnlyTheForumCount) {
  for (const char* order : {"A", "N"}) {
    Sorting s({"ABC-Beta                      2", "ABC-Alpha                     1"});
    // Alpha stands second in TEMPHOLD, so finding it alone shows that the count cuts the lines
    // after sorting, not before.
    sortForums(s.run, order, 1);
    expectForumTable({forumRecord("ABC", "Alpha       ", ' ', "   1")});
  }
}

TEST(SortForums, NoForumsGiveEmptyFiles) {
  for (const char* order : {"A", "N"}) {
    Sorting s({});
    sortForums(s.run, order, 0);
    EXPECT_TRUE(pathExists("TEMPX")) << order;
    EXPECT_EQ(readFile("TEMPX"), "") << order;
    EXPECT_TRUE(pathExists("THOLD")) << order;
    EXPECT_EQ(readFile("THOLD"), "") << order;
    EXPECT_EQ(pathExists("CONFSEQ"), std::string(order) == "N") << order;
    EXPECT_EQ(rowText(consoleScreen(s.console), 1), "Sorting Forum Records         : COMPLETE");
  }
}

TEST(SortForums, FailuresAreFatal) {
  struct Case {
    const char* order;
    bool withForumLines;
    std::int64_t forumCount;
    const char* text;
    std::uint16_t operation;
  };
  // 0x95 is the site of the sorted file, 0x90, plus 5 for a read past its end: three forums are
  // asked of two lines. A missing TEMPHOLD is reported by the first step that reads it, 0x10 or
  // 0x30 by order.
  const Case cases[] = {
      {"A", true, 3, "Input past end of file", 0x95},
      {"N", true, 3, "Input past end of file", 0x95},
      {"A", false, 0, "File not found", 0x10},
      {"N", false, 0, "File not found", 0x30},
  };
  for (const Case& c : cases) {
    Sorting s({"ABC-Beta                      2", "ABC-Alpha                     1"});
    if (!c.withForumLines) {
      ASSERT_EQ(std::remove("TEMPHOLD"), 0);
    }
    try {
      sortForums(s.run, c.order, c.forumCount);
      ADD_FAILURE() << "no fatal error: " << c.order << " " << c.text;
    } catch (const RunEnd& end) {
      EXPECT_TRUE(end.fatal);
      EXPECT_EQ(end.failureText, c.text);
      EXPECT_EQ(end.site.phase, phase::kSorting);
      EXPECT_EQ(end.site.operation, c.operation) << c.order << " " << c.text;
    }
  }
}

}  // namespace
}  // namespace orvanel
