/*
 * Checks how forums from the configuration and from the conference file end up in one sorted
 * table, and what a whole run then shows on screen. Two tests call the phases one by one through
 * collectForums, with the same board but a different sort order, and compare the bytes of THOLD
 * with records built by forumRecord. The last test goes through runCaptured instead and reads the
 * finished screen by row and column. Files are written under relative names, so a test creates its
 * ScratchDir before anything else.
 */
#include <gtest/gtest.h>

#include "files/file_names.h"
#include "forums/build_forum_lines.h"
#include "forums/extract_names.h"
#include "forums/sort_forums.h"
#include "run/validation_pass.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

// The lower-case r of DEF must come out as R in the table, and type P as a blank. Added takes
// number 5, which Echo also has in the conference file, so the tests show that both are kept.
std::vector<std::string> boardConfiguration(const std::string& sortOrder) {
  return {
      "Test Board",          "Second line",       "Third line",         "NDESC=ABC:Alpha Net",
      "NDESC=DEF:Delta Net", "NETCONF=ABC:1:3:P", "NETCONF=DEF:4:10:r", "CONF=DEF:Configured:2:S",
      "CONF=ABC:Added:5:P",  "INPUT=confs.dat",   "OUTPUT=LIST.TXT",    "SORT=" + sortOrder,
      "NUMCOL=LEFT"};
}

// Conference 2 and 7 to 10 are empty, 11 lies outside every range.
std::string boardConferences() {
  // The explicit length 6 keeps the NUL inside the name; without it the string would end at "Del".
  // The table is expected to hold a blank in its place.
  return conferenceFile({"Zulu", "", "bravo", std::string("Del\0ta", 6), "Echo", "Foxtrot", "", "",
                         "", std::string(14, ' '), "Outside"});
}

std::string forumRecord(const std::string& id, const std::string& name, char type,
                        const std::string& number) {
  // With a 3-letter id, a name padded to 12 and a number padded to 4 this gives 3+1+12+1+1+1+1+1+4
  // = 25 bytes, the size expectRecords cuts by.
  return id + '\0' + name + ' ' + '\0' + '\0' + type + '\0' + number;
}

// Runs the phases from validation to the forum table in this process and
// returns THOLD.
std::string collectForums(const std::string& sortOrder, std::int64_t& forumCount) {
  writeFile("BOARD.CFG", configLines(boardConfiguration(sortOrder)));
  writeFile("CONFS.DAT", boardConferences());
  Console console;
  std::string out;
  openCaptureConsole(console, &out);
  consoleClear(console);
  Run run(console);
  validateConfiguration(run, readConfiguration("BOARD.CFG"));
  std::int64_t nameCount = extractNames(run, *run.settings.inputFile);
  // Empty names count too: all 11 conferences are extracted, though just five of them become
  // forums.
  EXPECT_EQ(nameCount, 11);
  buildForumLines(run, nameCount);
  sortForums(run, *run.settings.sortOrder, run.forumCount);
  forumCount = run.forumCount;
  // THOLD can still be read here because the phases were called directly; a completed run removes
  // its work files.
  return readFile("THOLD");
}

void expectRecords(const std::string& table, const std::vector<std::string>& records) {
  // Stops before the loop on a wrong size, as substr throws when it starts past the end of a short
  // table.
  ASSERT_EQ(table.size(), records.size() * 25);
  for (std::size_t k = 0; k < records.size(); ++k) {
    EXPECT_EQ(table.substr(k * 25, 25), records[k]) << "record " << k + 1;
  }
}

// Sorted by net, then by name without regard to case: bravo comes before Zulu, although b follows
// Z in ASCII. The count of 7 is two configured forums plus conferences 1, 3, 4, 5 and 6.
TEST(ForumCollection, NameOrderMergesConfiguredAndConferenceForums) {
  ScratchDir dir;
  std::int64_t forumCount = 0;
  std::string table = collectForums("A", forumCount);
  EXPECT_EQ(forumCount, 7);
  expectRecords(table, {
                           forumRecord("ABC", "Added       ", ' ', "   5"),
                           forumRecord("ABC", "bravo       ", ' ', "   3"),
                           forumRecord("ABC", "Zulu        ", ' ', "   1"),
                           forumRecord("DEF", "Configured  ", 'S', "   2"),
                           forumRecord("DEF", "Del ta      ", 'R', "   4"),
                           forumRecord("DEF", "Echo        ", 'R', "   5"),
                           forumRecord("DEF", "Foxtrot     ", 'R', "   6"),
                       });
}

// The number outranks the net here, so ABC and DEF records mix; at the shared number 5, Added
// precedes Echo.
TEST(ForumCollection, NumberOrderMergesConfiguredAndConferenceForums) {
  ScratchDir dir;
  std::int64_t forumCount = 0;
  std::string table = collectForums("N", forumCount);
  EXPECT_EQ(forumCount, 7);
  expectRecords(table, {
                           forumRecord("ABC", "Zulu        ", ' ', "   1"),
                           forumRecord("DEF", "Configured  ", 'S', "   2"),
                           forumRecord("ABC", "bravo       ", ' ', "   3"),
                           forumRecord("DEF", "Del ta      ", 'R', "   4"),
                           forumRecord("ABC", "Added       ", ' ', "   5"),
                           forumRecord("DEF", "Echo        ", 'R', "   5"),
                           forumRecord("DEF", "Foxtrot     ", 'R', "   6"),
                       });
}

const std::string kClosingMessage = std::string(19, ' ') + "Forum Listing Generated ---- Thank You";

TEST(ForumCollection, CompletedRunShowsOneProgressLinePerPhase) {
  struct Case {
    const char* name;
    std::string conferences;
    const char* recordsEnd;
    Colour recordsColour;
  };
  const Case cases[] = {
      {"board", boardConferences(), "COMPLETE", kCompleteColour},
      {"empty conference file", "", "COMPLETE", kCompleteColour},
      {"beyond the forum limit", conferenceFile(std::vector<std::string>(10000, "Forum")),
       "MAXIMUM FORUMS REACHED", kLimitColour},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    writeFile("BOARD.CFG", configLines(boardConfiguration("A")));
    writeFile("CONFS.DAT", c.conferences);
    CapturedRun run = runCaptured("board.cfg");
    EXPECT_EQ(run.exitCode, 0) << c.name;
    const Screen& screen = consoleScreen(*run.console);
    EXPECT_EQ(rowText(screen, 16), "Validating Configuration File : COMPLETE") << c.name;
    EXPECT_EQ(rowText(screen, 17), "Extracting Forum Names        : COMPLETE") << c.name;
    EXPECT_EQ(rowText(screen, 18), std::string("Creating Forum Records        : ") + c.recordsEnd)
        << c.name;
    EXPECT_EQ(rowText(screen, 19), "Sorting Forum Records         : COMPLETE") << c.name;
    EXPECT_EQ(rowText(screen, 21), kClosingMessage) << c.name;
    for (int row : {16, 17, 19}) {
      // Columns count from 1: the label, colon and blanks fill 32, so the result word starts at
      // 33.
      EXPECT_EQ(cellAt(screen, row, 33).colour, kCompleteColour) << c.name << " row " << row;
    }
    EXPECT_EQ(cellAt(screen, 18, 33).colour, c.recordsColour) << c.name;
    EXPECT_EQ(cellAt(screen, 21, 20).colour, kClosingColour) << c.name;
    EXPECT_EQ(readFile("CONFS.DAT"), c.conferences) << c.name;
    for (const char* work : kWorkFiles) EXPECT_FALSE(pathExists(work)) << c.name << " " << work;
  }
}

}  // namespace
}  // namespace orvanel::testing
