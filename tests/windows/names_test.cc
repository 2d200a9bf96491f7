// Names on Windows, which matches letter case itself and takes both "\" and
// "/" between directories.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/file_names.h"
#include "tests/support/test_support.h"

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

}  // namespace
}  // namespace orvanel::testing
