#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/run_end.h"
#include "files/owned_file.h"

namespace orvanel {

// Files are read and written in blocks of this size. A write starts and ends
// on a multiple of it in the file where it can: the file system then keeps
// the file in large pieces, which are quicker to write, to sync and to
// delete than the small ones that writes across the boundaries leave.
constexpr std::size_t kFileBlockBytes = 64 * 1024;

// Of size bytes to be written from offset in the file on, the ones up to the
// last block boundary they reach; 0 when they reach none.
inline std::size_t bytesToLastBoundary(std::uint64_t offset, std::size_t size) {
  const std::uint64_t boundary = (offset + size) / kFileBlockBytes * kFileBlockBytes;
  return boundary > offset ? static_cast<std::size_t>(boundary - offset) : 0;
}

// How a block file's bytes reach the file.
enum class BlockWrites {
  kInOrder,    // at the file's current position: a device or a FIFO takes
               // them as they come
  kAtOffsets,  // at their own offset, for a file also read by record
};

// A file written in order through one buffer: bytes are laid out in the
// buffer's room and then counted as filled; once they reach a block
// boundary of the file, the buffer is written up to the last boundary it
// reaches and the rest kept. So every write but the last of a run of
// following bytes ends on a block boundary. Failures end the run with the
// fatal error report at site; a file that is not open takes nothing and
// drops what it is given.
struct BlockFile {
  OwnedFile file;
  std::string path;
  FailureSite site;
  BlockWrites writes = BlockWrites::kInOrder;
  // filled bytes not yet written, in room for capacity, not cleared first.
  std::unique_ptr<char[]> bytes;
  std::size_t filled = 0;
  std::size_t capacity = 0;
  // Where in the file the buffered bytes go, and how many of them reach the
  // next block boundary from there: kFileBlockBytes - offset % kFileBlockBytes.
  // Between calls filled < toBoundary, so that the fast paths of the text
  // and the record writers need compare filled with toBoundary alone.
  std::uint64_t offset = 0;
  std::size_t toBoundary = kFileBlockBytes;

  BlockFile() = default;
  BlockFile(BlockFile&& other) noexcept;
  BlockFile& operator=(BlockFile&& other) noexcept;
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;
  // Writes what is buffered, ignoring failures: a file left behind by a
  // failed run keeps what was written so far.
  ~BlockFile();
};

// A block file over an open file (or a closed one), which it owns from now
// on, its bytes going from the start of the file on, with room for capacity
// bytes (none is made for 0: room makes it when first asked).
BlockFile blockFileOver(platform::File file, const std::string& path, FailureSite site,
                        BlockWrites writes, std::size_t capacity);

// The rare paths of the calls below: more room, and the write up to the
// last block boundary once the buffer reaches one.
void growRoom(BlockFile& file, std::size_t size);
void writeToBoundary(BlockFile& file);

// Room for size bytes after those buffered, valid until the next call on the
// file other than room itself: asked for again with no greater size, it gives
// the same room and what lies there.
inline char* room(BlockFile& file, std::size_t size) {
  if (size > file.capacity - file.filled) growRoom(file, size);
  return file.bytes.get() + file.filled;
}
// Counts the first size bytes of the room as written.
inline void filled(BlockFile& file, std::size_t size) {
  file.filled += size;
  if (file.filled >= file.toBoundary) writeToBoundary(file);
}
// Makes offset in the file the place of the next bytes: what is buffered is
// written first unless offset follows it.
void moveTo(BlockFile& file, std::uint64_t offset);
// Writes what is buffered.
void flushBlocks(BlockFile& file);
// Flushes and forces the file's contents to the disk.
void syncBlocks(BlockFile& file);
// Flushes and closes the file, reporting a failure of either; closing a
// closed file does nothing.
void closeBlocks(BlockFile& file);

}  // namespace orvanel
