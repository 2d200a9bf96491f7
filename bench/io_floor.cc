// The I/O a run cannot avoid, and nothing else: reads the conference file
// once and writes a display file of the given size the way the program
// replaces its display file (a new file beside it, synced, renamed over it,
// and the folder synced).
//
//   orvanel-io-floor CONFERENCE-FILE DISPLAY-FILE BYTES

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBlock = 64 * 1024;

[[noreturn]] void fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "orvanel-io-floor: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: orvanel-io-floor CONFERENCE-FILE DISPLAY-FILE BYTES\n");
    return 2;
  }
  std::string input = argv[1];
  std::string output = argv[2];
  long long bytes = std::atoll(argv[3]);
  std::vector<char> block(kBlock, ' ');

  int in = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) fail("open", input);
  unsigned sum = 0;
  for (;;) {
    ssize_t got = ::read(in, block.data(), block.size());
    if (got < 0) fail("read", input);
    if (got == 0) break;
    sum += static_cast<unsigned char>(block[static_cast<std::size_t>(got) - 1]);
  }
  ::close(in);

  std::string temporary = output + ".new";
  int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) fail("create", temporary);
  std::memset(block.data(), 'x', block.size());
  block[0] = static_cast<char>(sum);
  while (bytes > 0) {
    std::size_t size =
        bytes < static_cast<long long>(kBlock) ? static_cast<std::size_t>(bytes) : kBlock;
    ssize_t put = ::write(out, block.data(), size);
    if (put <= 0) fail("write", temporary);
    bytes -= put;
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
