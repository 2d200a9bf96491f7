/*
 * Reads and writes records of one fixed length, numbered from 1, by their offset in the file.
 * Written records gather in pending as one unbroken run and go out together; fillRecordCache loads
 * a block into cache. Reads and counts flush pending first, so they see earlier writes. Failures
 * end the run through failSystem, except in the destructor and move assignment, which stay silent;
 * closeRecordFile reports a failed last write.
 */
#include "common/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "common/terminal.h"

namespace orvanel {

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

// Returns an errno value, or 0. pending is emptied on failure too, so the destructor does not try
// the same bytes again. Record 3 of length 128 starts at (3 - 1) * 128 = 256.
int writePendingQuietly(RecordFile& file) {
  if (file.pending.empty() || file.fd < 0) return 0;
  const char* data = file.pending.data();
  std::size_t size = file.pending.size();
  off_t offset = static_cast<off_t>(file.pendingFirst - 1) * static_cast<off_t>(file.length);
  while (size > 0) {
    ssize_t put = ::pwrite(file.fd, data, size, offset);
    if (put < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      file.pending.clear();
      return error;
    }
    // No progress counts as an error, or the loop would not end.
    if (put == 0) {
      file.pending.clear();
      return EIO;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
    offset += put;
  }
  file.pending.clear();
  return 0;
}

void closeQuietly(RecordFile& file) {
  if (file.fd < 0) return;
  writePendingQuietly(file);
  ::close(file.fd);
  file.fd = -1;
}

}  // namespace

RecordFile::RecordFile(RecordFile&& other) noexcept {
  *this = std::move(other);
}

// Writes out and closes its own file first. other keeps fd -1 and nothing pending, so its
// destructor does nothing.
RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    closeQuietly(*this);
    fd = std::exchange(other.fd, -1);
    path = std::move(other.path);
    address = other.address;
    length = other.length;
    cache = std::move(other.cache);
    cacheFirst = other.cacheFirst;
    cacheCount = std::exchange(other.cacheCount, 0);
    pending = std::move(other.pending);
    other.pending.clear();
    pendingFirst = other.pendingFirst;
  }
  return *this;
}

RecordFile::~RecordFile() {
  closeQuietly(*this);
}

RecordFile openRecordFile(const std::string& path, std::size_t length, RecordAccess access,
                          Address address) {
  RecordFile file;
  file.path = path;
  file.length = length;
  file.address = address;
  if (path.empty()) failSystem(ENOENT, path, address + fileop::kOpen);
  int flags = O_CLOEXEC;
  switch (access) {
    case RecordAccess::kReadOnly:
      flags |= O_RDONLY;
      break;
    case RecordAccess::kReadOnlyCreate:
      flags |= O_RDONLY | O_CREAT;
      break;
    case RecordAccess::kReadWrite:
      flags |= O_RDWR | O_CREAT;
      break;
  }
  do {
    file.fd = ::open(path.c_str(), flags, 0666);
  } while (file.fd < 0 && errno == EINTR && retryAfterSignal());
  if (file.fd < 0) failSystem(errno, path, address + fileop::kOpen);
  struct stat info {};
  // A directory can be opened for reading, so it is refused here; the destructor of file closes
  // the descriptor.
  if (::fstat(file.fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    failSystem(EISDIR, path, address + fileop::kOpen);
  }
  return file;
}

// Rounds down: 300 bytes in records of 128 count as 2.
std::int64_t recordCount(RecordFile& file) {
  flushRecords(file);
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) failSystem(errno, file.path, file.address + fileop::kRead);
  return static_cast<std::int64_t>(info.st_size) / static_cast<std::int64_t>(file.length);
}

// A block holds 512 records of 128 bytes, or one record longer than the block. If 300 bytes are
// read, (300 + 127) / 128 = 3 records are kept, the last 84 bytes NUL. Past the end of the file,
// one record of NULs is kept.
void fillRecordCache(RecordFile& file, std::int64_t k) {
  flushRecords(file);
  std::size_t perBlock = kBlockBytes / file.length;
  if (perBlock == 0) perBlock = 1;
  file.cache.resize(perBlock * file.length);
  off_t offset = static_cast<off_t>(k - 1) * static_cast<off_t>(file.length);
  std::size_t got = 0;
  while (got < file.cache.size()) {
    ssize_t n = ::pread(file.fd, file.cache.data() + got, file.cache.size() - got,
                        offset + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      // The buffer may be partly overwritten, so its old records no longer count.
      file.cacheCount = 0;
      failSystem(errno, file.path, file.address + fileop::kRead);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  file.cacheFirst = k;
  // Only records that were there when read are kept; a later read of a
  // record beyond them asks the file again.
  std::int64_t whole = static_cast<std::int64_t>((got + file.length - 1) / file.length);
  file.cacheCount = whole > 0 ? whole : 1;
  // What the file did not hold of the records kept reads as NUL.
  std::size_t kept = static_cast<std::size_t>(file.cacheCount) * file.length;
  std::memset(file.cache.data() + got, 0, kept - got);
}

// Bypasses the cache. out needs room for count * length bytes; the part beyond the end of the file
// becomes NUL.
void readRecords(RecordFile& file, std::int64_t first, std::int64_t count, char* out) {
  flushRecords(file);
  const std::size_t size = static_cast<std::size_t>(count) * file.length;
  const off_t offset = static_cast<off_t>(first - 1) * static_cast<off_t>(file.length);
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::pread(file.fd, out + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      failSystem(errno, file.path, file.address + fileop::kRead);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  std::memset(out + got, 0, size - got);
}

// Writing a cached record drops the whole cache. pending grows only by the record after its run:
// with first 5 and 3 buffered, 8 is appended, while a repeated 7 flushes first, so writes keep
// their order.
void writeRecord(RecordFile& file, std::int64_t k, const char* data) {
  if (file.cacheCount > 0 && k >= file.cacheFirst && k < file.cacheFirst + file.cacheCount) {
    file.cacheCount = 0;
  }
  std::int64_t buffered = static_cast<std::int64_t>(file.pending.size() / file.length);
  if (!file.pending.empty() && k != file.pendingFirst + buffered) flushRecords(file);
  if (file.pending.empty()) {
    file.pendingFirst = k;
    file.pending.reserve(kBlockBytes + file.length);
  }
  file.pending.insert(file.pending.end(), data, data + file.length);
  if (file.pending.size() >= kBlockBytes) flushRecords(file);
}

void flushRecords(RecordFile& file) {
  int error = writePendingQuietly(file);
  if (error != 0) failSystem(error, file.path, file.address + fileop::kWrite);
}

void closeRecordFile(RecordFile& file) {
  if (file.fd < 0) return;
  // Must come while fd is still set, since a flush without a descriptor writes nothing and reports
  // no error.
  flushRecords(file);
  int fd = std::exchange(file.fd, -1);
  ::close(fd);
}

}  // namespace orvanel
