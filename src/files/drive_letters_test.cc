#include "files/drive_letters.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/environment.h"
#include "tests/support/command_output.h"

namespace orvanel {
namespace {

TEST(DriveLetters, NamesOnTheirFolder) {
  struct Case {
    std::string name;
    std::string variable;
    std::string mapped;  // on the folder "/bbs/dos"
  };
  const Case cases[] = {
      {"C:\\BBS\\CONFS.DAT", "ORVANEL_DRIVE_C", "/bbs/dos/BBS\\CONFS.DAT"},
      {"c:/bbs/confs.dat", "ORVANEL_DRIVE_C", "/bbs/dos/bbs/confs.dat"},
      {"C:CONFS.DAT", "ORVANEL_DRIVE_C", "/bbs/dos/CONFS.DAT"},
      {"z:\\\\\\x", "ORVANEL_DRIVE_Z", "/bbs/dos/x"},
      {"C:", "ORVANEL_DRIVE_C", "/bbs/dos/"},
      {"CONFS.DAT", "", ""},
      {"1:\\CONFS.DAT", "", ""},
      {"\\\\server\\share\\C:x", "", ""},
      {"C", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(driveVariableOf(c.name), c.variable);
    if (!c.variable.empty()) {
      EXPECT_EQ(onDriveFolder(c.name, "/bbs/dos"), c.mapped);
    }
  }
  // A folder given with its own separator at the end gets no second one.
  EXPECT_EQ(onDriveFolder("D:\\BBS", "E:\\BOARD\\"), "E:\\BOARD\\BBS");
}

TEST(DriveLetters, MappedByTheirVariable) {
  std::string unmapped;
  {
    testing::ScopedVariable variable("ORVANEL_DRIVE_K", "/srv/k");
    EXPECT_EQ(mapDriveLetter("k:\\LIST.BBS", unmapped), "/srv/k/LIST.BBS");
    EXPECT_EQ(unmapped, "");
  }
  // Set but empty is no folder.
  testing::ScopedVariable empty("ORVANEL_DRIVE_K", "");
  EXPECT_EQ(mapDriveLetter("K:\\LIST.BBS", unmapped), "K:\\LIST.BBS");
  // Only where the system has no drive letters of its own is that a name
  // that cannot be opened.
  EXPECT_EQ(unmapped, platform::systemHasDriveLetters() ? "" : "ORVANEL_DRIVE_K");
  EXPECT_EQ(mapDriveLetter("LIST.BBS", unmapped), "LIST.BBS");
  EXPECT_EQ(unmapped, "");
}

}  // namespace
}  // namespace orvanel
