// Boards kept in a DOS emulator name their files with drive letters; a
// variable of the environment says which folder each letter stands for.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "tests/support/command_output.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

TEST(DosBoard, DriveLetters) {
  ScratchDir dir;
  // Drive C of the emulator, in letters of its own case.
  std::filesystem::create_directories("dos/bbs");
  writeFile("dos/bbs/confs.dat", conferenceFile({"Alpha", "Beta"}));
  writeFile("dos/CONFS2.DAT", conferenceFile({"Gamma"}));
  ScopedVariable drive("ORVANEL_DRIVE_C", dir.path + "/dos");
  struct Case {
    std::string name;
    std::string input;
    std::string output;
    int exitCode;
    std::string listing;  // where the listing is, and what it holds
    std::string holds;
    std::string errors;
  };
  const std::string unmapped =
      platform::systemHasDriveLetters()
          ? ""
          : "orvanel: Q:\\BBS\\CONFS.DAT: no folder for drive Q: (set ORVANEL_DRIVE_Q) (Path not "
            "found at 0002:0020)\n";
  const Case cases[] = {
      {"mapped", "C:\\BBS\\CONFS.DAT", "C:\\BBS\\FORUMS.BBS", 0, "dos/bbs/FORUMS.BBS", "Alpha", ""},
      {"lower-case letter", "c:\\bbs\\confs.dat", "FORUMS.BBS", 0, "FORUMS.BBS", "Beta", ""},
      {"drive-relative", "C:CONFS2.DAT", "c:forums.bbs", 0, "dos/forums.bbs", "Gamma", ""},
      {"unmapped", "Q:\\BBS\\CONFS.DAT", "FORUMS.BBS", 255, "", "", unmapped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("BOARD.CFG",
              configLines({"Dos Board", "Second", "Third", "INPUT=" + c.input, "OUTPUT=" + c.output,
                           "SORT=A", "NUMCOL=LEFT", "NDESC=HOB:Hobby Net", "NETCONF=HOB:1:9:P"}));
    ProgramResult result = runProgram({"board.cfg"}, dir.path);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    if (c.exitCode == 0) {
      EXPECT_EQ(result.errors, "");
      EXPECT_NE(readFile(c.listing).find(c.holds), std::string::npos);
      std::filesystem::remove(c.listing);
      continue;
    }
    EXPECT_NE(result.output.find("Path not found in module MIRVALEK at address 0002:0020"),
              std::string::npos)
        << result.output;
    if (!c.errors.empty()) {
      EXPECT_EQ(result.errors, c.errors);
    }
  }
  // The configuration file named with a letter on the command line.
  writeFile("dos/bbs/board.cfg", readFile("BOARD.CFG"));
  ProgramResult named = runProgram({"C:\\BBS\\BOARD.CFG"}, dir.path);
  EXPECT_NE(named.output.find("Validating Configuration File : COMPLETE"), std::string::npos);
}

}  // namespace
}  // namespace orvanel::testing
