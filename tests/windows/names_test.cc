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

}  // namespace
}  // namespace orvanel::testing
