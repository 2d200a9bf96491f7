#include "files/block_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "files/system_failure.h"

namespace orvanel {

namespace {

void placeAt(BlockFile& file, std::uint64_t offset) {
  file.offset = offset;
  file.toBoundary = kFileBlockBytes - static_cast<std::size_t>(offset % kFileBlockBytes);
}

// Writes the first size bytes buffered where they go in the file.
platform::SystemError writeBytes(const BlockFile& file, std::size_t size) {
  if (file.writes == BlockWrites::kAtOffsets) {
    return platform::writeFileAt(file.file, static_cast<std::int64_t>(file.offset),
                                 file.bytes.get(), size);
  }
  return platform::writeFile(file.file, file.bytes.get(), size);
}

// Writes the first size bytes buffered and keeps the rest; on a failure the
// buffer is dropped and the run ends.
void writeAndKeepRest(BlockFile& file, std::size_t size) {
  if (size == 0) return;
  if (!platform::isOpen(file.file)) {
    file.filled = 0;
    return;
  }
  platform::SystemError error = writeBytes(file, size);
  if (error) {
    file.filled = 0;
    failSystem(error, file.path, file.site + fileop::kWrite);
  }
  file.filled -= size;
  if (file.filled > 0) std::memmove(file.bytes.get(), file.bytes.get() + size, file.filled);
  placeAt(file, file.offset + size);
}

}  // namespace

BlockFile::BlockFile(BlockFile&& other) noexcept {
  *this = std::move(other);
}

BlockFile& BlockFile::operator=(BlockFile&& other) noexcept {
  if (this != &other) {
    if (filled > 0 && platform::isOpen(file)) writeBytes(*this, filled);
    file = std::move(other.file);
    path = std::move(other.path);
    site = other.site;
    writes = other.writes;
    bytes = std::move(other.bytes);
    filled = std::exchange(other.filled, 0);
    capacity = std::exchange(other.capacity, 0);
    offset = std::exchange(other.offset, 0);
    toBoundary = std::exchange(other.toBoundary, kFileBlockBytes);
  }
  return *this;
}

BlockFile::~BlockFile() {
  if (filled > 0 && platform::isOpen(file)) writeBytes(*this, filled);
}

BlockFile blockFileOver(platform::File file, const std::string& path, FailureSite site,
                        BlockWrites writes, std::size_t capacity) {
  BlockFile blocks;
  blocks.file = OwnedFile(file);
  blocks.path = path;
  blocks.site = site;
  blocks.writes = writes;
  if (capacity > 0) growRoom(blocks, capacity);
  return blocks;
}

void growRoom(BlockFile& file, std::size_t size) {
  // Room that doubles, so that a long run of long lines costs few copies.
  const std::size_t capacity = std::max(file.filled + size, 2 * file.capacity);
  auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
  if (file.filled > 0) std::memcpy(bytes.get(), file.bytes.get(), file.filled);
  file.bytes = std::move(bytes);
  file.capacity = capacity;
}

void writeToBoundary(BlockFile& file) {
  writeAndKeepRest(file, bytesToLastBoundary(file.offset, file.filled));
}

void moveTo(BlockFile& file, std::uint64_t offset) {
  if (offset == file.offset + file.filled) return;
  flushBlocks(file);
  placeAt(file, offset);
}

void flushBlocks(BlockFile& file) {
  writeAndKeepRest(file, file.filled);
}

void syncBlocks(BlockFile& file) {
  flushBlocks(file);
  if (!platform::isOpen(file.file)) return;
  if (platform::SystemError error = platform::syncFile(file.file)) {
    failSystem(error, file.path, file.site + fileop::kSync);
  }
}

void closeBlocks(BlockFile& file) {
  if (!platform::isOpen(file.file)) return;
  flushBlocks(file);
  if (platform::SystemError error = platform::closeFile(file.file)) {
    failSystem(error, file.path, file.site + fileop::kClose);
  }
}

}  // namespace orvanel
