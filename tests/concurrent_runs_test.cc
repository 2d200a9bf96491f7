// Runs started in one board directory at the same time: one of them works
// there, any other ends at once with the fatal error report and touches
// nothing, and a run killed outright leaves nothing that stops the next one.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <set>
#include <string>
#include <vector>

#include "tests/support/exec_program.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

const std::string kLockedOut = "Path/File access error in module MIRVALEK at address 0000:0021\n";
const std::string kThankYou = "Forum Listing Generated ---- Thank You";

std::string board() {
  return configLines({"Lock Board", "Second line", "Third line", "INPUT=CONFS.DAT",
                      "OUTPUT=BOARD.LST", "SORT=A", "NUMCOL=LEFT", "NDESC=HOB:Hobby Net",
                      "NDESC=TST:Test Network", "NDESC=ABC:Alpha Net", "NETCONF=HOB:1:500:P",
                      "NETCONF=TST:501:1000:R", "NETCONF=ABC:1001:9999:S",
                      "CONF=TST:Chess Club:7:S"});
}

std::string conferences(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("Forum " + std::to_string(count - i));
  return conferenceFile(names);
}

const std::set<std::string> kBoardFiles = {"BOARD.CFG", "CONFS.DAT", "BOARD.LST"};

// The display file of a run alone with the conference file given.
std::string listingAlone(const std::string& conferenceBytes) {
  ScratchDir dir;
  writeFile("BOARD.CFG", board());
  writeFile("CONFS.DAT", conferenceBytes);
  ProgramResult result = runProgram({"BOARD.CFG"}, dir.path);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  return readFile("BOARD.LST");
}

// The program started in directory, its screen written to output; given a
// pipe as gate, the program starts once the test closes the pipe's write end.
pid_t startProgram(const std::string& directory, const std::string& output,
                   const int* gate = nullptr) {
  pid_t child = ::fork();
  if (child == 0) {
    if (gate != nullptr) {
      ::close(gate[1]);
      char byte;
      while (::read(gate[0], &byte, 1) > 0) {
      }
      ::close(gate[0]);
    }
    int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int devnull = ::open("/dev/null", O_RDONLY);
    if (out < 0 || devnull < 0 || ::chdir(directory.c_str()) != 0) ::_exit(120);
    ::dup2(devnull, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    execProgram("BOARD.CFG");
  }
  return child;
}

// The exit code of child once it has ended, -1 if it was still running after
// about seconds (it is then killed), 1000 + the signal that ended it.
int exitCodeWithin(pid_t child, int seconds) {
  int status = 0;
  for (int i = 0; i < seconds * 100; ++i) {
    if (::waitpid(child, &status, WNOHANG) == child) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return -1;
}

// Waits until the run in directory has created THOLD: it holds the directory
// then, and next opens the display file.
bool waitForListing(const std::string& directory) {
  for (int i = 0; i < 3000; ++i) {
    if (pathExists(directory + "/THOLD")) return true;
    ::usleep(10000);
  }
  return false;
}

// The FIFO at path, opened for reading and writing by the test and filled
// to the brim: a run finds a reader there and then waits, holding its
// directory, in the write of its listing. Returns the test's descriptor and
// sets filler to the bytes it holds.
int fullFifo(const std::string& path, std::size_t& filler) {
  int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
  filler = 0;
  // Byte by byte at the end: a write of up to a page needs room for all of it.
  for (std::size_t piece : {std::size_t{4096}, std::size_t{1}}) {
    const std::string bytes(piece, 'x');
    while (fd >= 0 && ::write(fd, bytes.data(), piece) == static_cast<ssize_t>(piece)) {
      filler += piece;
    }
  }
  return fd;
}

// Lets a run blocked in its write to the full FIFO go on: the filler is
// taken, the test's own end closed, and the listing read to its end.
std::string readFifo(const std::string& path, int held, std::size_t filler) {
  std::string bytes;
  int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (reader < 0) return bytes;
  ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
  char buffer[4096];
  for (ssize_t got;
       filler > 0 && (got = ::read(reader, buffer, std::min(filler, sizeof buffer))) > 0;) {
    filler -= static_cast<std::size_t>(got);
  }
  ::close(held);
  for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(reader);
  return bytes;
}

TEST(ConcurrentRuns, ASecondRunBesideAHeldOneEndsAtOnceAndTouchesNothing) {
  const std::string emptyListing = listingAlone("");
  const std::string someConferences = conferences(30);
  const std::string fullListing = listingAlone(someConferences);
  ScratchDir dir;
  const std::string here = dir.path + "/board";
  const std::string fifo = here + "/BOARD.LST";
  ASSERT_EQ(::mkdir(here.c_str(), 0777), 0);
  writeFile(here + "/BOARD.CFG", board());
  writeFile(here + "/CONFS.DAT", "");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::size_t filler = 0;
  int held = fullFifo(fifo, filler);
  ASSERT_GE(held, 0);

  // The first run waits for room in its display file, the FIFO.
  pid_t first = startProgram(here, dir.path + "/first.out");
  ASSERT_TRUE(waitForListing(here));
  const std::set<std::string> working = entriesOf(here);
  const std::string forumLines = readFile(here + "/TEMPHOLD");
  EXPECT_EQ(working, (std::set<std::string>{"BOARD.CFG", "CONFS.DAT", "BOARD.LST", "TEMPHOLD",
                                            "TEMP", "TEMPX", "THOLD"}));

  // A second run cannot wait for it: the first goes on only when the test
  // lets it.
  pid_t second = startProgram(here, dir.path + "/second.out");
  int secondExit = exitCodeWithin(second, 60);
  EXPECT_EQ(secondExit, 255);
  std::string secondScreen = readFile(dir.path + "/second.out");
  EXPECT_NE(secondScreen.find(kLockedOut), std::string::npos) << secondScreen;
  EXPECT_EQ(secondScreen.find("Validating"), std::string::npos) << secondScreen;
  EXPECT_EQ(entriesOf(here), working);
  EXPECT_EQ(readFile(here + "/TEMPHOLD"), forumLines);

  EXPECT_EQ(readFifo(fifo, held, filler), emptyListing);
  EXPECT_EQ(exitCodeWithin(first, 60), 0);
  EXPECT_NE(readFile(dir.path + "/first.out").find(kThankYou), std::string::npos);
  EXPECT_EQ(entriesOf(here), kBoardFiles);

  // A held run killed outright leaves its work files, and no lock: the next
  // run completes and removes them.
  held = fullFifo(fifo, filler);
  ASSERT_GE(held, 0);
  pid_t killed = startProgram(here, dir.path + "/killed.out");
  ASSERT_TRUE(waitForListing(here));
  ::kill(killed, SIGKILL);
  EXPECT_EQ(exitCodeWithin(killed, 60), 1000 + SIGKILL);
  ::close(held);
  ASSERT_EQ(::unlink(fifo.c_str()), 0);
  writeFile(here + "/CONFS.DAT", someConferences);
  ProgramResult next = runProgram({"BOARD.CFG"}, here);
  EXPECT_EQ(next.exitCode, 0) << next.output;
  EXPECT_EQ(readFile(here + "/BOARD.LST"), fullListing);
  EXPECT_EQ(entriesOf(here), kBoardFiles);
}

TEST(ConcurrentRuns, SixteenRunsStartedTogether) {
  constexpr int kRuns = 16;
  const std::string conferenceBytes = conferences(3000);
  const std::string expected = listingAlone(conferenceBytes);
  ScratchDir dir;
  const std::string here = dir.path + "/board";
  ASSERT_EQ(::mkdir(here.c_str(), 0777), 0);
  writeFile(here + "/BOARD.CFG", board());
  writeFile(here + "/CONFS.DAT", conferenceBytes);
  writeFile(here + "/BOARD.LST", "previous listing\r\n");

  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> runs;
  runs.reserve(kRuns);
  for (int i = 0; i < kRuns; ++i) {
    runs.push_back(startProgram(here, dir.path + "/run" + std::to_string(i) + ".out", gate));
  }
  ::close(gate[0]);
  ::close(gate[1]);  // all of them start now

  int completed = 0;
  for (int i = 0; i < kRuns; ++i) {
    SCOPED_TRACE(i);
    int exitCode = exitCodeWithin(runs[i], 120);
    std::string screen = readFile(dir.path + "/run" + std::to_string(i) + ".out");
    if (exitCode == 0) {
      ++completed;
      EXPECT_NE(screen.find(kThankYou), std::string::npos) << screen;
    } else {
      EXPECT_EQ(exitCode, 255);
      EXPECT_NE(screen.find(kLockedOut), std::string::npos) << screen;
      EXPECT_EQ(screen.find(kThankYou), std::string::npos) << screen;
    }
  }
  EXPECT_GE(completed, 1);
  EXPECT_EQ(readFile(here + "/BOARD.LST"), expected);
  EXPECT_EQ(readFile(here + "/CONFS.DAT"), conferenceBytes);
  EXPECT_EQ(entriesOf(here), kBoardFiles);
}

}  // namespace
}  // namespace orvanel::testing
