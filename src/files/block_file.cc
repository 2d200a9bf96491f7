/*
 * Collects a file's bytes in one buffer and sends them out in runs cut at block boundaries. The
 * write up to a boundary and the full flush both go through writeAndKeepRest, which shifts the
 * unsent rest to the front and moves offset_ on by what was sent. offset_ plus filled_ is the
 * place of the next byte, so going anywhere else has to flush first. Write failures go to
 * failSystem, except in move assignment and the destructor, which ignore them.
 */
#include "files/block_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "files/system_failure.h"

namespace orvanel {

// At offset 1000 toBoundary_ becomes 64536; on a boundary it is a whole block, never 0, so an
// empty buffer is always below it.
void BlockFile::placeAt(std::uint64_t offset) {
  offset_ = offset;
  toBoundary_ = kFileBlockBytes - static_cast<std::size_t>(offset % kFileBlockBytes);
}

// Writes the first size bytes buffered where they go in the file.
platform::SystemError BlockFile::writeBytes(std::size_t size) const {
  if (writes_ == BlockWrites::kAtOffsets) {
    return platform::writeFileAt(file_, static_cast<std::int64_t>(offset_), bytes_.get(), size);
  }
  return platform::writeFile(file_, bytes_.get(), size);
}

// Writes the first size bytes buffered and keeps the rest; on a failure the
// buffer is dropped and the run ends.
void BlockFile::writeAndKeepRest(std::size_t size) {
  if (size == 0) return;
  if (!platform::isOpen(file_)) {
    filled_ = 0;
    return;
  }
  platform::SystemError error = writeBytes(size);
  if (error) {
    // Emptied before the report, which leaves by an exception: the destructor would otherwise send
    // the same bytes again.
    filled_ = 0;
    failSystem(error, path_, site_ + fileop::kWrite);
  }
  filled_ -= size;
  // The kept bytes can outnumber those written, so source and destination may overlap.
  if (filled_ > 0) std::memmove(bytes_.get(), bytes_.get() + size, filled_);
  placeAt(offset_ + size);
}

BlockFile::BlockFile(BlockFile&& other) noexcept {
  *this = std::move(other);
}

BlockFile& BlockFile::operator=(BlockFile&& other) noexcept {
  if (this != &other) {
    // Has to come before the members are replaced: these bytes belong to the old file at the old
    // offset.
    if (filled_ > 0 && platform::isOpen(file_)) writeBytes(filled_);
    file_ = std::move(other.file_);
    path_ = std::move(other.path_);
    site_ = other.site_;
    writes_ = other.writes_;
    bytes_ = std::move(other.bytes_);
    filled_ = std::exchange(other.filled_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    offset_ = std::exchange(other.offset_, 0);
    toBoundary_ = std::exchange(other.toBoundary_, kFileBlockBytes);
  }
  return *this;
}

BlockFile::~BlockFile() {
  if (filled_ > 0 && platform::isOpen(file_)) writeBytes(filled_);
}

BlockFile blockFileOver(platform::File file, const std::string& path, FailureSite site,
                        BlockWrites writes, std::size_t capacity) {
  BlockFile blocks;
  blocks.file_ = OwnedFile(file);
  blocks.path_ = path;
  blocks.site_ = site;
  blocks.writes_ = writes;
  if (capacity > 0) blocks.grow(capacity);
  return blocks;
}

void BlockFile::grow(std::size_t size) {
  // Space that doubles, so that a long run of long lines costs few copies.
  const std::size_t capacity = std::max(filled_ + size, 2 * capacity_);
  auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
  // Bytes reserved but not yet marked written are not carried over.
  if (filled_ > 0) std::memcpy(bytes.get(), bytes_.get(), filled_);
  bytes_ = std::move(bytes);
  capacity_ = capacity;
}

void BlockFile::writeToBoundary() {
  // With offset_ 1000 and 70000 bytes buffered, 64536 are written and 5464 kept, now placed at
  // 65536.
  writeAndKeepRest(bytesToLastBoundary(offset_, filled_));
}

void moveTo(BlockFile& file, std::uint64_t offset) {
  if (offset == file.offset_ + file.filled_) return;
  flushBlocks(file);
  file.placeAt(offset);
}

void flushBlocks(BlockFile& file) {
  file.writeAndKeepRest(file.filled_);
}

void syncBlocks(BlockFile& file) {
  flushBlocks(file);
  if (!platform::isOpen(file.file_)) return;
  if (platform::SystemError error = platform::syncFile(file.file_)) {
    failSystem(error, file.path_, file.site_ + fileop::kSync);
  }
}

void closeBlocks(BlockFile& file) {
  if (!platform::isOpen(file.file_)) return;
  flushBlocks(file);
  if (platform::SystemError error = platform::closeFile(file.file_)) {
    failSystem(error, file.path_, file.site_ + fileop::kClose);
  }
}

}  // namespace orvanel
