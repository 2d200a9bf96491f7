#include "files/record_file.h"

#include <cstring>

#include "files/open_file.h"
#include "files/system_failure.h"

namespace orvanel {

namespace {

// Where record k goes in the write buffer: what is buffered is written
// first if k does not follow it.
char* bufferFrom(RecordFile& file, std::int64_t k) {
  file.knownSize = -1;
  BlockFile& blocks = file.blocks;
  moveTo(blocks, static_cast<std::uint64_t>(k - 1) * file.length);
  // Room for the records up to the next block boundary, the last of them
  // reaching past it.
  return reserve(blocks, kFileBlockBytes + file.length - bufferedBytes(blocks));
}

platform::OpenMode modeFor(RecordAccess access) {
  switch (access) {
    case RecordAccess::kReadOnly:
      return platform::OpenMode::kRead;
    case RecordAccess::kReadOnlyRegular:
      return platform::OpenMode::kReadRegular;
    case RecordAccess::kReadWrite:
      return platform::OpenMode::kReadWrite;
  }
  return platform::OpenMode::kRead;
}

}  // namespace

RecordFile openRecordFile(const std::string& path, std::size_t length, RecordAccess access,
                          FailureSite site) {
  return adoptRecordFile(openFileOrFail(path, modeFor(access), site), path, length, site);
}

RecordFile adoptRecordFile(platform::File opened, const std::string& path, std::size_t length,
                           FailureSite site) {
  RecordFile file;
  file.length = length;
  // The write buffer is made with the first record written.
  file.blocks = blockFileOver(opened, path, site, BlockWrites::kAtOffsets, 0);
  file.knownSize = failOnDirectory(fileOf(file.blocks), path, site);
  return file;
}

std::int64_t recordCount(RecordFile& file) {
  flushRecords(file);
  if (file.knownSize >= 0) return file.knownSize / static_cast<std::int64_t>(file.length);
  platform::FileStatus status;
  if (platform::SystemError error = platform::fileStatus(fileOf(file.blocks), status)) {
    failSystem(error, pathOf(file.blocks), siteOf(file.blocks) + fileop::kRead);
  }
  return status.size / static_cast<std::int64_t>(file.length);
}

void fillRecordCache(RecordFile& file, std::int64_t k) {
  flushRecords(file);
  std::size_t perBlock = kFileBlockBytes / file.length;
  if (perBlock == 0) perBlock = 1;
  if (file.cache == nullptr) {
    file.cacheBytes = perBlock * file.length;
    file.cache = std::make_unique_for_overwrite<char[]>(file.cacheBytes);
  }
  const std::int64_t offset = (k - 1) * static_cast<std::int64_t>(file.length);
  // Whole records up to the known end, without asking past it only to be
  // told it is the end; a record cut short there is read as it stands now.
  std::size_t wanted = file.cacheBytes;
  if (file.knownSize > offset) {
    auto whole = static_cast<std::uint64_t>(file.knownSize - offset) / file.length * file.length;
    if (whole > 0 && whole < wanted) wanted = static_cast<std::size_t>(whole);
  }
  std::size_t got = 0;
  if (platform::SystemError error =
          platform::readFileAt(fileOf(file.blocks), offset, file.cache.get(), wanted, got)) {
    file.cacheCount = 0;
    failSystem(error, pathOf(file.blocks), siteOf(file.blocks) + fileop::kRead);
  }
  file.cacheFirst = k;
  // Only records that were there when read are kept; a later read of a
  // record beyond them asks the file again.
  std::int64_t whole = static_cast<std::int64_t>((got + file.length - 1) / file.length);
  file.cacheCount = whole > 0 ? whole : 1;
  // What the file did not hold of the records kept reads as NUL.
  std::size_t kept = static_cast<std::size_t>(file.cacheCount) * file.length;
  std::memset(file.cache.get() + got, 0, kept - got);
}

void readRecords(RecordFile& file, std::int64_t first, std::int64_t count, char* out) {
  flushRecords(file);
  const std::size_t size = static_cast<std::size_t>(count) * file.length;
  const std::int64_t offset = (first - 1) * static_cast<std::int64_t>(file.length);
  std::size_t got = 0;
  if (platform::SystemError error =
          platform::readFileAt(fileOf(file.blocks), offset, out, size, got)) {
    failSystem(error, pathOf(file.blocks), siteOf(file.blocks) + fileop::kRead);
  }
  std::memset(out + got, 0, size - got);
}

const char* mapRecords(RecordFile& file, std::int64_t count, MappedBytes& bytes) {
  const auto size = static_cast<std::size_t>(count) * file.length;
  if (count <= 0 || file.knownSize < static_cast<std::int64_t>(size) || size < kFileBlockBytes ||
      platform::mapFile(fileOf(file.blocks), size, bytes.mapped)) {
    return nullptr;
  }
  bytes.path = pathOf(file.blocks);
  bytes.site = siteOf(file.blocks);
  return bytes.mapped.data;
}

void writeAnyRecord(RecordFile& file, std::int64_t k, const char* data) {
  if (file.cacheCount > 0 && k >= file.cacheFirst && k < file.cacheFirst + file.cacheCount) {
    file.cacheCount = 0;
  }
  std::memcpy(bufferFrom(file, k), data, file.length);
  recordsFilled(file, 1);
}

char* recordRoom(RecordFile& file, std::int64_t k, std::int64_t& count) {
  char* room = bufferFrom(file, k);
  // The last of them fills the buffer to its block boundary or past it, as a
  // record written with writeRecord would.
  const BlockFile& blocks = file.blocks;
  count = static_cast<std::int64_t>((bytesToBoundary(blocks) + file.length - 1) / file.length);
  // Cached records among them would no longer be what the file holds.
  if (file.cacheCount > 0 && k < file.cacheFirst + file.cacheCount && file.cacheFirst < k + count) {
    file.cacheCount = 0;
  }
  return room;
}

void flushRecords(RecordFile& file) {
  flushBlocks(file.blocks);
}

void closeRecordFile(RecordFile& file) {
  closeBlocks(file.blocks);
}

}  // namespace orvanel
