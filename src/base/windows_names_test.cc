#include "base/windows_names.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanel {
namespace {

// The separator after a share counts when it is there: "\\server\share\" is 2 + 6 + 1 + 5 + 1 =
// 15, without the last one 14. The "\\?\" prefix adds four, so "\\?\C:\" gives 7.
TEST(WindowsNameRules, RootsPassedOverWithoutLookUp) {
  const struct {
    std::string path;
    std::size_t root;
  } cases[] = {
      {"FORUMS.BBS", 0},
      {"BOARD\\FORUMS.BBS", 0},
      {"\\BOARD\\FORUMS.BBS", 1},
      {"C:FORUMS.BBS", 2},
      {"c:\\BOARD\\FORUMS.BBS", 3},
      {"C:/BOARD", 3},
      {"\\\\server\\share\\FORUMS.BBS", 15},
      {"//server/share/BOARD/FORUMS.BBS", 15},
      {"\\\\server\\share", 14},
      {"\\\\?\\C:\\BOARD\\FORUMS.BBS", 7},
      {"\\\\?\\UNC\\server\\share\\FORUMS.BBS", 21},
      {"\\\\?\\Volume{1234}\\FORUMS.BBS", 17},
      {"\\\\.\\C:\\FORUMS.BBS", 7},
      // Not a drive: more than one letter before the colon.
      {"AB:FORUMS.BBS", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(windowsRootLength(c.path), c.root);
  }
}

TEST(WindowsNameRules, DeviceNamesAndStreamsAnywhereInThePath) {
  const char* const devices[] = {
      "NUL.BBS",
      "CON",
      "com1.txt",
      "LPT9",
      "F.BBS:x",
      "AUX.BBS",
      "PRN",
      "nul",
      "BOARD\\CON.BBS",
      "BOARD/Nul/FORUMS.BBS",
      "C:\\BOARD\\LPT1",
      "C:COM3.DAT",
      "CON.tar.gz",
      "NUL .BBS",
      "NUL.",
      // Any number of blanks before the dot or at the end.
      "AUX   .BBS",
      "con  ",
      "COM1   ",
      "BOARD\\LPT\xFD  .txt",
      "COM\xFD",
      "lpt\xFD.txt",
      "\\\\server\\share\\AUX",
      "\\\\?\\C:\\BOARD\\PRN.BBS",
      "BOARD\\C:\\FORUMS.BBS",
      "FORUMS.BBS::$DATA",
  };
  for (const char* path : devices) {
    EXPECT_TRUE(namesWindowsDevice(path)) << path;
  }
  const char* const files[] = {
      "CONFS.DAT",
      "NULL.BBS",
      "CONSOLE.BBS",
      "COM10",
      "LPT0",
      "COM",
      "LPTX.BBS",
      "ACON",
      "C:\\BOARD\\FORUMS.BBS",
      "C:FORUMS.BBS",
      "\\\\server\\share\\FORUMS.BBS",
      "\\\\?\\UNC\\server\\share\\FORUMS.BBS",
      "BOARD\\NULX\\CON1",
      ".CON",
      "",
      // The last byte of the high half is no superscript.
      "COM\xFE",
      // Blanks with more after them are part of the name.
      "CON  X.BBS",
      "NUL  1",
  };
  for (const char* path : files) {
    EXPECT_FALSE(namesWindowsDevice(path)) << path;
  }
}

}  // namespace
}  // namespace orvanel
