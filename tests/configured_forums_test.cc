/*
 * Runs the listing program on small configuration files in a scratch directory and checks which
 * network, range and forum entries it takes, how it turns down a bad one, and how it reads text in
 * code page 437 or UTF-8. The first two tests capture the run and read the validation result from
 * its screen rows; the third compares the output and the listing file of several runs. File names
 * are relative, so each test makes its ScratchDir before it writes anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/screen.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

constexpr std::string_view kLabel = "Validating Configuration File : ";

const std::vector<std::string> kLeadingLines = {
    "Lakeside BBS",
    "Lakeside, 24 hours",
    "Operator: the sysop",
};

std::vector<std::string> withLeadingLines(std::vector<std::string> entries) {
  std::vector<std::string> lines = kLeadingLines;
  lines.insert(lines.end(), entries.begin(), entries.end());
  return lines;
}

// The screen row that starts with the validation label, or 0.
int validationRow(const Screen& screen) {
  // Rows are counted from 1, which leaves 0 free to mean that no row was found.
  for (int row = 1; row <= kScreenRows; ++row) {
    if (rowText(screen, row).compare(0, kLabel.size(), kLabel) == 0) return row;
  }
  return 0;
}

const std::vector<std::string> kSettings = {
    "INPUT=CONFS.DAT",
    "OUTPUT=FORUMS.BBS",
    "SORT=A",
    "NUMCOL=LEFT",
};

TEST(ConfiguredForums, NetworksRangesAndForumsAreAccepted) {
  ScratchDir dir;
  std::vector<std::string> entries = kSettings;
  // Keys and status letters in either case, an empty id, a range start that is not a number and an
  // empty forum number all have to be accepted, since one rejected entry would end the run with 1.
  entries.insert(entries.end(), {
                                    "NDESC=LOC:Lakeside Local",
                                    "ndesc=HBN:Hobby Net",
                                    "NDESC=:Empty Id",
                                    "NETCONF=LOC:1:2:P",
                                    "netconf=HBN:3:3:r",
                                    "NETCONF=XYZ:x:10:S",
                                    "CONF=LOC:Sysop Desk:200:r",
                                    "conf=HBN:Ham Swap Meet:007:S",
                                    "CONF=HBN:Antique Radio::P",
                                    "CONF=ABCD:Four Id:12:P",
                                });
  writeFile("BOARD.CFG", configLines(withLeadingLines(entries)));
  writeFile("CONFS.DAT", conferenceFile({"Announcements", "Book Club", "Radio Talk"}));
  // The name given differs in case from the file written, so the run also shows that file names
  // are matched without regard to case.
  CapturedRun run = runCaptured("board.cfg");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  int row = validationRow(consoleScreen(*run.console));
  ASSERT_NE(row, 0) << run.output;
  EXPECT_EQ(rowText(consoleScreen(*run.console), row), std::string(kLabel) + "COMPLETE");
  // The configured forums reach the listing beside those of the board.
  std::string display = readFile("FORUMS.BBS");
  // The two names of 13 characters are looked for by their first 12, so the check holds whether or
  // not the listing cuts off the last one.
  for (const char* name : {"Sysop Desk", "Ham Swap Mee", "Antique Radi", "Book Club"}) {
    EXPECT_NE(display.find(name), std::string::npos) << name;
  }
}

TEST(ConfiguredForums, RejectionKeepsTheForumLinesBeforeIt) {
  const std::vector<std::string> forums = {
      "CONF=LOC:Sysop Desk:200:r", "conf=HBN:Ham Swap Meet:007:S",      "CONF=HBN:Antique Radio::P",
      "CONF=ABCD:Four Id:12:P",    "CONF=HBN:\x80\xff\xe9 Club:9999:R",
  };
  auto blanks = [](std::size_t n) { return std::string(n, ' '); };
  // By column: the id and a dash, the name filled up to 21 characters, one status character, and
  // the number right-aligned in 5. "LOC-Sysop Desk" has 14 characters, so 11 blanks bring it to
  // 25, where "R  200" follows. P shows as a blank, r as R, and an empty number as blanks. The
  // four-letter id moves its line one column to the right: 12 characters and 18 blanks, then the
  // number 12.
  const std::string forumLines =
      "LOC-Sysop Desk" + blanks(11) + "R  200\r\n" + "HBN-Ham Swap Meet" + blanks(8) +
      "S  007\r\n" + "HBN-Antique Radio" + blanks(14) + "\r\n" + "ABCD-Four Id" + blanks(18) +
      "12\r\n" + "HBN-\x80\xff\xe9 Club" + blanks(13) + "R 9999\r\n";
  struct Case {
    std::string rejected;
    std::string message;  // trailing blank trimmed, as the screen row shows it
  };
  const Case cases[] = {
      {"CONF=HBN:Ab:12:P", " Invalid Entry !!......"},
      {"CONF=HBN:Chess Club:12345:P", " Invalid Entry !!......"},
      {"CONF=HBN:Chess Club:-1:P", " Invalid Entry !!......"},
      {"CONF=HBN:Chess Club:12", " Invalid Entry !!......"},
      {"NETCONF=HBN:9:1:P", " Invalid Entry !!......"},
      {"NDESC=HBN:X", " Entry too long!!......"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    std::vector<std::string> entries = kSettings;
    entries.insert(entries.end(), {"NDESC=LOC:Lakeside Local", "NETCONF=LOC:1:20:P"});
    entries.insert(entries.end(), forums.begin(), forums.end());
    entries.push_back(c.rejected);
    // Nothing after the rejected line is read.
    entries.push_back("CONF=HBN:Never Written:1:P");
    writeFile("BOARD.CFG", configLines(withLeadingLines(entries)));
    CapturedRun run = runCaptured("BOARD.CFG");
    EXPECT_EQ(run.exitCode, 1) << c.rejected;
    // The work file stays behind after a rejected run and holds just the forums ahead of the
    // rejected line.
    EXPECT_EQ(readFile("TEMPHOLD"), forumLines) << c.rejected;
    EXPECT_FALSE(pathExists("TEMP")) << c.rejected;
    const Screen& screen = consoleScreen(*run.console);
    int row = validationRow(screen);
    ASSERT_NE(row, 0) << run.output;
    // An accepted configuration has COMPLETE in this row. Here the rejected line takes its place,
    // with the message two rows further down.
    EXPECT_EQ(rowText(screen, row), std::string(kLabel) + c.rejected);
    EXPECT_EQ(rowText(screen, row + 1), "") << c.rejected;
    EXPECT_EQ(rowText(screen, row + 2), c.message) << c.rejected;
    EXPECT_EQ(cellAt(screen, row + 2, 1).colour, kErrorColour) << c.rejected;
  }
}

// A configuration saved by a Windows editor as "UTF-8 with BOM" lists what the
// same configuration in code page 437 lists, byte for byte; a character code
// page 437 lacks stops the run at its line.
TEST(ConfiguredForums, ByteOrderMarkMeansUtf8) {
  // Each line in code page 437 and in UTF-8.
  const std::vector<std::pair<std::string, std::string>> lines = {
      {"Caf\x82 du Nord", "Caf\xc3\xa9 du Nord"},
      {"\xcd\xcd second", "\xe2\x95\x90\xe2\x95\x90 second"},
      {"third", "third"},
      {"INPUT=CONFS.DAT", "INPUT=CONFS.DAT"},
      {"OUTPUT=FORUMS.BBS", "OUTPUT=FORUMS.BBS"},
      {"SORT=A", "SORT=A"},
      {"NUMCOL=LEFT", "NUMCOL=LEFT"},
      {"NDESC=LOC:R\x82seau Local", "NDESC=LOC:R\xc3\xa9seau Local"},
      {"NETCONF=LOC:1:20:P", "NETCONF=LOC:1:20:P"},
      {"CONF=LOC:\x9a"
       "ber Chat:99:R",
       "CONF=LOC:\xc3\x9c"
       "ber Chat:99:R"},
      {"BLINE=\xfe R = Restricted \xfe", "BLINE=\xe2\x96\xa0 R = Restricted \xe2\x96\xa0"},
  };
  std::vector<std::string> cp437;
  std::vector<std::string> utf8;
  for (const auto& [board, saved] : lines) {
    cp437.push_back(board);
    utf8.push_back(saved);
  }
  ScratchDir dir;
  // The conference names stay in code page 437 for each run; only the encoding of the
  // configuration changes.
  writeFile("CONFS.DAT", conferenceFile({"Announcements", "Sm\x94rg\x86sbord"}));
  writeFile("BOARD.CFG", configLines(cp437));
  ProgramResult board = runProgram({"board.cfg"}, dir.path);
  ASSERT_EQ(board.exitCode, 0) << board.output;
  std::string listing = readFile("FORUMS.BBS");
  // The literal is split because b and e are hexadecimal digits, which would otherwise be read as
  // part of the \x9a escape.
  ASSERT_NE(listing.find("\x9a"
                         "ber Chat"),
            std::string::npos);
  writeFile("BOARD.CFG", "\xef\xbb\xbf" + configLines(utf8));
  ProgramResult saved = runProgram({"board.cfg"}, dir.path);
  EXPECT_EQ(saved.exitCode, 0) << saved.output;
  EXPECT_EQ(saved.output, board.output);
  EXPECT_EQ(readFile("FORUMS.BBS"), listing);

  // Without the mark the same bytes are the board's own, as they stand.
  writeFile("BOARD.CFG", configLines(utf8));
  ProgramResult asBytes = runProgram({"board.cfg"}, dir.path);
  EXPECT_EQ(asBytes.exitCode, 0);
  EXPECT_NE(readFile("FORUMS.BBS")
                .find("\xc3\x9c"
                      "ber Chat"),
            std::string::npos);

  // Element 9 is the tenth line of the file, hence the 10 in the error expected below.
  utf8[9] = "CONF=LOC:Euro \xe2\x82\xac Club:98:P";
  writeFile("BOARD.CFG", "\xef\xbb\xbf" + configLines(utf8));
  // An earlier listing is put in place to show that a run stopped by its configuration leaves it
  // alone.
  writeFile("FORUMS.BBS", "yesterday\r\n");
  ProgramResult unconverted = runProgram({"board.cfg"}, dir.path);
  EXPECT_EQ(unconverted.exitCode, 1);
  EXPECT_EQ(unconverted.output,
            "CONF=LOC:Euro\n\nInvalid Entry in Configuration File\nCorrect and Re-Run....\n");
  EXPECT_EQ(unconverted.errors, "orvanel: board.cfg:10: U+20AC has no code page 437 form\n");
  EXPECT_EQ(readFile("FORUMS.BBS"), "yesterday\r\n");
}

}  // namespace
}  // namespace orvanel::testing
