// Whole runs on files that are not plain files in a folder: pipes, FIFOs,
// devices, the program's own descriptors. Each row is what the operator
// sees: the exit code, the last report, and whether yesterday's listing was
// kept or the right new one written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

const std::string kPreviousListing = "previous listing\r\n";

std::vector<std::string> boardLines(const std::string& input, const std::string& output) {
  return {"Kinds Board",        "Second line",
          "Third line",         "INPUT=" + input,
          "OUTPUT=" + output,   "SORT=A",
          "NUMCOL=LEFT",        "NDESC=HOB:Hobby Net",
          "NETCONF=HOB:1:40:P", "CONF=HOB:Chess Club:7:S"};
}

std::string board(const std::string& input = "CONF.DAT", const std::string& output = "BOARD.LST") {
  return configLines(boardLines(input, output));
}

std::string forums() {
  return conferenceFile({"General Chat", "Amateur Radio", "Sysop Corner"});
}

// The program run through the shell in directory: command with "ORVANEL"
// standing for the program, stdin from /dev/null unless the command says
// otherwise, stdout and stderr each to a file that is read back.
ProgramResult runShell(const std::string& command, const std::string& directory) {
  std::string line;
  std::size_t from = 0;
  for (std::size_t at = command.find("ORVANEL"); at != std::string::npos;
       at = command.find("ORVANEL", from)) {
    line += command.substr(from, at - from) + "\"" + programPath() + "\"";
    from = at + 7;
  }
  line += command.substr(from);
  const std::string out = directory + "/../" + "out-" + std::to_string(::getpid());
  const std::string err = out + ".err";
  const std::string full = "cd '" + directory + "' && timeout 20 sh -c '" + line +
                           "' </dev/null >'" + out + "' 2>'" + err + "'";
  int status = std::system(full.c_str());
  ProgramResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
  result.output = readFile(out);
  result.errors = readFile(err);
  ::unlink(out.c_str());
  ::unlink(err.c_str());
  return result;
}

// The last line of the transcript that holds text, without its blanks
// before.
std::string lastReport(const std::string& output) {
  std::size_t end = output.find_last_not_of("\n ");
  if (end == std::string::npos) return {};
  std::size_t start = output.rfind('\n', end);
  start = output.find_first_not_of(' ', start == std::string::npos ? 0 : start + 1);
  return output.substr(start, end + 1 - start);
}

enum class Listing { kKept, kWritten };

struct KindCase {
  const char* name;
  std::string configuration;  // written to BOARD.CFG, unless the command makes it
  std::string command;        // run through the shell in the board folder
  int exitCode;
  std::string report;  // the last line of the transcript begins with it
  Listing listing;
  // A file the command fills: it begins with the bytes given, then holds
  // the listing.
  const char* carrier = nullptr;
  std::string carrierStart = {};
};

// The listing of the board with CONF.DAT, as a plain run writes it.
std::string plainListing() {
  ScratchDir dir;
  writeFile("BOARD.CFG", board());
  writeFile("CONF.DAT", forums());
  EXPECT_EQ(runProgram({"BOARD.CFG"}, dir.path).exitCode, 0);
  return readFile("BOARD.LST");
}

void runKind(const KindCase& c, const std::string& plain) {
  SCOPED_TRACE(c.name);
  ScratchDir dir;
  writeFile("BOARD.CFG", c.configuration);
  writeFile("CONF.DAT", forums());
  writeFile("BOARD.LST", kPreviousListing);
  ProgramResult result = runShell(c.command, dir.path);
  EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
  EXPECT_EQ(lastReport(result.output).rfind(c.report, 0), 0u) << result.output;
  EXPECT_EQ(readFile("BOARD.LST"), c.listing == Listing::kKept ? kPreviousListing : plain);
  EXPECT_EQ(readFile("CONF.DAT"), forums());
  if (c.carrier != nullptr) {
    const std::string carried = readFile(c.carrier);
    EXPECT_EQ(carried.substr(0, c.carrierStart.size()), c.carrierStart) << c.carrier;
    EXPECT_NE(carried.find(plain), std::string::npos) << carried;
  }
}

const char* const kThanks = "Forum Listing Generated ---- Thank You";

TEST(SpecialFiles, ConfigurationOfEveryReadableKind) {
  const std::string plain = plainListing();
  const KindCase cases[] = {
      {"a pipe as standard input", board(), "cat BOARD.CFG | ORVANEL /dev/stdin", 0, kThanks,
       Listing::kWritten},
      {"standard input redirected from the file", board(), "ORVANEL /dev/stdin <BOARD.CFG", 0,
       kThanks, Listing::kWritten},
      {"a FIFO with a writer", board(),
       "mkfifo CFG.FIFO && (cat BOARD.CFG >CFG.FIFO &) && ORVANEL CFG.FIFO", 0, kThanks,
       Listing::kWritten},
  };
  for (const KindCase& c : cases) runKind(c, plain);
}

// The conference file is read by record number: a regular file, or a name
// that leads to one. Anything else ends the run at its open, without waiting
// for a writer; yesterday's listing stays.
TEST(SpecialFiles, ConferenceFileOnlyARegularFile) {
  const std::string plain = plainListing();
  const std::string refused = "Path/File access error in module MIRVALEK at address 0002:0020";
  const KindCase cases[] = {
      {"a FIFO without a writer", board("CONF.FIFO"), "mkfifo CONF.FIFO && ORVANEL BOARD.CFG", 255,
       refused, Listing::kKept},
      {"a FIFO with a writer", board("CONF.FIFO"),
       "mkfifo CONF.FIFO && (timeout 5 sh -c \"cat CONF.DAT >CONF.FIFO\" &) && "
       "ORVANEL BOARD.CFG",
       255, refused, Listing::kKept},
      {"a pipe as standard input", board("/dev/stdin"), "cat CONF.DAT | ORVANEL BOARD.CFG", 255,
       refused, Listing::kKept},
      {"/dev/zero", board("/dev/zero"), "ORVANEL BOARD.CFG", 255, refused, Listing::kKept},
      {"/dev/urandom", board("/dev/urandom"), "ORVANEL BOARD.CFG", 255, refused, Listing::kKept},
      {"/dev/null", board("/dev/null"), "ORVANEL BOARD.CFG", 255, refused, Listing::kKept},
      {"standard input redirected from the file", board("/dev/stdin"),
       "ORVANEL BOARD.CFG <CONF.DAT", 0, kThanks, Listing::kWritten},
      {"a link to the file", board("CONF.LNK"), "ln -s CONF.DAT CONF.LNK && ORVANEL BOARD.CFG", 0,
       kThanks, Listing::kWritten},
      {"a missing file", board("CONFS.DAT"),
       "ORVANEL BOARD.CFG; s=$?; test ! -e CONFS.DAT && exit $s", 255,
       "File not found in module MIRVALEK at address 0002:0020", Listing::kKept},
      {"a link into a share not mounted", board("CONF.LNK"),
       "ln -s /nonexistent/share/CONF.DAT CONF.LNK && ORVANEL BOARD.CFG", 255,
       "Path not found in module MIRVALEK at address 0002:0020", Listing::kKept},
  };
  for (const KindCase& c : cases) runKind(c, plain);
}

// A display file named through the program's own descriptors is written
// there as the program's output is: appended to a log opened for appending,
// never emptied, replaced or renamed over; into a pipe as into any other.
TEST(SpecialFiles, DisplayFileThroughTheProgramsOwnDescriptors) {
  const std::string plain = plainListing();
  const std::string log = "yesterday's log line\n";
  const KindCase cases[] = {
      {"/dev/stdout appended to a log", board("CONF.DAT", "/dev/stdout"),
       "printf \"yesterday'\"'\"'s log line\\n\" >RUN.LOG && ORVANEL BOARD.CFG >>RUN.LOG", 0, "",
       Listing::kKept, "RUN.LOG", log},
      {"/dev/fd/1 into a pipe", board("CONF.DAT", "/dev/fd/1"), "ORVANEL BOARD.CFG | cat >PIPED", 0,
       "", Listing::kKept, "PIPED"},
      {"/proc/self/fd/1 into a file", board("CONF.DAT", "/proc/self/fd/1"),
       "ORVANEL BOARD.CFG >OUT.TXT", 0, "", Listing::kKept, "OUT.TXT"},
      {"/dev/stderr appended to a log", board("CONF.DAT", "/dev/stderr"),
       "printf \"yesterday'\"'\"'s log line\\n\" >ERR.LOG && ORVANEL BOARD.CFG 2>>ERR.LOG", 0,
       kThanks, Listing::kKept, "ERR.LOG", log},
      {"a descriptor not open", board("CONF.DAT", "/dev/fd/9"), "ORVANEL BOARD.CFG", 255,
       "File not found in module MIRVALEK at address 0005:0010", Listing::kKept},
  };
  for (const KindCase& c : cases) runKind(c, plain);
}

// Another user of a board folder open to others keeps planting links under
// the work files' names, to files outside it, while runs go on: no run ever
// writes through them. A run either completes or ends with "Path/File access
// error", and the files the links lead to stay as they were.
TEST(SpecialFiles, LinksPlantedUnderWorkFileNamesLeadNowhere) {
  ScratchDir dir;
  const std::string board = dir.path + "/board";
  ASSERT_EQ(::mkdir(board.c_str(), 0777), 0);
  const char* const works[] = {"THOLD", "TEMPX", "TEMPHOLD", "TEMP", "CONFSEQ"};
  for (const char* work : works) writeFile(dir.path + "/victim-" + work, "keep me");
  for (const char* order : {"A", "N"}) {
    std::vector<std::string> lines = boardLines("CONF.DAT", "BOARD.LST");
    lines[5] = std::string("SORT=") + order;
    writeFile(board + "/BOARD.CFG", configLines(lines));
    writeFile(board + "/CONF.DAT", forums());
    pid_t planter = ::fork();
    if (planter == 0) {
      for (;;) {
        for (const char* work : works) {
          std::string target = dir.path + "/victim-" + work;
          std::string name = board + "/" + work;
          if (::symlink(target.c_str(), name.c_str()) != 0) ::usleep(50);
        }
      }
    }
    int refused = 0;
    for (int i = 0; i < 40; ++i) {
      ProgramResult result = runProgram({"BOARD.CFG"}, board);
      if (result.exitCode != 0) {
        ++refused;
        EXPECT_EQ(result.exitCode, 255) << result.output;
        EXPECT_EQ(lastReport(result.output).rfind("Path/File access error in module MIRVALEK", 0),
                  0u)
            << result.output;
      }
    }
    ::kill(planter, SIGKILL);
    ::waitpid(planter, nullptr, 0);
    EXPECT_GT(refused, 0) << "no link was ever met";
    for (const char* work : works) {
      EXPECT_EQ(readFile(dir.path + "/victim-" + work), "keep me") << order << " " << work;
    }
  }
}

}  // namespace
}  // namespace orvanel::testing
