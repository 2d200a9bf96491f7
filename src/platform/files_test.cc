#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fault_injection.h"
#include "tests/support/test_support.h"

namespace orvanel::platform {
namespace {

using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

std::string readAll(const File& file) {
  std::string text;
  char buffer[7];
  for (;;) {
    std::size_t got = 0;
    EXPECT_FALSE(readFile(file, buffer, sizeof buffer, got));
    if (got == 0) return text;
    text.append(buffer, got);
  }
}

// A missing directory on the way: POSIX tells no more than that the file is
// missing, Windows that its path is.
bool missing(const SystemError& error) {
  return error.kind == ErrorKind::kNotFound || error.kind == ErrorKind::kPathNotFound;
}

TEST(PlatformFiles, OpenModes) {
  ScratchDir dir;
  File file;
  EXPECT_EQ(openFile("missing", OpenMode::kRead, file).kind, ErrorKind::kNotFound);
  EXPECT_FALSE(isOpen(file));
  EXPECT_TRUE(missing(openFile("nodir/x", OpenMode::kWriteTruncate, file)));
  writeFile("plain", "x");
  EXPECT_EQ(openFile("plain/x", OpenMode::kRead, file).kind, ErrorKind::kPathNotFound);
  EXPECT_EQ(openFile("missing", OpenMode::kWriteExisting, file).kind, ErrorKind::kNotFound);

  // Created when missing, emptied when present.
  ASSERT_FALSE(openFile("out", OpenMode::kWriteTruncate, file));
  EXPECT_FALSE(writeFile(file, "hello world", 11));
  EXPECT_FALSE(syncFile(file));
  EXPECT_FALSE(closeFile(file));
  EXPECT_FALSE(isOpen(file));
  EXPECT_FALSE(closeFile(file));
  ASSERT_FALSE(openFile("out", OpenMode::kWriteTruncate, file));
  EXPECT_FALSE(writeFile(file, "new", 3));
  closeFile(file);
  EXPECT_EQ(readFile("out"), "new");

  // Read and write: never emptied; a missing file is created.
  ASSERT_FALSE(openFile("out", OpenMode::kReadWrite, file));
  EXPECT_EQ(readAll(file), "new");
  closeFile(file);
  // A regular file only: a missing one is not made, a directory refused.
  ASSERT_FALSE(openFile("out", OpenMode::kReadRegular, file));
  EXPECT_EQ(readAll(file), "new");
  closeFile(file);
  EXPECT_EQ(openFile("empty", OpenMode::kReadRegular, file).kind, ErrorKind::kNotFound);
  EXPECT_FALSE(std::filesystem::exists("empty"));
  std::filesystem::create_directory("folder");
  EXPECT_EQ(openFile("folder", OpenMode::kReadRegular, file).kind, ErrorKind::kAccess);
  EXPECT_FALSE(isOpen(file));

  EXPECT_EQ(openFile("out", OpenMode::kCreateNew, file).kind, ErrorKind::kExists);
  ASSERT_FALSE(openFile("fresh", OpenMode::kCreateNew, file));
  closeFile(file);
}

// A file system that gives a few bytes a read (FUSE with direct_io): both
// reads go on until the bytes asked for are there or the file ends.
TEST(PlatformFiles, ShortReadsAreNotTheEnd) {
  ScratchDir dir;
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes.push_back(static_cast<char>('A' + i % 26));
  writeFile("short", bytes);
  File file;
  ASSERT_FALSE(openFile("short", OpenMode::kRead, file));
  limitReads(3);
  char buffer[64];
  std::size_t got = 0;
  EXPECT_FALSE(readFile(file, buffer, sizeof buffer, got));
  EXPECT_EQ(std::string(buffer, got), bytes.substr(0, 64));
  EXPECT_FALSE(readFile(file, buffer, sizeof buffer, got));
  EXPECT_EQ(std::string(buffer, got), bytes.substr(64));
  EXPECT_FALSE(readFile(file, buffer, sizeof buffer, got));
  EXPECT_EQ(got, 0u);
  EXPECT_FALSE(readFileAt(file, 10, buffer, sizeof buffer, got));
  EXPECT_EQ(std::string(buffer, got), bytes.substr(10, 64));
  limitReads(0);
  closeFile(file);
}

TEST(PlatformFiles, ReadsAndWritesAtOffsets) {
  ScratchDir dir;
  File file;
  ASSERT_FALSE(openFile("records", OpenMode::kReadWrite, file));
  EXPECT_FALSE(writeFileAt(file, 4, "EFGH", 4));
  EXPECT_FALSE(writeFileAt(file, 0, "abcd", 4));
  char buffer[16] = {};
  std::size_t got = 0;
  EXPECT_FALSE(readFileAt(file, 2, buffer, 4, got));
  EXPECT_EQ(std::string(buffer, got), "cdEF");
  // Short only at the end of the file.
  EXPECT_FALSE(readFileAt(file, 6, buffer, sizeof buffer, got));
  EXPECT_EQ(std::string(buffer, got), "GH");
  EXPECT_FALSE(readFileAt(file, 20, buffer, sizeof buffer, got));
  EXPECT_EQ(got, 0u);
  FileStatus status;
  EXPECT_FALSE(fileStatus(file, status));
  EXPECT_EQ(status.type, FileType::kRegular);
  EXPECT_EQ(status.size, 8);
  // Written just now, in seconds since 1970 in UTC.
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  EXPECT_LE(std::abs(status.modified - now), 600);
  // The offset writes did not move the position the plain reads use.
  EXPECT_EQ(readAll(file), "abcdEFGH");
  closeFile(file);
}

TEST(PlatformFiles, NamesStatusAndReplacement) {
  ScratchDir dir;
  std::filesystem::create_directory("sub");
  writeFile("sub/b", "B");
  writeFile("sub/a", "old");
  std::vector<std::string> names;
  EXPECT_FALSE(listDirectory("sub/", names));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(listDirectory("", names));
  EXPECT_EQ(names, std::vector<std::string>{"sub"});
  EXPECT_EQ(listDirectory("sub/a", names).kind, ErrorKind::kPathNotFound);
  EXPECT_TRUE(missing(listDirectory("none", names)));

  FileStatus a;
  FileStatus again;
  FileStatus b;
  ASSERT_FALSE(pathStatus("sub/a", true, a));
  ASSERT_FALSE(pathStatus("sub/../sub/a", true, again));
  ASSERT_FALSE(pathStatus("sub/b", true, b));
  EXPECT_TRUE(a.device == again.device && a.identity == again.identity);
  EXPECT_FALSE(a.device == b.device && a.identity == b.identity);
  ASSERT_FALSE(pathStatus("sub", true, a));
  EXPECT_EQ(a.type, FileType::kDirectory);
  EXPECT_EQ(pathStatus("sub/none", true, a).kind, ErrorKind::kNotFound);

  // The new file takes the old one's place; one with no old file is moved.
  EXPECT_FALSE(replaceFile("sub/b", "sub/a"));
  EXPECT_EQ(readFile("sub/a"), "B");
  EXPECT_FALSE(std::filesystem::exists("sub/b"));
  EXPECT_FALSE(replaceFile("sub/a", "sub/c"));
  EXPECT_EQ(readFile("sub/c"), "B");
  EXPECT_FALSE(syncDirectory("sub/"));
  EXPECT_FALSE(syncDirectory(""));

  EXPECT_FALSE(removeFile("sub/c"));
  EXPECT_EQ(removeFile("sub/c").kind, ErrorKind::kNotFound);
  EXPECT_TRUE(removeFile("sub"));
  EXPECT_TRUE(std::filesystem::is_directory("sub"));
}

TEST(PlatformFiles, OneLockPerDirectory) {
  ScratchDir dir;
  File first;
  File second;
  ASSERT_FALSE(lockDirectory("", first));
  EXPECT_EQ(lockDirectory("", second).kind, ErrorKind::kLocked);
  EXPECT_FALSE(isOpen(second));
  closeFile(first);
  ASSERT_FALSE(lockDirectory("", second));
  closeFile(second);
  // Released, the lock leaves nothing behind.
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

}  // namespace
}  // namespace orvanel::platform
