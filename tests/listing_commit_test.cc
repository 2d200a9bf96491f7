// Whole runs at the listing's last step, where the new listing takes the
// old one's place: written over it in place (another user's group, a second
// hard link) on a disk too full for it, and the clean-up of temporaries
// beside it.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/exec_program.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

constexpr uid_t kRunner = 4321;
constexpr std::int64_t kPage = 4096;

// A board of 300 forums, whose listing takes several pages of a disk.
void writeBoard(const std::string& output) {
  writeFile("BOARD.CFG", configLines({"Commit Board", "Second line", "Third line", "INPUT=CONF.DAT",
                                      "OUTPUT=" + output, "SORT=A", "NUMCOL=LEFT",
                                      "NDESC=HOB:Hobby Net", "NETCONF=HOB:1:9999:P"}));
  std::vector<std::string> names;
  for (int i = 1; i <= 300; ++i) names.push_back("Forum" + std::to_string(i));
  writeFile("CONF.DAT", conferenceFile(names));
}

// The listing of that board, as a plain run writes it.
std::string plainListing() {
  ScratchDir dir;
  writeBoard("BOARD.LST");
  EXPECT_EQ(runProgram({"BOARD.CFG"}, dir.path).exitCode, 0);
  return readFile("BOARD.LST");
}

struct stat statusOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

std::vector<std::string> temporariesIn(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(".orvanel-", 0) == 0) found.push_back(name);
  }
  return found;
}

// With noReservation, strace makes the file system's reservation of room
// unsupported, as on a file system without it.
int runWithReservation(uid_t uid, const std::string& directory, std::string& output,
                       bool noReservation) {
  if (!noReservation) return runAs(uid, directory, output);
  return runAs(uid, directory, output,
               {"strace", "-qq", "-o", "/dev/null", "-e", "trace=fallocate", "-e",
                "inject=fallocate:error=EOPNOTSUPP"});
}

// Fills the file system of folder until exactly pages pages are left.
void leaveFree(const std::string& folder, std::int64_t pages) {
  const std::string filler = folder + "/FILLER";
  int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  static const char kBlock[kPage] = {};
  std::int64_t size = 0;
  for (ssize_t put; (put = ::write(fd, kBlock, sizeof kBlock)) > 0;) size += put;
  ASSERT_EQ(errno, ENOSPC);
  ASSERT_GE(size, pages * kPage);
  ASSERT_EQ(::ftruncate(fd, size / kPage * kPage - pages * kPage), 0);
  ::close(fd);
}

// A run that may not give the listing its group writes the new listing over
// it in place. On a disk with room for the finished temporary but not for
// the listing's growth, the room is found missing before a byte of the old
// listing changes: it stays whole, and the run reports a full disk. So too
// where the file system reserves no room and zero bytes take it instead.
TEST(ListingCommit, InPlaceOnAFullDiskKeepsTheOldListing) {
  if (::geteuid() != 0) GTEST_SKIP() << "a tmpfs mount and a run as another user need root";
  const std::string plain = plainListing();
  const std::int64_t listingPages = (static_cast<std::int64_t>(plain.size()) + kPage - 1) / kPage;
  ASSERT_GE(listingPages, 2);
  const std::string previous = "previous listing\r\n";
  const bool strace = std::system("command -v strace >/dev/null 2>&1") == 0;
  struct Case {
    const char* name;
    std::int64_t freePages;  // left once the old listing is on the disk
    bool noReservation;
    int exitCode;
    bool rewritten;
  };
  const Case cases[] = {
      {"room for the temporary alone", listingPages, false, 255, false},
      {"room for the temporary and the listing", 2 * listingPages, false, 0, true},
      {"room for the temporary alone, none reserved", listingPages, true, 255, false},
      {"room for both, none reserved", 2 * listingPages, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.noReservation && !strace) {
      std::printf("no strace: %s not tried\n", c.name);
      continue;
    }
    ScratchDir dir;
    const std::string disk = dir.path + "/disk";
    ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m,mode=1777") != 0) {
      GTEST_SKIP() << "no tmpfs mount here";
    }
    const std::string listing = disk + "/BOARD.LST";
    writeBoard(listing);
    writeFile(listing, previous);
    ASSERT_EQ(::chown(dir.path.c_str(), kRunner, kRunner), 0);
    ASSERT_EQ(::chown(listing.c_str(), kRunner, 0), 0);
    ASSERT_EQ(::chmod(listing.c_str(), 0644), 0);
    leaveFree(disk, c.freePages);
    const struct stat before = statusOf(listing);
    std::string output;
    const int exitCode = runWithReservation(kRunner, dir.path, output, c.noReservation);
    const std::string after = readFile(listing);
    const struct stat status = statusOf(listing);
    const std::vector<std::string> left = temporariesIn(disk);
    ::umount2(disk.c_str(), MNT_DETACH);
    EXPECT_EQ(exitCode, c.exitCode) << output;
    // Compared whole, named briefly: a listing is too long to show.
    EXPECT_TRUE(after == (c.rewritten ? plain : previous))
        << (c.rewritten ? "not the new listing" : "not the old listing") << ", " << after.size()
        << " bytes";
    EXPECT_EQ(status.st_ino, before.st_ino);
    EXPECT_EQ(status.st_gid, 0u);
    EXPECT_TRUE(left.empty()) << left.front();
    if (!c.rewritten) {
      EXPECT_NE(output.find("Disk full in module MIRVALEK at address 0006:"), std::string::npos)
          << output;
      EXPECT_NE(output.find(": No space left on device (Disk full at 0006:"), std::string::npos)
          << output;
      EXPECT_EQ(output.find("Thank You"), std::string::npos) << output;
    }
  }
}

// A listing with a second hard link (a second node's folder) is written
// over in place, so that both names show the new listing; an old listing
// longer than the new one loses its tail.
TEST(ListingCommit, AHardLinkedListingIsWrittenInPlace) {
  const std::string plain = plainListing();
  ScratchDir dir;
  writeBoard("BOARD.LST");
  std::string longer;
  while (longer.size() < 3 * plain.size()) longer += "a longer listing of yesterday\r\n";
  writeFile("BOARD.LST", longer);
  ASSERT_EQ(::link("BOARD.LST", "NODE2.LST"), 0);
  const struct stat before = statusOf("BOARD.LST");
  ProgramResult result = runProgram({"BOARD.CFG"}, dir.path);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  for (const char* name : {"BOARD.LST", "NODE2.LST"}) {
    const std::string listing = readFile(name);
    EXPECT_TRUE(listing == plain) << name << " is not the new listing, " << listing.size()
                                  << " bytes of " << plain.size();
  }
  EXPECT_EQ(statusOf("BOARD.LST").st_ino, before.st_ino);
  EXPECT_EQ(statusOf("NODE2.LST").st_nlink, 2u);
  EXPECT_TRUE(temporariesIn(".").empty());
}

// The temporary of a run of another user that still runs is no stale one,
// though this run may not signal that process: it stays.
TEST(ListingCommit, AnotherUsersRunningTemporaryStays) {
  const std::string plain = plainListing();
  ScratchDir dir;
  writeBoard("BOARD.LST");
  pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  // As root the run becomes another user, beside this test's process; else
  // the first process of the system, root's, is the other user's.
  const bool root = ::geteuid() == 0;
  const pid_t running = root ? ::getpid() : 1;
  const std::string live = ".orvanel-" + std::to_string(running) + "-0.new";
  const std::string stale = ".orvanel-" + std::to_string(ended) + "-0.new";
  writeFile(live, "left");
  writeFile(stale, "left");
  std::string output;
  int exitCode;
  if (root) {
    ASSERT_EQ(::chown(dir.path.c_str(), kRunner, kRunner), 0);
    exitCode = runAs(kRunner, dir.path, output);
  } else {
    ProgramResult result = runProgram({"BOARD.CFG"}, dir.path);
    exitCode = result.exitCode;
    output = result.output;
  }
  EXPECT_EQ(exitCode, 0) << output;
  EXPECT_TRUE(readFile("BOARD.LST") == plain);
  EXPECT_TRUE(pathExists(live));
  EXPECT_FALSE(pathExists(stale));
}

}  // namespace
}  // namespace orvanel::testing
