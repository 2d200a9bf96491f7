// The I/O a run cannot avoid, and nothing else: reads the conference file
// once and writes the display file's own bytes the way the program replaces
// its display file (a new file beside it, written a block at a time, synced,
// renamed over it, and the folder synced). The bytes come from a copy of a
// display file the program wrote, read whole first, as the program reads
// its configuration. Built and linked as the program is, so that starting
// it costs what starting the program costs.
//
//   orvanel-io-floor CONFERENCE-FILE DISPLAY-FILE LISTING-BYTES-FILE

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

[[noreturn]] void fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "orvanel-io-floor: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: orvanel-io-floor CONFERENCE-FILE DISPLAY-FILE LISTING-BYTES-FILE\n");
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
  int in = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) fail("open", input);
  for (;;) {
    ssize_t got = ::read(in, block.get(), kBlock);
    if (got < 0) fail("read", input);
    if (got == 0) break;
  }
  ::close(in);

  std::string temporary = output + ".new";
  int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) fail("create", temporary);
  for (std::size_t at = 0; at < have;) {
    const std::size_t piece = have - at < kBlock ? have - at : kBlock;
    ssize_t put = ::write(out, bytes.get() + at, piece);
    if (put <= 0) fail("write", temporary);
    at += static_cast<std::size_t>(put);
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
  return 0;
}
