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
  CapturedRun run = runCaptured("board.cfg");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  int row = validationRow(consoleScreen(*run.console));
  ASSERT_NE(row, 0) << run.output;
  EXPECT_EQ(rowText(consoleScreen(*run.console), row), std::string(kLabel) + "COMPLETE");
  // The configured forums reach the listing beside those of the board.
  std::string display = readFile("FORUMS.BBS");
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
    EXPECT_EQ(run.exitCode, 0) << c.rejected;
    EXPECT_EQ(readFile("TEMPHOLD"), forumLines) << c.rejected;
    EXPECT_FALSE(pathExists("TEMP")) << c.rejected;
    const Screen& screen = consoleScreen(*run.console);
    int row = validationRow(screen);
    ASSERT_NE(row, 0) << run.output;
    EXPECT_EQ(rowText(screen, row), std::string(kLabel) + c.rejected);
    EXPECT_EQ(rowText(screen, row + 1), "") << c.rejected;
    EXPECT_EQ(rowText(screen, row + 2), c.message) << c.rejected;
    EXPECT_EQ(cellAt(screen, row + 2, 1).colour, kErrorColour) << c.rejected;
  }
}

}  // namespace
}  // namespace orvanel::testing
