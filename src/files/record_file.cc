#include "files/record_file.h"

#include <cstring>
#include <utility>

#include "files/open_file.h"

namespace orvanel {

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

platform::SystemError writePendingQuietly(RecordFile& file) {
  if (file.pending.empty() || !platform::isOpen(file.file)) return {};
  const std::int64_t offset = (file.pendingFirst - 1) * static_cast<std::int64_t>(file.length);
  platform::SystemError error =
      platform::writeFileAt(file.file, offset, file.pending.data(), file.pending.size());
  file.pending.clear();
  return error;
}

void closeQuietly(RecordFile& file) {
  if (!platform::isOpen(file.file)) return;
  writePendingQuietly(file);
  platform::closeFile(file.file);
}

platform::OpenMode modeFor(RecordAccess access) {
  switch (access) {
    case RecordAccess::kReadOnly:
      return platform::OpenMode::kRead;
    case RecordAccess::kReadOnlyCreate:
      return platform::OpenMode::kReadCreate;
    case RecordAccess::kReadWrite:
      return platform::OpenMode::kReadWrite;
  }
  return platform::OpenMode::kRead;
}

}  // namespace

RecordFile::RecordFile(RecordFile&& other) noexcept {
  *this = std::move(other);
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    closeQuietly(*this);
    file = std::exchange(other.file, platform::File{});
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
  file.file = openFileOrFail(path, modeFor(access), address);
  failOnDirectory(file.file, path, address);
  return file;
}

std::int64_t recordCount(RecordFile& file) {
  flushRecords(file);
  platform::FileStatus status;
  if (platform::SystemError error = platform::fileStatus(file.file, status)) {
    failSystem(error, file.path, file.address + fileop::kRead);
  }
  return status.size / static_cast<std::int64_t>(file.length);
}

void fillRecordCache(RecordFile& file, std::int64_t k) {
  flushRecords(file);
  std::size_t perBlock = kBlockBytes / file.length;
  if (perBlock == 0) perBlock = 1;
  file.cache.resize(perBlock * file.length);
  const std::int64_t offset = (k - 1) * static_cast<std::int64_t>(file.length);
  std::size_t got = 0;
  if (platform::SystemError error =
          platform::readFileAt(file.file, offset, file.cache.data(), file.cache.size(), got)) {
    file.cacheCount = 0;
    failSystem(error, file.path, file.address + fileop::kRead);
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

void readRecords(RecordFile& file, std::int64_t first, std::int64_t count, char* out) {
  flushRecords(file);
  const std::size_t size = static_cast<std::size_t>(count) * file.length;
  const std::int64_t offset = (first - 1) * static_cast<std::int64_t>(file.length);
  std::size_t got = 0;
  if (platform::SystemError error = platform::readFileAt(file.file, offset, out, size, got)) {
    failSystem(error, file.path, file.address + fileop::kRead);
  }
  std::memset(out + got, 0, size - got);
}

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
  if (platform::SystemError error = writePendingQuietly(file)) {
    failSystem(error, file.path, file.address + fileop::kWrite);
  }
}

void closeRecordFile(RecordFile& file) {
  if (!platform::isOpen(file.file)) return;
  flushRecords(file);
  platform::closeFile(file.file);
}

}  // namespace orvanel
