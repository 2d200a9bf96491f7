#include "platform/memory.h"

#include <cstdint>
#include <cstdlib>

// (__GLIBC__ comes with the C library's headers.)
#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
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
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);

  // The heap then grows into 2 MiB that start on a boundary of their own and
  // are advised for a huge page: the buffers of a whole run cost one fault
  // and one clearing of memory instead of one of each for every 4 KiB. The
  // room below the boundary is taken by a block that is never touched nor
  // freed, so it costs address space only; nothing above the boundary is
  // touched before the advice, or the range would keep its small pages.
  // A huge page is 2 MiB where pages are 4 KiB; with larger pages (some ARM
  // systems') it is far more than a run's buffers, and the heap stays as it is.
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  constexpr std::uintptr_t kSlack = 8192;
  if (::sysconf(_SC_PAGESIZE) != 4096) return;
  static void* volatile filler;
  // The heap's free room at its top, which new blocks are cut from: from the
  // start of the top block to the end of the heap.
  const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  const std::uintptr_t room = end - mallinfo2().keepcost;
  std::uintptr_t boundary = (room + kHuge - 1) & ~(kHuge - 1);
  if (boundary - room < 2 * kSlack) boundary += kHuge;
  // A block header takes a size's bytes of the block's size (4 on a 32-bit
  // system, 8 on a 64-bit one).
  filler = std::malloc(boundary - kSlack - room - sizeof(std::size_t));
  // A block reaching past the end of the range makes the heap cover all of
  // it; freed, its room is the heap's again.
  constexpr std::size_t kAcross = kHuge + 2 * kSlack;
  void* across = std::malloc(kAcross);
  if (filler == nullptr || across == nullptr) {
    std::free(across);
    return;
  }
  const auto start = reinterpret_cast<std::uintptr_t>(across);
  if (start < boundary && start + kAcross >= boundary + kHuge + kSlack / 2) {
    ::madvise(static_cast<char*>(across) + (boundary - start), kHuge, MADV_HUGEPAGE);
  }
  std::free(across);
}

#else

void prepareHeap() {}

#endif

}  // namespace orvanel::platform
