#include "platform/memory.h"

#include <cstdlib>

// (__GLIBC__ comes with the C library's headers.)
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvanel::platform {

// Under a sanitizer the heap is the sanitizer's own.
#if defined(__SANITIZE_ADDRESS__)
#define ORVANEL_FOREIGN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANEL_FOREIGN_HEAP 1
#endif
#endif

#if defined(__GLIBC__) && !defined(ORVANEL_FOREIGN_HEAP)

void prepareHeap() {
  // Memory freed is kept for the next allocation rather than given back and
  // asked for again, each fresh page at the cost of a fault; large blocks
  // come from the heap too, so that they share its room.
  //
  // The heap is not advised for huge pages. Timed side by side on the
  // largest board, the advice made the median run about 5 % faster, but one
  // run in ten or so took over twice the median: the one fault that brings
  // in the 2 MiB page, timed alone, takes some 35 us at the median and 4 ms
  // at the 99th percentile. Without it no run stood far from the median.
  // Asking for the pages to be made up front (MADV_POPULATE_WRITE) gained
  // nothing over plain faults.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

#else

void prepareHeap() {}

#endif

}  // namespace orvanel::platform
