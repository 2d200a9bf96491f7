// Names on Windows, which matches letter case itself and takes both "\" and
// "/" between directories.

#define WIN32_LEAN_AND_MEAN
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files/file_names.h"
#include "platform/files.h"
#include "platform/windows/wide_names.h"
#include "tests/support/test_support.h"
#include "tests/windows/windows_board.h"

namespace orvanel::testing {
namespace {

TEST(WindowsNames, AnyCaseAndEitherSeparatorNameTheFile) {
  ScratchDir dir;
  std::filesystem::create_directories("Board/Data");
  writeFile("Board/Data/Confs.dat", "c");
  for (const char* name : {"BOARD/DATA/CONFS.DAT", "board\\data\\confs.dat",
                           "BOARD\\Data/CONFS.DAT", "./board/../BOARD/data/Confs.DAT"}) {
    SCOPED_TRACE(name);
    std::string resolved = resolveFileName(name);
    EXPECT_TRUE(sameFile(resolved, "Board/Data/Confs.dat")) << resolved;
    EXPECT_EQ(readFile(resolved), "c");
  }
  // A new file is made under the name as written.
  EXPECT_EQ(resolveFileName("BOARD/NEW.LST"), "BOARD/NEW.LST");
  EXPECT_FALSE(fileExists(resolveFileName("BOARD/MISSING/x")));
}

// The configuration file's name on the command line is the board's code page
// 437 too, whatever the machine's code page: the file the system keeps under
// that name is the one read. A name no file can hold is refused as one.
TEST(WindowsNames, ConfigurationNamedInCodePage437) {
  namespace fs = std::filesystem;
  struct Case {
    std::wstring stored;  // the name as the system keeps it
    std::string typed;    // the same name in code page 437
  };
  const Case cases[] = {
      {L"KONF\u00C9.CFG", "KONF\x90.CFG"},
      {L"\u00FCber\u2554.cfg",
       "\x81"
       "ber\xC9.cfg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ScratchDir dir;
    fs::copy_file(sourceDir() + "/examples/example.cfg", fs::path(c.stored));
    fs::copy_file(sourceDir() + "/examples/CONFS.DAT", "CONFS.DAT");
    ProgramResult result = runProgram({c.typed}, dir.path);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(fs::exists("FORUMS.BBS")) << result.output;
  }
  ScratchDir dir;
  writeFile("CONFS.DAT", "");
  ProgramResult result = runProgram({"KONF?.CFG"}, dir.path);
  EXPECT_EQ(result.exitCode, 255);
  EXPECT_NE(result.output.find("Bad file name"), std::string::npos) << result.output;
}

// A name that Windows takes for a device, or for a stream of another file,
// is refused as a bad name wherever the configuration gives it, and the
// device gets nothing: the old listing stays and nothing is left but the
// work files a failed run leaves. The names beside them are files.
TEST(WindowsNames, DeviceNamesRefused) {
  const char* const devices[] = {"NUL.BBS", "CON", "com1.txt", "LPT9", "F.BBS:x"};
  for (const char* key : {"OUTPUT=", "INPUT="}) {
    for (const char* name : devices) {
      SCOPED_TRACE(std::string(key) + name);
      ScratchDir dir;
      copyExampleBoard(key, name);
      writeFile("FORUMS.BBS", "old\r\n");
      const auto before = entriesBesideWorkFiles();
      ProgramResult result = runProgram({"example.cfg"}, dir.path);
      EXPECT_EQ(result.exitCode, 255);
      EXPECT_NE(result.output.find("Bad file name in module MIRVALEK"), std::string::npos)
          << result.output;
      EXPECT_EQ(readFile("FORUMS.BBS"), "old\r\n");
      EXPECT_EQ(entriesBesideWorkFiles(), before);
    }
  }
  for (const char* name : devices) {
    SCOPED_TRACE(name);
    ScratchDir dir;
    copyExampleBoard();
    const auto before = entriesBesideWorkFiles();
    ProgramResult result = runProgram({name}, dir.path);
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_NE(result.output.find("Bad file name in module MIRVALEK"), std::string::npos)
        << result.output;
    EXPECT_EQ(entriesBesideWorkFiles(), before);
  }
  for (const char* name : {"NULL.BBS", "CONSOLE.BBS"}) {
    SCOPED_TRACE(name);
    ScratchDir dir;
    copyExampleBoard("OUTPUT=", name);
    ProgramResult result = runProgram({"example.cfg"}, dir.path);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(readFile(name), golden());
  }
}

// With FORUMS.BBS on disk, OUTPUT=forums.bbs replaces it and the listing
// keeps the name it had.
TEST(WindowsNames, ListingKeepsTheNameOnDisk) {
  ScratchDir dir;
  copyExampleBoard("OUTPUT=", "forums.bbs");
  writeFile("FORUMS.BBS", "old\r\n");
  ProgramResult result = runProgram({"example.cfg"}, dir.path);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(entriesOf("."), (std::set<std::string>{"CONFS.DAT", "FORUMS.BBS", "example.cfg"}));
  EXPECT_EQ(readFile("FORUMS.BBS"), golden());
}

// OUTPUT= giving the listing's short (8.3) name replaces the file under its
// long name; no second file takes the short one as its name.
TEST(WindowsNames, ListingNamedByItsShortNameKeepsItsLongName) {
  ScratchDir dir;
  writeFile("Forum Listing.bbs", "old\r\n");
  wchar_t shortName[MAX_PATH];
  DWORD length = ::GetShortPathNameW(L"Forum Listing.bbs", shortName, MAX_PATH);
  if (length == 0 || length >= MAX_PATH || std::wstring(shortName) == L"Forum Listing.bbs") {
    GTEST_SKIP() << "this volume keeps no short names";
  }
  copyExampleBoard("OUTPUT=", platform::cp437FromWide(shortName));
  ProgramResult result = runProgram({"example.cfg"}, dir.path);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(entriesOf("."),
            (std::set<std::string>{"CONFS.DAT", "Forum Listing.bbs", "example.cfg"}));
  EXPECT_EQ(readFile("Forum Listing.bbs"), golden());
}

// A board in a folder whose path passes the old limit of 260 characters.
TEST(WindowsNames, LongPaths) {
  namespace fs = std::filesystem;
  ScratchDir dir;
  std::string folder = "BOARD";
  for (int i = 0; i < 6; ++i) folder += "/" + std::string(50, static_cast<char>('A' + i));
  fs::create_directories(folder);
  const std::string full = dir.path + "/" + folder;
  ASSERT_GT(full.size(), 300u);
  copyExampleBoard("OUTPUT=", full + "/FORUMS.BBS");
  ProgramResult result = runProgram({"example.cfg"}, dir.path);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(readFile(folder + "/FORUMS.BBS"), golden());
  std::vector<std::string> left;
  ASSERT_FALSE(platform::listDirectory(folder, left));
  EXPECT_EQ(left, (std::vector<std::string>{"FORUMS.BBS"}));
}

}  // namespace
}  // namespace orvanel::testing
