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
// buffer's reserved space and then marked as written; once they reach a
// block boundary of the file, the buffer is written up to the last boundary
// it reaches and the rest kept. So every write but the last of a run of
// following bytes ends on a block boundary. Failures end the run with the
// fatal error report at its failure site; a file that is not open takes
// nothing and drops what it is given.
//
// Its state is its own, kept by the calls below (its friends): between
// calls fewer bytes are buffered than reach the next block boundary, so
// that the fast paths of the text and the record writers need compare a
// size with bytesToBoundary alone.
struct BlockFile {
  BlockFile() = default;
  BlockFile(BlockFile&& other) noexcept;
  BlockFile& operator=(BlockFile&& other) noexcept;
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;
  // Writes what is buffered, ignoring failures: a file left behind by a
  // failed run keeps what was written so far.
  ~BlockFile();

  // A block file over an open file (or a closed one), which it owns from now
  // on, its bytes going from the start of the file on, with space for
  // capacity bytes (none is made for 0: reserve makes it when first asked).
  friend BlockFile blockFileOver(platform::File file, const std::string& path, FailureSite site,
                                 BlockWrites writes, std::size_t capacity);

  // Space for size bytes after those buffered, valid until the next call on
  // the file other than reserve itself: asked for again with no greater
  // size, it gives the same space and what lies there.
  friend char* reserve(BlockFile& file, std::size_t size) {
    if (size > file.capacity_ - file.filled_) file.grow(size);
    return file.bytes_.get() + file.filled_;
  }
  // Marks the first size bytes of the reserved space as written.
  friend void markWritten(BlockFile& file, std::size_t size) {
    file.filled_ += size;
    if (file.filled_ >= file.toBoundary_) file.writeToBoundary();
  }
  // Where the next bytes go: the start of the space reserve last gave, for
  // a writer that fills it and then marks it written.
  friend char* bufferEnd(BlockFile& file) { return file.bytes_.get() + file.filled_; }
  // The bytes buffered and not yet written.
  friend std::size_t bufferedBytes(const BlockFile& file) { return file.filled_; }
  // How many more bytes may be marked written before the buffer reaches the
  // next block boundary and is written: at least 1.
  friend std::size_t bytesToBoundary(const BlockFile& file) {
    return file.toBoundary_ - file.filled_;
  }
  // How many bytes reserve gives without making more space.
  friend std::size_t spareBytes(const BlockFile& file) { return file.capacity_ - file.filled_; }
  // True when bytes buffered end exactly where offset in the file is.
  friend bool buffersUpTo(const BlockFile& file, std::uint64_t offset) {
    return file.filled_ > 0 && offset == file.offset_ + file.filled_;
  }
  // Makes offset in the file the place of the next bytes: what is buffered is
  // written first unless offset follows it.
  friend void moveTo(BlockFile& file, std::uint64_t offset);
  // Writes what is buffered.
  friend void flushBlocks(BlockFile& file);
  // Flushes and forces the file's contents to the disk.
  friend void syncBlocks(BlockFile& file);
  // Flushes and closes the file, reporting a failure of either; closing a
  // closed file does nothing.
  friend void closeBlocks(BlockFile& file);

  // The file, as the platform's calls take it (for reads), its path as the
  // run named it and where its failures stand.
  friend const platform::File& fileOf(const BlockFile& file) { return file.file_; }
  friend const std::string& pathOf(const BlockFile& file) { return file.path_; }
  friend FailureSite siteOf(const BlockFile& file) { return file.site_; }
  // Failures from now on are reported at site: a file that stays open from
  // one phase to another fails as the phase that uses it.
  friend void failAt(BlockFile& file, FailureSite site) { file.site_ = site; }

 private:
  // The rare paths of the calls above: more space, and the write up to the
  // last block boundary once the buffer reaches one.
  void grow(std::size_t size);
  void writeToBoundary();
  void placeAt(std::uint64_t offset);
  void writeAndKeepRest(std::size_t size);
  platform::SystemError writeBytes(std::size_t size) const;

  OwnedFile file_;
  std::string path_;
  FailureSite site_;
  BlockWrites writes_ = BlockWrites::kInOrder;
  // filled_ bytes not yet written, in space for capacity_, not cleared first.
  std::unique_ptr<char[]> bytes_;
  std::size_t filled_ = 0;
  std::size_t capacity_ = 0;
  // Where in the file the buffered bytes go, and how many of them reach the
  // next block boundary from there: kFileBlockBytes - offset_ % kFileBlockBytes.
  // Between calls filled_ < toBoundary_.
  std::uint64_t offset_ = 0;
  std::size_t toBoundary_ = kFileBlockBytes;
};

BlockFile blockFileOver(platform::File file, const std::string& path, FailureSite site,
                        BlockWrites writes, std::size_t capacity);
void moveTo(BlockFile& file, std::uint64_t offset);
void flushBlocks(BlockFile& file);
void syncBlocks(BlockFile& file);
void closeBlocks(BlockFile& file);

}  // namespace orvanel
