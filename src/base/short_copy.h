#pragma once

#include <cstddef>
#include <cstring>

namespace orvanel {

// Lines up to this long are copied by copyShort itself; longer ones by the
// library.
constexpr std::size_t kShortCopyLimit = 256;

// Copies n bytes from `from` to `to`, which do not overlap, as std::memcpy
// does. Short copies are made of fixed-size pieces, the last one ending at
// the last byte (pieces may cover a byte twice): no call and no branch on
// the exact length, which is what the library's copy spends most of its time
// on for the short lines of the work files and the listing.
inline void copyShort(char* to, const char* from, std::size_t n) {
  if (n >= 32) {
    if (n > kShortCopyLimit) {
      std::memcpy(to, from, n);
      return;
    }
    for (std::size_t i = 0; i + 32 < n; i += 32) std::memcpy(to + i, from + i, 32);
    std::memcpy(to + n - 32, from + n - 32, 32);
  } else if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

}  // namespace orvanel
