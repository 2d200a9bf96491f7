#include "run/check_configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/run_end.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using testing::configLines;
using testing::writeFile;

// Every problem and warning of the file, each with its line, in the order of
// the file; the required keys after them; nothing written.
TEST(CheckConfiguration, NamesEveryProblemInFileOrder) {
  testing::ScratchDir dir;
  writeFile("board.cfg", configLines({
                             ";note",                       // 1
                             "Board",                       // 2
                             "Second",                      // 3
                             "Third",                       // 4
                             "INPUT=NOCONFS.DAT",           // 5
                             "OUTPUT=nodir/FORUMS.BBS",     // 6
                             "SORT=X",                      // 7
                             "NUMCOL=MIDDLE",               // 8
                             "NDESC=HOB:Hobby Net",         // 9
                             "NETCONF=HOB:1:50:P",          // 10
                             "NETCONF=DEF:10:20:R",         // 11
                             "CONF=HOB:Announcements:7:P",  // 12
                             "XCNF=@x1F",                   // 13
                             "BLINE=" + std::string(71, 'b'),
                             "NETCONF=AB:60:70:P",   // 15
                             "CONF=HOB:Ab:1:P",      // 16
                             "NETCONF=HOB:30:40:S",  // 17: inside a range of its own network
                         }));
  platform::File file;
  const std::string missing =
      causeOf(platform::openFile("NOCONFS.DAT", platform::OpenMode::kRead, file));
  CheckResult result = checkConfiguration("board.cfg");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.problems,
            "board.cfg:5: NOCONFS.DAT: " + missing +
                " (File not found)\n"
                "board.cfg:6: nodir/FORUMS.BBS: the folder " +
                (platform::systemHasDriveLetters() ? "nodir\\" : "nodir/") +
                " does not exist\n"
                "board.cfg:7: Invalid Entry in Configuration File\n"
                "board.cfg:8: Valid Entries = LEFT or RIGHT\n"
                "board.cfg:11: warning: the range lies inside the range of 'HOB' on line 10: its "
                "conferences are listed under 'HOB'\n"
                "board.cfg:11: warning: no NDESC= line for network 'DEF': its conferences are not "
                "listed\n"
                "board.cfg:12: warning: 'Announcements' is listed as 'Announcement'\n"
                "board.cfg:13: Invalid Color Codes...\n"
                "board.cfg:14: Too Long! Maximum = 70 Characters\n"
                "board.cfg:15: warning: network id 'AB' is not 3 characters long: its forums are "
                "never listed\n"
                "board.cfg:15: warning: no NDESC= line for network 'AB': its conferences are not "
                "listed\n"
                "board.cfg:16: Invalid Entry !!......\n"
                "board.cfg: 'SORT=' Entry Missing!\n"
                "board.cfg: 'NUMCOL=' Entry Missing!\n");
  EXPECT_EQ(result.summary, "board.cfg: 9 problems, 5 warnings\n");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"board.cfg"});
}

TEST(CheckConfiguration, FilesTheRunWouldRefuse) {
  testing::ScratchDir dir;
  std::filesystem::create_directory("CONFS");
  std::filesystem::create_directory("TEMPX");
  writeFile("CONF.DAT", testing::conferenceFile({"One", "Two", "Three"}));
  struct Case {
    std::string input;
    std::string output;
    std::string problems;
    std::string summary;
  };
  const Case cases[] = {
      {"conf.dat", "FORUMS.BBS", "", "b.cfg: INPUT=conf.dat holds 3 conference records\n"},
      {"CONFS", "FORUMS.BBS", "b.cfg:4: CONFS: Is a directory\n", ""},
      {"tempx", "FORUMS.BBS", "b.cfg:4: tempx: is a work file\n", ""},
      {"TEMP", "FORUMS.BBS", "b.cfg:4: TEMP: is a work file\n", ""},
      {"", "FORUMS.BBS", "b.cfg:4: INPUT= names no file\n", ""},
      {"conf.dat", "CONFS", "b.cfg:5: CONFS: Is a directory\n",
       "b.cfg: INPUT=conf.dat holds 3 conference records\n"},
      {"conf.dat", "b.CFG", "b.cfg:5: b.CFG: is the configuration file\n",
       "b.cfg: INPUT=conf.dat holds 3 conference records\n"},
      {"conf.dat", "CONF.DAT", "b.cfg:5: CONF.DAT: is the conference file\n",
       "b.cfg: INPUT=conf.dat holds 3 conference records\n"},
      {"conf.dat", "thold", "b.cfg:5: thold: is a work file\n",
       "b.cfg: INPUT=conf.dat holds 3 conference records\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input + " " + c.output);
    writeFile("B.CFG", configLines({"Board", "Second", "Third", "INPUT=" + c.input,
                                    "OUTPUT=" + c.output, "SORT=N", "NUMCOL=RIGHT"}));
    CheckResult result = checkConfiguration(" b.cfg");
    EXPECT_EQ(result.exitCode, c.problems.empty() ? 0 : 1);
    EXPECT_EQ(result.problems, c.problems);
    EXPECT_EQ(result.summary, c.summary + (c.problems.empty() ? "b.cfg: 0 problems, 0 warnings\n"
                                                              : "b.cfg: 1 problem, 0 warnings\n"));
  }
  CheckResult missing = checkConfiguration("nothere.cfg");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.problems.rfind("nothere.cfg: ", 0), 0U);
  EXPECT_NE(missing.problems.find(" (File not found)\n"), std::string::npos);
}

}  // namespace
}  // namespace orvanel
