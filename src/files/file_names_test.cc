#include "files/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using testing::pathExists;
using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

TEST(FileNames, ResolvesEachComponentWithoutRegardToCase) {
  ScratchDir dir;
  std::filesystem::create_directory("Board");
  std::filesystem::create_directory("Board/Data");
  writeFile("Board/Data/Confs.dat", "c");
  writeFile("Board/Data/ab", "lower");
  writeFile("Board/Data/AB", "upper");
  writeFile("Board/Data/Ab", "mixed");
  writeFile("Board/Data/aB", "other");
  if (readFile("Board/Data/ab") != "lower") {
    GTEST_SKIP() << "names that differ in case alone are one file here";
  }
  writeFile("Board/Data/xY", "x");
  writeFile("Board/Data/Xy", "x");
  writeFile("TEMPX", "t");
  struct Case {
    std::string name;
    std::string resolved;
  };
  const Case cases[] = {
      {"BOARD/DATA/CONFS.DAT", "Board/Data/Confs.dat"},
      {"board\\data\\confs.dat", "Board/Data/Confs.dat"},
      {"BOARD\\Data/CONFS.DAT", "Board/Data/Confs.dat"},
      {"Board/Data/Confs.dat", "Board/Data/Confs.dat"},
      // An exact match wins over the others that match.
      {"BOARD/DATA/aB", "Board/Data/aB"},
      {"BOARD/DATA/ab", "Board/Data/ab"},
      // Otherwise the first in byte order: upper case sorts first.
      {"BOARD/DATA/xy", "Board/Data/Xy"},
      {"tempx", "TEMPX"},
      // A component with no match, and all after it, stay as written.
      {"BOARD/NEW.LST", "Board/NEW.LST"},
      {"BOARD/MISSING/Data/Confs.dat", "Board/MISSING/Data/Confs.dat"},
      {"BOARD/DATA/CONFS.DAT/X", "Board/Data/Confs.dat/X"},
      {"./board/../BOARD/data", "./Board/../Board/Data"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(resolveFileName(c.name), c.resolved);
  }
  EXPECT_EQ(resolveFileName(dir.path + "/BOARD/DATA/CONFS.DAT"),
            dir.path + "/Board/Data/Confs.dat");

  EXPECT_TRUE(sameFile("TEMPX", resolveFileName("tempx")));
  EXPECT_FALSE(sameFile("Board/Data/ab", "Board/Data/AB"));
  EXPECT_FALSE(sameFile("Board/Data/ab", "missing"));
}

TEST(FileNames, WorkFileCleanUp) {
  ScratchDir dir;
  writeFile("THOLD", "1");
  writeFile("tempx", "2");
  writeFile("CONFSEQ", "3");
  std::filesystem::create_directory("TEMP");
  writeFile("TEMP/inside", "kept");
  std::error_code noLinks;
  std::filesystem::create_symlink("nowhere", "TEMPHOLD", noLinks);
  if (noLinks) writeFile("TEMPHOLD", "4");  // a system without links for everyone
  writeFile("other", "kept");
  removeWorkFiles();
  EXPECT_FALSE(pathExists("THOLD"));
  EXPECT_FALSE(pathExists("tempx"));
  EXPECT_FALSE(pathExists("CONFSEQ"));
  EXPECT_FALSE(pathExists("TEMPHOLD"));
  // A directory of a work file's name is passed over, with what it holds.
  EXPECT_EQ(readFile("TEMP/inside"), "kept");
  EXPECT_EQ(readFile("other"), "kept");
  // Nothing to delete is no failure.
  removeWorkFiles();
  EXPECT_TRUE(pathExists("TEMP/inside"));
}

}  // namespace
}  // namespace orvanel
