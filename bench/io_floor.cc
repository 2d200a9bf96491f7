// The I/O a run cannot avoid, and nothing else: reads the conference file
// once and writes the display file's own bytes the way the program replaces
// its display file (a new file beside it, written a block at a time, synced,
// renamed over it, and the folder synced). The bytes come from a copy of a
// display file the program wrote, read whole first, as the program reads
// its configuration. Built and linked as the program is, so that starting
// it costs what starting the program costs.
//
//   orvanel-io-floor CONFERENCE-FILE DISPLAY-FILE LISTING-BYTES-FILE
//
// Built as orvanel-contract-floor (ORVANEL_CONTRACT_FLOOR), it also makes
// the work files a run makes, with their sizes, in the order the run makes
// them: TEMP (20 bytes a conference record), TEMPHOLD and TEMPX (33 bytes a
// forum), THOLD (25 bytes a forum). Each is written once and read back once
// through one 64 KiB buffer, and all four are deleted once the display file
// is in place; what they hold does not matter to the cost.
//
//   orvanel-contract-floor CONFERENCE-FILE DISPLAY-FILE LISTING-BYTES-FILE
//                          CONFERENCES FORUMS

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kBlock = 64 * 1024;

#if defined(ORVANEL_CONTRACT_FLOOR)
constexpr const char* kProgram = "orvanel-contract-floor";
constexpr int kArguments = 6;
constexpr const char* kUsage =
    "usage: orvanel-contract-floor CONFERENCE-FILE DISPLAY-FILE LISTING-BYTES-FILE "
    "CONFERENCES FORUMS\n";
#else
constexpr const char* kProgram = "orvanel-io-floor";
constexpr int kArguments = 4;
constexpr const char* kUsage =
    "usage: orvanel-io-floor CONFERENCE-FILE DISPLAY-FILE LISTING-BYTES-FILE\n";
#endif

[[noreturn]] void fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "%s: %s %s: %s\n", kProgram, what, path.c_str(), std::strerror(errno));
  std::exit(1);
}

void writeAll(int fd, const char* bytes, std::size_t size, const std::string& path) {
  for (std::size_t at = 0; at < size;) {
    ssize_t put = ::write(fd, bytes + at, size - at);
    if (put <= 0) fail("write", path);
    at += static_cast<std::size_t>(put);
  }
}

// Reads the file to its end through the block.
void readThrough(const std::string& path, char* block) {
  int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) fail("open", path);
  for (;;) {
    ssize_t got = ::read(in, block, kBlock);
    if (got < 0) fail("read", path);
    if (got == 0) break;
  }
  ::close(in);
}

#if defined(ORVANEL_CONTRACT_FLOOR)

// A work file being written: size bytes in all, a block at a time.
struct WorkFile {
  std::string name;
  std::size_t size = 0;
  std::size_t written = 0;
  int fd = -1;
};

void create(WorkFile& file) {
  file.fd = ::open(file.name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file.fd < 0) fail("create", file.name);
}

// Writes the next block's worth (or what is left), as the block fills.
void writeBlock(WorkFile& file, const char* block) {
  std::size_t piece = file.size - file.written < kBlock ? file.size - file.written : kBlock;
  writeAll(file.fd, block, piece, file.name);
  file.written += piece;
}

void finish(WorkFile& file, const char* block) {
  while (file.written < file.size) writeBlock(file, block);
  if (::close(file.fd) != 0) fail("close", file.name);
}

std::size_t count(const char* text) {
  char* end = nullptr;
  errno = 0;
  unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0') {
    std::fprintf(stderr, "%s: not a count: %s\n", kProgram, text);
    std::exit(2);
  }
  return static_cast<std::size_t>(value);
}

#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc != kArguments) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string input = argv[1];
  const std::string output = argv[2];
  const std::string listing = argv[3];

  // The bytes to write, in one piece.
  int source = ::open(listing.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) fail("open", listing);
  struct stat info {};
  if (::fstat(source, &info) != 0) fail("status", listing);
  const auto size = static_cast<std::size_t>(info.st_size);
  auto bytes = std::make_unique_for_overwrite<char[]>(size);
  std::size_t have = 0;
  while (have < size) {
    ssize_t got = ::read(source, bytes.get() + have, size - have);
    if (got < 0) fail("read", listing);
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  ::close(source);

  std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(kBlock);
#if defined(ORVANEL_CONTRACT_FLOOR)
  std::memset(block.get(), ' ', kBlock);
  const std::size_t conferences = count(argv[4]);
  const std::size_t forums = count(argv[5]);
  WorkFile temp{"TEMP", 20 * conferences};
  WorkFile hold{"TEMPHOLD", 33 * forums};
  WorkFile sorted{"TEMPX", 33 * forums};
  WorkFile table{"THOLD", 25 * forums};
  create(hold);
  create(temp);
  int in = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) fail("open", input);
  for (;;) {
    ssize_t got = ::read(in, block.get(), kBlock);
    if (got < 0) fail("read", input);
    if (got == 0) break;
  }
  ::close(in);
  finish(temp, block.get());
  readThrough(temp.name, block.get());
  finish(hold, block.get());
  readThrough(hold.name, block.get());
  create(sorted);
  finish(sorted, block.get());
  readThrough(sorted.name, block.get());
  create(table);
  finish(table, block.get());
  readThrough(table.name, block.get());
#else
  readThrough(input, block.get());
#endif

  std::string temporary = output + ".new";
  int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) fail("create", temporary);
  for (std::size_t at = 0; at < have;) {
    const std::size_t piece = have - at < kBlock ? have - at : kBlock;
    writeAll(out, bytes.get() + at, piece, temporary);
    at += piece;
  }
  if (::fsync(out) != 0) fail("sync", temporary);
  if (::close(out) != 0) fail("close", temporary);
  if (::rename(temporary.c_str(), output.c_str()) != 0) fail("rename", output);
  // The rename itself is made durable too.
  std::size_t slash = output.find_last_of('/');
  std::string directory = slash == std::string::npos ? "." : output.substr(0, slash + 1);
  int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) fail("open", directory);
  if (::fsync(folder) != 0) fail("sync", directory);
  ::close(folder);
#if defined(ORVANEL_CONTRACT_FLOOR)
  for (const WorkFile* file : {&table, &sorted, &hold, &temp}) {
    if (::unlink(file->name.c_str()) != 0) fail("delete", file->name);
  }
#endif
  return 0;
}
