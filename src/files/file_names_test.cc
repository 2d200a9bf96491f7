#include "files/file_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using namespace testing;

// Names as DOS and Windows read them: a trailing blank or dot typed by
// mistake names the file without it; a name that matches as written wins.
TEST(FileNames, TrailingBlanksAndDotsAreNoPartOfAName) {
  namespace fs = std::filesystem;
  ScratchDir dir;
  fs::create_directory("Board");
  writeFile("Board/Confs.dat", "c");
  writeFile("LIST.BBS", "l");
  struct Case {
    std::string name;
    std::string file;  // as the folder lists it
  };
  std::vector<Case> cases = {
      {"BOARD/CONFS.DAT ", "Board/Confs.dat"},
      {"board./confs.dat. .", "Board/Confs.dat"},
      {"LIST.BBS.", "LIST.BBS"},
      {"list.bbs  ", "LIST.BBS"},
      // Made without them.
      {"NEW.LST. ", "NEW.LST"},
  };
  // Where the system keeps such a name as it is, it matches as written.
  writeFile("ODD. ", "o");
  auto listed = [](const std::string& path) {
    fs::path p(path);
    fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename() == p.filename()) return true;
    }
    return false;
  };
  if (listed("ODD. ")) {
    writeFile("ODD", "plain");
    cases.push_back({"ODD. ", "ODD. "});
    cases.push_back({"odd. ", "ODD. "});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    const std::string resolved = resolveFileName(c.name);
    if (!listed(c.file)) writeFile(resolved, "new");
    EXPECT_TRUE(listed(c.file)) << resolved;
    EXPECT_TRUE(sameFile(resolved, c.file)) << resolved;
  }
}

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

// The names found by the clean-up's reading of the directory against a fresh
// resolution, for directories holding work files in other letter case, more
// than one spelling of a name, directories and links named like them.
TEST(FileNames, WorkFileNamesFoundOnceAreTheFreshResolution) {
  struct Entry {
    const char* name;
    char kind;  // f file, d directory, l link to nowhere
  };
  const std::vector<std::vector<Entry>> states = {
      {},
      {{"other", 'f'}},
      {{"THOLD", 'f'}, {"TEMPX", 'f'}, {"TEMPHOLD", 'f'}, {"TEMP", 'f'}, {"CONFSEQ", 'f'}},
      {{"thold", 'f'}, {"Tempx", 'f'}, {"temphold", 'l'}},
      {{"TEMP", 'f'}, {"temp", 'f'}, {"Temp", 'f'}},
      {{"TEMP", 'd'}, {"tempx", 'd'}, {"ConfSeq", 'f'}},
      {{"temp", 'd'}, {"TEMP", 'f'}, {"thold", 'd'}, {"THOLD", 'f'}},
  };
  // A run's use of the names from the clean-up to the closing one: false
  // when names that differ in case alone are one file here.
  auto run = [](const std::vector<Entry>& state, bool found, std::vector<std::string>& used,
                std::vector<std::string>& left) {
    ScratchDir dir;
    for (const Entry& entry : state) {
      if (entry.kind == 'd') {
        std::filesystem::create_directory(entry.name);
      } else if (entry.kind == 'l') {
        std::error_code noLinks;
        std::filesystem::create_symlink("nowhere", entry.name, noLinks);
        if (noLinks) writeFile(entry.name, "l");
      } else if (pathExists(entry.name)) {
        return false;
      } else {
        writeFile(entry.name, entry.name);
      }
    }
    std::vector<std::string> entries;
    EXPECT_FALSE(platform::listDirectory("", entries));
    for (const char* work : kWorkFiles) {
      EXPECT_EQ(resolveWorkFileIn(entries, work), resolveFileName(work));
    }
    WorkFileNames names;
    removeWorkFiles(names);
    EXPECT_TRUE(names.known);
    if (!found) names = WorkFileNames{};
    // The run creates its work files under their names; each is a work file
    // and resolves as before.
    used.clear();
    for (std::size_t i = 0; i < std::size(kWorkFiles); ++i) {
      used.push_back(workFileName(names, static_cast<WorkFile>(i)));
      if (!pathExists(used.back())) writeFile(used.back(), "new");
      EXPECT_EQ(workFileName(names, static_cast<WorkFile>(i)), used.back());
    }
    for (const char* path : {"THOLD", "tempx", "./TEMP", "other", "missing", "sub/TEMP"}) {
      EXPECT_EQ(isWorkFile(path, names), isWorkFile(path, WorkFileNames{})) << path;
    }
    removeWorkFiles(names);
    EXPECT_FALSE(platform::listDirectory("", left));
    std::sort(left.begin(), left.end());
    return true;
  };
  for (std::size_t n = 0; n < states.size(); ++n) {
    SCOPED_TRACE("state " + std::to_string(n));
    std::vector<std::string> used;
    std::vector<std::string> left;
    if (!run(states[n], true, used, left)) continue;
    std::vector<std::string> usedFresh;
    std::vector<std::string> leftFresh;
    ASSERT_TRUE(run(states[n], false, usedFresh, leftFresh));
    EXPECT_EQ(used, usedFresh);
    EXPECT_EQ(left, leftFresh);
  }
}

TEST(FileNames, WorkFilesAreTheSameFileOrTheNameHere) {
  ScratchDir dir;
  writeFile("TEMPX", "t");
  writeFile("CONFS.DAT", "c");
  std::filesystem::create_directory("sub");
  std::error_code noLinks;
  std::filesystem::create_hard_link("TEMPX", "sub/copy", noLinks);
  WorkFileNames names;
  removeWorkFiles(names);
  writeFile("TEMPX", "t");
  if (!noLinks) std::filesystem::create_hard_link("TEMPX", "sub/copy", noLinks);
  EXPECT_TRUE(isWorkFile("tempx", names));
  EXPECT_TRUE(isWorkFile("THOLD", names));  // not there yet, named here
  EXPECT_TRUE(isWorkFile("sub/../temp", names));
  EXPECT_FALSE(isWorkFile("sub/TEMP", names));
  EXPECT_FALSE(isWorkFile("CONFS.DAT", names));
  if (!noLinks) {
    EXPECT_TRUE(isWorkFile("sub/copy", names));
    EXPECT_TRUE(isWorkFile("sub/copy", lookUpFile("sub/copy"), names));
  }
  EXPECT_TRUE(sameFile(lookUpFile("TEMPX"), "tempx") || !pathExists("tempx"));
  EXPECT_FALSE(sameFile(lookUpFile("missing"), "missing"));
}

}  // namespace
}  // namespace orvanel
