#include <gtest/gtest.h>

#include <set>

#include "tests/listing_fixture.h"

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
}

}  // namespace
}  // namespace orvanel::testing
