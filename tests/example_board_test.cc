#include <gtest/gtest.h>

#include <set>

#include "platform/environment.h"
#include "platform/files.h"
#include "tests/support/listing_fixture.h"

namespace orvanel::testing {
namespace {

std::string examplePath(const std::string& name) {
  return sourceDir() + "/examples/" + name;
}

TEST(ExampleBoard, ConferenceFileHoldsTheListOfNames) {
  std::string conferences = readFile(examplePath("CONFS.DAT"));
  std::string list = readFile(examplePath("conferences.txt"));
  std::vector<std::string> names;
  for (std::size_t start = 0; start < list.size();) {
    std::size_t end = list.find('\n', start);
    names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(conferences.size(), names.size() * 213);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string name = names[i];
    std::string expected =
        name.empty() ? std::string(14, '\0') : name + std::string(14 - name.size(), ' ');
    EXPECT_EQ(conferences.substr(i * 213, 14), expected) << "record " << i + 1;
  }
}

TEST(ExampleBoard, WholeRunGivesTheReviewedDisplayFile) {
  ScratchDir dir;
  for (const char* name : {"example.cfg", "CONFS.DAT"}) {
    writeFile(name, readFile(examplePath(name)));
  }
  // Callers keep seeing yesterday's listing until the new one is complete.
  writeFile("FORUMS.BBS", "yesterday's listing\r\n");

  ProgramResult result = runProgram({"example.cfg"}, dir.path);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(readFile("FORUMS.BBS"), readFile(sourceDir() + "/tests/golden/example_board.bbs"));
  // Work files and the temporary listing are gone; the board's files stay.
  EXPECT_EQ(entriesOf("."), (std::set<std::string>{"CONFS.DAT", "FORUMS.BBS", "example.cfg"}));
  for (const char* line :
       {"Validating Configuration File : COMPLETE\n", "Extracting Forum Names        : COMPLETE\n",
        "Creating Forum Records        : COMPLETE\n", "Sorting Forum Records         : COMPLETE\n",
        // The closing message stands right under the listing's progress line.
        "Creating Forum Listing        : PASS # 0  READING Rcd: 0\n"  // NOLINT
        "                   Forum Listing Generated ---- Thank You\n"}) {
    EXPECT_NE(result.output.find(line), std::string::npos) << line;
  }
  // Written to a file, the screen's lines end as the system's text files
  // do: LF alone on Linux, as ever; CR LF on Windows, for Notepad.
  const bool windows = platform::systemHasDriveLetters();
  std::string expected;
  for (char c : result.output) {
    if (c == '\n' && windows) expected += '\r';
    expected += c;
  }
  EXPECT_EQ(result.bytes, expected);
}

// --check judges the board without touching it: its only words are the
// names the listing shortens.
TEST(ExampleBoard, CheckFindsNoProblem) {
  ScratchDir dir;
  for (const char* name : {"example.cfg", "CONFS.DAT"}) {
    writeFile(name, readFile(examplePath(name)));
  }
  writeFile("FORUMS.BBS", "yesterday's listing\r\n");
  // No lock is taken: a run may be working in the directory meanwhile.
  platform::File lock;
  ASSERT_FALSE(platform::lockDirectory(dir.path, lock));
  ProgramResult result = runProgram({"--check", "example.cfg"}, dir.path);
  platform::closeFile(lock);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output,
            "example.cfg: INPUT=CONFS.DAT holds 105 conference records\n"
            "example.cfg: 0 problems, 4 warnings\n");
  EXPECT_EQ(result.errors,
            "example.cfg:4:7: warning: 10 conference names are cut to 12 characters in the "
            "listing (records 2, 7, 25, 29, 39, ...)\n"
            "INPUT=CONFS.DAT\n"
            "      ^\n"
            "example.cfg:19:22: warning: 'Ham Swap Meet' is listed as 'Ham Swap Mee'\n"
            "CONF=HBN:Ham Swap Meet:301:P\n"
            "                     ^\n"
            "example.cfg:20:22: warning: 'Antique Radio' is listed as 'Antique Radi'\n"
            "CONF=HBN:Antique Radio:302:P\n"
            "                     ^\n"
            "example.cfg:24:22: warning: 'Atlantic Chat' is listed as 'Atlantic Cha'\n"
            "CONF=INT:Atlantic Chat:903:R\n"
            "                     ^\n");
  EXPECT_EQ(entriesOf("."), (std::set<std::string>{"CONFS.DAT", "FORUMS.BBS", "example.cfg"}));
  EXPECT_EQ(readFile("FORUMS.BBS"), "yesterday's listing\r\n");

  // A configuration with a problem: exit code 1, the problem named.
  writeFile("example.cfg", readFile(examplePath("example.cfg")) + "SORT=Z\r\n");
  result = runProgram({"--check", "example.cfg"}, dir.path);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.errors.find("example.cfg:26:6: Invalid Entry in Configuration File: SORT= "
                               "takes A or N, not 'Z'\nSORT=Z\n     ^\n"),
            std::string::npos);
}

}  // namespace
}  // namespace orvanel::testing
