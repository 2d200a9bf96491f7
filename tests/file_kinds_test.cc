// Whole runs on files that are not plain files in a folder: pipes, FIFOs,
// devices, the program's own descriptors. Each row is what the operator
// sees: the exit code, the last report, and whether yesterday's listing was
// kept or the right new one written.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/exec_program.h"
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

TEST(FileKinds, ConfigurationOfEveryReadableKind) {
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
TEST(FileKinds, ConferenceFileOnlyARegularFile) {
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
TEST(FileKinds, DisplayFileThroughTheProgramsOwnDescriptors) {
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

struct stat statusOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

std::string attribute(const std::string& path, const char* name) {
  char value[256];
  ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? std::string("<none>") : std::string(value, static_cast<std::size_t>(size));
}

// An ACL as the system keeps it: the owner rw-, user 1234 r--, the group
// r--, the mask r--, others none.
std::string accessControlList() {
  std::string acl;
  auto put = [&acl](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) acl.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  put(2, 4);
  const std::uint32_t kNone = 0xFFFFFFFF;
  for (const auto& [tag, perm, id] : std::vector<std::array<std::uint32_t, 3>>{{0x01, 6, kNone},
                                                                               {0x02, 4, 1234},
                                                                               {0x04, 4, kNone},
                                                                               {0x10, 4, kNone},
                                                                               {0x20, 0, kNone}}) {
    put(tag, 2);
    put(perm, 2);
    put(id, 4);
  }
  return acl;
}

// Run as root from cron, the run replaces a listing owned by the board's
// user: the new one keeps its owner, group, mode, ACL and attributes.
TEST(FileKinds, TheReplacedListingKeepsWhatItCarried) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
  const std::string plain = plainListing();
  ScratchDir dir;
  writeFile("BOARD.CFG", board());
  writeFile("CONF.DAT", forums());
  writeFile("BOARD.LST", kPreviousListing);
  ASSERT_EQ(::chown("BOARD.LST", 1234, 2345), 0);
  ASSERT_EQ(::chmod("BOARD.LST", 0640), 0);
  const bool attributes = ::setxattr("BOARD.LST", "user.board", "kept", 4, 0) == 0;
  const std::string acl = accessControlList();
  const bool acls =
      ::setxattr("BOARD.LST", "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  const struct stat before = statusOf("BOARD.LST");
  ProgramResult result = runProgram({"BOARD.CFG"}, dir.path);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(readFile("BOARD.LST"), plain);
  const struct stat after = statusOf("BOARD.LST");
  EXPECT_EQ(after.st_uid, 1234u);
  EXPECT_EQ(after.st_gid, 2345u);
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  if (attributes) {
    EXPECT_EQ(attribute("BOARD.LST", "user.board"), "kept");
  }
  if (acls) {
    EXPECT_EQ(attribute("BOARD.LST", "system.posix_acl_access"), acl);
  }
  if (!attributes || !acls) std::printf("this file system keeps no user attributes or ACLs\n");
}

// Where the replace cannot keep what the listing carries (an owner the run
// may not give, a mount point), the listing is written over the old file in
// place; one that can be neither replaced nor written is a fatal report.
TEST(FileKinds, AListingThatCannotBeReplacedIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's listing and a bind mount need root";
  const std::string plain = plainListing();
  constexpr uid_t kRunner = 4321;
  struct Case {
    const char* name;
    mode_t mode;  // of the listing, owned by user 1234
    int exitCode;
    bool rewritten;
  };
  const Case cases[] = {
      {"another user's listing the run may write", 0666, 0, true},
      {"another user's listing the run may not write", 0644, 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    writeFile("BOARD.CFG", board());
    writeFile("CONF.DAT", forums());
    writeFile("BOARD.LST", kPreviousListing);
    ASSERT_EQ(::chown(dir.path.c_str(), kRunner, kRunner), 0);
    ASSERT_EQ(::chown("BOARD.LST", 1234, 1234), 0);
    ASSERT_EQ(::chmod("BOARD.LST", c.mode), 0);
    const struct stat before = statusOf("BOARD.LST");
    std::string output;
    EXPECT_EQ(runAs(kRunner, dir.path, output), c.exitCode) << output;
    const struct stat after = statusOf("BOARD.LST");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 1234u);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(readFile("BOARD.LST"), c.rewritten ? plain : kPreviousListing);
    if (!c.rewritten) {
      EXPECT_NE(output.find("Path/File access error in module MIRVALEK at address 0006:0020"),
                std::string::npos)
          << output;
      EXPECT_EQ(output.find("Thank You"), std::string::npos) << output;
    }
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      EXPECT_EQ(entry.path().filename().string().rfind(".orvanel-", 0), std::string::npos)
          << entry.path();
    }
  }

  // A listing bind-mounted into the board folder (a container's) cannot be
  // renamed over; the file behind the mount takes the new listing.
  ScratchDir dir;
  writeFile("BOARD.CFG", board());
  writeFile("CONF.DAT", forums());
  writeFile("BOARD.LST", kPreviousListing);
  writeFile("SHARED.LST", kPreviousListing);
  const std::string listing = dir.path + "/BOARD.LST";
  if (::mount((dir.path + "/SHARED.LST").c_str(), listing.c_str(), nullptr, MS_BIND, nullptr) !=
      0) {
    GTEST_SKIP() << "no bind mount here";
  }
  ProgramResult result = runProgram({"BOARD.CFG"}, dir.path);
  ::umount2(listing.c_str(), MNT_DETACH);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(readFile("SHARED.LST"), plain);
}

bool temporaryHere() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.path().filename().string().rfind(".orvanel-", 0) == 0) return true;
  }
  return false;
}

// A second interrupt while the display file is synced (Ctrl-C twice, or
// SIGINT then SIGTERM) ends the run at once, and still takes the run's own
// temporary with it. strace holds the sync long enough to send both.
TEST(FileKinds, ASecondInterruptLeavesNoTemporary) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
  ScratchDir dir;
  writeFile("BOARD.CFG", board());
  writeFile("CONF.DAT", forums());
  writeFile("BOARD.LST", kPreviousListing);
  pid_t tracer = ::fork();
  if (tracer == 0) {
    int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 0);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    std::string program = programPath();
    const char* argv[] = {"strace",
                          "-qq",
                          "-o",
                          "/dev/null",
                          "-e",
                          "trace=fsync",
                          "-e",
                          "inject=fsync:delay_enter=3000000:when=1",
                          program.c_str(),
                          "BOARD.CFG",
                          nullptr};
    ::execvp("strace", const_cast<char* const*>(argv));
    ::_exit(121);
  }
  pid_t run = 0;
  for (int i = 0; i < 1000 && (run == 0 || !temporaryHere()); ++i) {
    ::usleep(10000);
    std::ifstream children("/proc/" + std::to_string(tracer) + "/task/" + std::to_string(tracer) +
                           "/children");
    children >> run;
  }
  ASSERT_NE(run, 0);
  ASSERT_TRUE(temporaryHere());
  ::usleep(100000);
  ::kill(run, SIGINT);
  ::usleep(100000);
  ::kill(run, SIGTERM);
  int status = 0;
  ::waitpid(tracer, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_TRUE(WEXITSTATUS(status) == 128 + SIGINT || WEXITSTATUS(status) == 128 + SIGTERM)
      << WEXITSTATUS(status);
  EXPECT_FALSE(temporaryHere());
  EXPECT_EQ(readFile("BOARD.LST"), kPreviousListing);
}

// A run killed outright or cut by a power failure leaves its temporary: a
// completed run removes those of processes that no longer run, beside its
// display file, and no other file.
TEST(FileKinds, ACompletedRunRemovesStaleTemporaries) {
  ScratchDir dir;
  std::filesystem::create_directory("LISTS");
  writeFile("BOARD.CFG", board("CONF.DAT", "LISTS/BOARD.LST"));
  writeFile("CONF.DAT", forums());
  pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string stale = "LISTS/.orvanel-" + std::to_string(ended) + "-0.new";
  const std::string running = "LISTS/.orvanel-" + std::to_string(::getpid()) + "-3.new";
  const std::string other = "LISTS/.orvanel-" + std::to_string(ended) + "-0.old";
  const std::string here = ".orvanel-" + std::to_string(ended) + "-1.new";
  for (const std::string& name : {stale, running, other, here}) writeFile(name, "left");
  ProgramResult result = runProgram({"BOARD.CFG"}, dir.path);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_FALSE(pathExists(stale));
  EXPECT_TRUE(pathExists(running));
  EXPECT_TRUE(pathExists(other));
  EXPECT_TRUE(pathExists(here));
}

// Another user of a board folder open to others keeps planting links under
// the work files' names, to files outside it, while runs go on: no run ever
// writes through them. A run either completes or ends with "Path/File access
// error", and the files the links lead to stay as they were.
TEST(FileKinds, LinksPlantedUnderWorkFileNamesLeadNowhere) {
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
