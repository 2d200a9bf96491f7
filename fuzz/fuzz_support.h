#pragma once

// Helpers shared by the fuzz targets: a scratch directory of the process's
// own, whole-file reads and writes, and a check that stops the fuzzer with a
// finding.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#define FUZZ_CHECK(condition)                                                             \
  do {                                                                                    \
    if (!(condition)) {                                                                   \
      std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                       \
    }                                                                                     \
  } while (0)

namespace orvanel::fuzz {

inline std::string& scratchPath() {
  static std::string path;
  return path;
}

inline void removeScratch() {
  if (scratchPath().empty()) return;
  std::error_code ignored;
  std::filesystem::current_path("/", ignored);
  std::filesystem::remove_all(scratchPath(), ignored);
}

// Makes a fresh directory and makes it current, once per process; it is
// removed when the process exits normally. The program works in the current
// directory, so paths handed to the fuzzer itself must be absolute.
inline void enterScratchDirectory() {
  if (!scratchPath().empty()) return;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orvanel-fuzz-XXXXXX";
  FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
  FUZZ_CHECK(::chdir(pattern.c_str()) == 0);
  scratchPath() = pattern;
  std::atexit(removeScratch);
}

inline void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  FUZZ_CHECK(fd >= 0);
  while (size > 0) {
    ssize_t put = ::write(fd, data, size);
    FUZZ_CHECK(put > 0);
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  FUZZ_CHECK(::close(fd) == 0);
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  writeBytes(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

inline std::string readBytes(const std::string& path) {
  std::string bytes;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[65536];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

}  // namespace orvanel::fuzz
