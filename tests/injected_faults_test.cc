// A whole run in this process, failed at each of its file calls in turn
// through the platform's fault seam: every outcome must be a completed run or
// the fatal report for the error, with the display file the old one or the
// new one whole and the board's own files untouched.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/fault_injection.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

using platform::ErrorKind;
using platform::SystemError;

constexpr const char* kOldListing = "previous listing\r\n";

struct Board {
  std::string configuration;
  std::string conferences;
};

Board makeBoard(const std::string& sortOrder, int count) {
  Board board;
  board.configuration = configLines(
      {"Fault Board", "Second line", "Third line", "INPUT=CONF.DAT", "OUTPUT=BOARD.LST",
       "SORT=" + sortOrder, "NUMCOL=LEFT", "NDESC=HOB:Hobby Net", "NDESC=TST:Test Network",
       "NETCONF=HOB:1:10:P", "NETCONF=TST:11:9999:R", "CONF=TST:Chess Club:7:S"});
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("Forum" + std::to_string(i));
  board.conferences = conferenceFile(names);
  return board;
}

void placeBoard(const Board& board) {
  writeFile("BOARD.CFG", board.configuration);
  writeFile("CONF.DAT", board.conferences);
  writeFile("BOARD.LST", kOldListing);
}

// The display file a run of the board writes with no fault; empty when the
// run did not complete.
std::string cleanListing(const Board& board) {
  ScratchDir dir;
  placeBoard(board);
  CapturedRun clean = runCaptured("BOARD.CFG");
  EXPECT_EQ(clean.exitCode, 0) << clean.output;
  return clean.exitCode == 0 ? readFile("BOARD.LST") : std::string();
}

// Fails each call of a run of board in turn and gives the counts that stood
// after label when the run ended with the fatal report (only for failures of
// the call named onlyCall, when one is named); each must be one of expected.
std::set<int> countsShownAtFailures(const Board& board, const std::string& label,
                                    const std::set<int>& expected, const char* onlyCall = nullptr) {
  std::set<int> shown;
  for (std::int64_t n = 1;; ++n) {
    ScratchDir dir;
    placeBoard(board);
    platform::injectFault(n, {ErrorKind::kIo, 0});
    CapturedRun run = runCaptured("BOARD.CFG");
    const char* call = platform::faultedCall();
    platform::injectFault(0, {});
    if (call == nullptr) break;
    const std::size_t at = run.output.rfind(label);
    if (run.exitCode != 255 || at == std::string::npos) continue;
    if (onlyCall != nullptr && std::string(call) != onlyCall) continue;
    std::string after = run.output.substr(at + label.size());
    after.erase(0, after.find_first_not_of(' '));
    // A count rather than the word of a finished phase.
    if (after.empty() || after[0] < '0' || after[0] > '9') continue;
    const int count = std::stoi(after);
    EXPECT_EQ(expected.count(count), 1U) << call << " at call " << n << " shown under " << count;
    shown.insert(count);
  }
  return shown;
}

std::set<std::string> namesHere() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(InjectedFaults, EveryFileCallOfARunFailsSafely) {
  struct Fault {
    SystemError error;
    std::string text;
  };
  const Fault faults[] = {{{ErrorKind::kIo, 0}, "Device I/O error"},
                          {{ErrorKind::kDiskFull, 0}, "Disk full"}};
  const std::set<std::string> workFileNames = {"THOLD", "TEMPX", "TEMPHOLD", "TEMP", "CONFSEQ"};
  struct Scenario {
    const char* sortOrder;
    bool linked;  // the listing has a second hard link: written over in place
  };
  for (const Scenario& scenario :
       {Scenario{"A", false}, Scenario{"N", false}, Scenario{"A", true}}) {
    const char* sortOrder = scenario.sortOrder;
    const Board board = makeBoard(sortOrder, 40);
    const std::string expected = cleanListing(board);
    ASSERT_NE(expected, kOldListing);
    for (const Fault& fault : faults) {
      int completed = 0;
      int reported = 0;
      for (std::int64_t n = 1;; ++n) {
        ScratchDir dir;
        placeBoard(board);
        if (scenario.linked) std::filesystem::create_hard_link("BOARD.LST", "NODE2.LST");
        platform::injectFault(n, fault.error);
        CapturedRun run = runCaptured("BOARD.CFG");
        const char* call = platform::faultedCall();
        platform::injectFault(0, {});
        // A run with fewer calls than n: every call has had its turn.
        if (call == nullptr) break;
        const std::string what = std::string(sortOrder) + (scenario.linked ? " linked " : " ") +
                                 fault.text + " at call " + std::to_string(n) + " (" + call + ")";
        EXPECT_EQ(readFile("BOARD.CFG"), board.configuration) << what;
        EXPECT_EQ(readFile("CONF.DAT"), board.conferences) << what;
        bool workLeft = false;
        for (const std::string& name : namesHere()) {
          if (name == "BOARD.CFG" || name == "CONF.DAT" || name == "BOARD.LST" ||
              name == "NODE2.LST") {
            continue;
          }
          // The old listing's backup (Windows) whose delete failed: a later
          // run's clean-up takes it.
          if (std::string(call) == "DeleteFileW" && name.size() > 4 &&
              name.compare(name.size() - 4, 4, ".old") == 0) {
            continue;
          }
          if (workFileNames.count(name) != 0) {
            workLeft = true;
          } else if (name.rfind(".orvanel-", 0) == 0 && run.exitCode == 0 &&
                     std::string(call) == "removeFile") {
            // The temporary copied over in place and then not removed: a
            // later run's clean-up takes it.
          } else {
            ADD_FAILURE() << what << ": " << name << " left behind";
          }
        }
        const std::string listing = readFile("BOARD.LST");
        if (run.exitCode == 0) {
          ++completed;
          EXPECT_EQ(listing, expected) << what << ": completed without the whole listing";
          // Only a failed removal or look-up can leave a work file behind.
          if (workLeft) {
            EXPECT_TRUE(std::string(call) == "removeFile" || std::string(call) == "pathStatus" ||
                        std::string(call) == "listDirectory")
                << what << ": completed run left a work file";
          }
        } else {
          ++reported;
          EXPECT_EQ(run.exitCode, 255) << what;
          EXPECT_TRUE(listing == kOldListing || listing == expected)
              << what << ": display file neither the old nor the new";
          EXPECT_TRUE(std::regex_search(run.output,
                                        std::regex(fault.text + " in module MIRVALEK at address "
                                                                "[0-9A-F]{4}:[0-9A-F]{4}")))
              << what << ": " << run.output;
          // The listing is committed before the closing message: no failure
          // stands below it.
          EXPECT_EQ(run.output.find("Thank You"), std::string::npos) << what << ": " << run.output;
        }
      }
      // The sweep reached calls of every phase: many fail the run, some only
      // a step that may fail (a sync, a clean-up).
      EXPECT_GT(reported, 20) << sortOrder << " " << fault.text;
      EXPECT_GT(completed + reported, 40) << sortOrder << " " << fault.text;
    }
  }
}

// A file system that gives a few bytes a read anywhere (FUSE with direct_io,
// some network file systems) loses nothing: the configuration and the
// conference file are read whole.
TEST(InjectedFaults, ShortReadsListEveryForum) {
  Board board = makeBoard("A", 105);
  for (int i = 1; i <= 200; ++i) {
    board.configuration +=
        "CONF=HOB:Club " + std::to_string(i) + ":" + std::to_string(1000 + i) + ":P\r\n";
  }
  const std::string expected = cleanListing(board);
  ASSERT_NE(expected.find("Club 200"), std::string::npos);
  ASSERT_NE(expected.find("Forum105"), std::string::npos);
  for (std::size_t limit : {1, 7, 100, 4095}) {
    SCOPED_TRACE(limit);
    ScratchDir dir;
    placeBoard(board);
    platform::limitReads(limit);
    CapturedRun run = runCaptured("BOARD.CFG");
    platform::limitReads(0);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(readFile("BOARD.LST"), expected);
  }
}

// Each conference's count is shown before its line is made, so a failed
// read of TEMP or write of TEMPHOLD while the forum records are made is
// reported under the count of the conference that needed it. Here every
// conference is a forum of one fixed-column line (33 bytes with its end) and
// no configured forum comes first: TEMPHOLD is written each time its lines
// reach another 64 KiB, TEMP's cache of 3276 names is read at conference 1,
// 3277, 6553, and the phase's last count, 0, stands when the files close.
TEST(InjectedFaults, AFailureMakingForumRecordsStandsUnderItsConferencesCount) {
  constexpr int kCount = 7000;
  constexpr int kLineBytes = 33;
  constexpr int kCachedNames = 65520 / 20;
  constexpr int kBlock = 64 * 1024;
  Board board;
  board.configuration =
      configLines({"Fault Board", "Second line", "Third line", "INPUT=CONF.DAT", "OUTPUT=BOARD.LST",
                   "SORT=A", "NUMCOL=LEFT", "NDESC=HOB:Hobby Net", "NETCONF=HOB:1:9999:P"});
  std::vector<std::string> names;
  for (int i = 1; i <= kCount; ++i) names.push_back("Forum" + std::to_string(i));
  board.conferences = conferenceFile(names);

  std::set<int> expected = {0};
  for (int i = 1; i <= kCount; i += kCachedNames) expected.insert(kCount - i);
  for (int m = 1; m * kBlock <= kCount * kLineBytes; ++m) {
    expected.insert(kCount - (m * kBlock + kLineBytes - 1) / kLineBytes);
  }
  EXPECT_EQ(countsShownAtFailures(board, "Creating Forum Records        : ", expected), expected);
}

// The listing shows each record's count before its entry is laid out, so a
// failed write of the display file is reported under the count of the last
// record listed in the lines that write holds. With one network whose names
// sort in record order, the records listed up to any byte of the listing are
// the entries in its lines up to there; the display file is written each
// time it reaches another 64 KiB, and once more at the end, under count 0.
TEST(InjectedFaults, AFailureWritingTheListingStandsUnderItsRecordsCount) {
  constexpr int kCount = 8000;
  constexpr std::size_t kBlock = 64 * 1024;
  Board board;
  board.configuration = configLines({"Fault Board", "Second line", "Third line", "INPUT=CONF.DAT",
                                     "OUTPUT=BOARD.LST", "SORT=A", "NUMCOL=LEFT", "XCNF=@X0E",
                                     "NDESC=HOB:Hobby Net", "NETCONF=HOB:1:9999:P"});
  std::vector<std::string> names;
  for (int i = 1; i <= kCount; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "F%04d", i);
    names.push_back(name);
  }
  board.conferences = conferenceFile(names);
  const std::string listing = cleanListing(board);
  ASSERT_FALSE(listing.empty());

  // For each write, the records listed in the lines up to the one that
  // reaches the block boundary.
  std::set<int> expected = {0};
  int listed = 0;
  std::size_t boundary = kBlock;
  for (std::size_t at = 0; at < listing.size();) {
    const std::size_t end = listing.find("\r\n", at) + 2;
    for (std::size_t e = listing.find("@X0E", at); e < end; e = listing.find("@X0E", e + 1)) {
      ++listed;
    }
    if (end >= boundary && end != listing.size()) {
      expected.insert(kCount - listed);
      boundary += kBlock;
    }
    at = end;
  }
  ASSERT_GE(expected.size(), 4U);
  EXPECT_EQ(countsShownAtFailures(board, "READING Rcd:", expected, "writeFile"), expected);
}

}  // namespace
}  // namespace orvanel::testing
