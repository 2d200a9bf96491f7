#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "forums/build_forum_lines.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using namespace testing;

// A network id of a letter and a number, built up by appending.
std::string idOf(char letter, int number) {
  std::string id(1, letter);
  id += std::to_string(number);
  return id;
}

// The network id of each conference's forum line in TEMPHOLD, "" where the
// conference got none, after building forum lines for count named
// conferences against the ranges.
std::vector<std::string> networksOf(int count, const RangeTable& ranges) {
  ScratchDir dir;
  Console console;
  std::string out;
  openCaptureConsole(console, &out);
  consoleClear(console);
  Run run(console);
  std::string records;
  for (int i = 0; i < count; ++i) records += "Name                ";
  writeFile("TEMP", records);
  run.nameRecords = openRecordFile("TEMP", 20, RecordAccess::kReadOnly, FailureSite{});
  run.ranges = ranges;
  run.forumLines = createTextWriter("TEMPHOLD", FailureSite{});
  buildForumLines(run, count);
  std::vector<std::string> networks(static_cast<std::size_t>(count) + 1);
  std::string lines = readFile("TEMPHOLD");
  for (std::size_t at = 0; at < lines.size();) {
    std::size_t end = lines.find("\r\n", at);
    std::string line = lines.substr(at, end - at);
    networks[static_cast<std::size_t>(std::stoi(line.substr(27)))] = line.substr(0, 3);
    at = end + 2;
  }
  return networks;
}

// The table is searched several entries at a time: the first entry that
// holds a number must win wherever it stands in its group and whatever
// later entries hold.
TEST(RangeGroups, TheFirstEntryInTableOrderWinsAcrossGroups) {
  RangeTable ranges;
  // Entries 1 to 40 hold nothing below 100, each a single number above it.
  for (int i = 0; i < 40; ++i) {
    ranges.push_back({idOf('E', 10 + i), 100.0 + i, 100.0 + i, 'P'});
  }
  ranges[16] = {"SIX", 5, 6, 'P'};    // first of the second group
  ranges[31] = {"ONE", 1, 200, 'P'};  // last of the second group
  ranges[32] = {"TWO", 1, 200, 'P'};  // never first
  ranges[5] = {"HLF", 7.5, 8.5, 'R'};
  ranges[39] = {"BIG", 150, 1e300, 'P'};
  ranges.push_back({"INF", 0, std::numeric_limits<double>::infinity(), 'S'});
  std::vector<std::string> got = networksOf(230, ranges);
  EXPECT_EQ(got[1], "ONE");
  EXPECT_EQ(got[5], "SIX");
  EXPECT_EQ(got[6], "SIX");
  EXPECT_EQ(got[7], "ONE");
  EXPECT_EQ(got[8], "HLF");
  EXPECT_EQ(got[9], "ONE");
  EXPECT_EQ(got[100], "E10");
  EXPECT_EQ(got[105], "ONE");  // entry 6 was replaced by HLF
  EXPECT_EQ(got[115], "E25");
  EXPECT_EQ(got[116], "ONE");  // entry 17 was replaced by SIX
  EXPECT_EQ(got[131], "ONE");
  EXPECT_EQ(got[130], "E40");
  EXPECT_EQ(got[139], "ONE");  // entry 40 was replaced by BIG
  EXPECT_EQ(got[200], "ONE");
  EXPECT_EQ(got[201], "BIG");
  EXPECT_EQ(got[230], "BIG");
}

TEST(RangeGroups, ANumberInNoEntryGetsNoLine) {
  RangeTable ranges;
  for (int i = 0; i < 17; ++i) {
    ranges.push_back({idOf('R', 10 + i), 10.0 * i + 1, 10.0 * i + 5, 'P'});
  }
  ranges.push_back({"TOP", 0, 0.5, 'P'});
  std::vector<std::string> got = networksOf(180, ranges);
  EXPECT_EQ(got[1], "R10");
  EXPECT_EQ(got[6], "");
  EXPECT_EQ(got[165], "R26");
  EXPECT_EQ(got[166], "");
  EXPECT_EQ(got[171], "");
}

}  // namespace
}  // namespace orvanel
