#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace orvanel
