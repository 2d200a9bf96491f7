// Whole runs on names as operators type them, on every system: a trailing
// blank or dot, a conference file that is not there, a work file's name with
// a dot. Each row is what the operator sees: the exit code, the report, and
// yesterday's listing kept or the right new one written.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

const std::string kPreviousListing = "previous listing\r\n";

std::string board(const std::string& input, const std::string& output,
                  const std::string& sort = "A") {
  return configLines({"Names Board", "Second line", "Third line", "INPUT=" + input,
                      "OUTPUT=" + output, "SORT=" + sort, "NUMCOL=LEFT", "NDESC=HOB:Hobby Net",
                      "NETCONF=HOB:1:40:P", "CONF=HOB:Chess Club:7:S"});
}

std::string forums() {
  return conferenceFile({"General Chat", "Amateur Radio", "Sysop Corner"});
}

std::set<std::string> entriesHere() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

enum class Listing { kKept, kWritten };

TEST(FileNamesRun, NamesAsOperatorsTypeThem) {
  std::string plain;
  {
    ScratchDir dir;
    writeFile("BOARD.CFG", board("CONF.DAT", "BOARD.LST"));
    writeFile("CONF.DAT", forums());
    ASSERT_EQ(runProgram({"BOARD.CFG"}, dir.path).exitCode, 0);
    plain = readFile("BOARD.LST");
  }
  struct Case {
    const char* name;
    std::string configuration;
    int exitCode;
    std::string report;  // in the transcript
    Listing listing;
  };
  const std::string refused = "Path/File access error in module MIRVALEK at address ";
  const Case cases[] = {
      {"INPUT= with a trailing blank", board("CONF.DAT ", "BOARD.LST"), 0, "Thank You",
       Listing::kWritten},
      {"INPUT= with a trailing dot, in other letters", board("conf.dat.", "BOARD.LST"), 0,
       "Thank You", Listing::kWritten},
      {"OUTPUT= with a trailing dot", board("CONF.DAT", "BOARD.LST."), 0, "Thank You",
       Listing::kWritten},
      {"OUTPUT= with trailing blanks and dots", board("CONF.DAT", "board.lst . "), 0, "Thank You",
       Listing::kWritten},
      {"a missing conference file", board("CONFS.DAT", "BOARD.LST"), 255,
       "File not found in module MIRVALEK at address 0002:0020", Listing::kKept},
      {"a missing folder of the conference file", board("DATA\\CONF.DAT", "BOARD.LST"), 255,
       "Path not found in module MIRVALEK at address 0002:0020", Listing::kKept},
      {"OUTPUT= naming a work file with a dot", board("CONF.DAT", "CONFSEQ."), 255,
       refused + "0005:0030", Listing::kKept},
      {"OUTPUT= naming a work file there, with a blank", board("CONF.DAT", "tempx "), 255,
       refused + "0005:0030", Listing::kKept},
      {"OUTPUT= naming the configuration file with a dot", board("CONF.DAT", "BOARD.CFG."), 255,
       refused + "0005:0030", Listing::kKept},
      {"INPUT= naming a work file with a dot", board("THOLD.", "BOARD.LST"), 255,
       refused + "0002:0040", Listing::kKept},
      // The system would take a name only up to a NUL byte: another file.
      {"OUTPUT= with a NUL byte inside", board("CONF.DAT", std::string("BOARD.LST\0.evil", 15)),
       255, "Bad file name in module MIRVALEK at address 0005:0010", Listing::kKept},
      {"INPUT= with a NUL byte inside", board(std::string("CONF.DAT\0X", 10), "BOARD.LST"), 255,
       "Bad file name in module MIRVALEK at address 0002:0020", Listing::kKept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    writeFile("BOARD.CFG", c.configuration);
    writeFile("CONF.DAT", forums());
    writeFile("BOARD.LST", kPreviousListing);
    ProgramResult result = runProgram({"BOARD.CFG"}, dir.path);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    EXPECT_NE(result.output.find(c.report), std::string::npos) << result.output;
    EXPECT_EQ(readFile("BOARD.LST"), c.listing == Listing::kKept ? kPreviousListing : plain);
    EXPECT_EQ(readFile("CONF.DAT"), forums());
    EXPECT_EQ(readFile("BOARD.CFG"), c.configuration);
    // No second display file, no conference file made, no listing in a work
    // file; only the work files of a run that did not complete.
    std::set<std::string> left = entriesHere();
    for (const char* work : {"THOLD", "TEMPX", "TEMPHOLD", "TEMP", "CONFSEQ"}) {
      if (c.exitCode != 0) left.erase(work);
    }
    EXPECT_EQ(left, (std::set<std::string>{"BOARD.CFG", "BOARD.LST", "CONF.DAT"}));
  }
}

// The line on standard error names a file as the operator wrote it, in the
// letters of the configuration or the command line, whatever letters the
// file has on disk; a NUL byte shows as ^@.
TEST(FileNamesRun, StandardErrorNamesFilesAsConfigured) {
  const struct {
    const char* name;
    std::string configuration;
    std::string folder;  // made where a file is looked for
    std::string start;   // of the line on standard error
  } cases[] = {
      {"the conference file", board("conf.dat", "BOARD.LST"), "CONF.DAT", "orvanel: conf.dat: "},
      {"the display file", board("CONF.DAT", "board.lst"), "BOARD.LST", "orvanel: board.lst: "},
      {"the configuration file", board("CONF.DAT", "BOARD.LST"), "BOARD.CFG",
       "orvanel: board.cfg: "},
      {"a name with a NUL byte", board("CONF.DAT", std::string("Board.Lst\0.evil", 15)), "",
       "orvanel: Board.Lst^@.evil: a NUL byte inside the name (Bad file name at 0005:0010)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    writeFile("board.cfg", c.configuration);
    writeFile("CONF.DAT", forums());
    writeFile("BOARD.LST", kPreviousListing);
    if (!c.folder.empty()) {
      std::filesystem::remove(c.folder == "BOARD.CFG" ? "board.cfg" : c.folder);
      std::filesystem::create_directory(c.folder);
    }
    ProgramResult result = runProgram({"board.cfg"}, dir.path);
    EXPECT_EQ(result.exitCode, 255) << result.output;
    EXPECT_EQ(result.errors.substr(0, c.start.size()), c.start) << result.errors;
  }
}

}  // namespace
}  // namespace orvanel::testing
