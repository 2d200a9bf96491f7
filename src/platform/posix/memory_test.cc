#include "platform/memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace orvanel::platform {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define ORVANEL_TEST_FOREIGN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANEL_TEST_FOREIGN_HEAP 1
#endif
#endif

#if defined(__GLIBC__) && !defined(ORVANEL_TEST_FOREIGN_HEAP)

// In a process of its own: after prepareHeap, a run's large buffers (the
// text of a large file read whole) are cut from the heap rather than mapped
// on their own, and freeing them leaves the heap as large as it was, so the
// next phase finds their pages made. Exits 0 when so.
[[noreturn]] void allocateAsARunDoes() {
  prepareHeap();
  constexpr std::size_t kLarge = std::size_t{4} << 20;
  void* block = std::malloc(kLarge);
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const auto heapEnd = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  if (block == nullptr || start > heapEnd || heapEnd - start < kLarge) {
    std::fprintf(stderr, "a block of 4 MiB at %#lx, the heap ending at %#lx\n",
                 static_cast<unsigned long>(start), static_cast<unsigned long>(heapEnd));
    std::_Exit(1);
  }
  std::free(block);
  if (reinterpret_cast<std::uintptr_t>(::sbrk(0)) != heapEnd) {
    std::fprintf(stderr, "the heap shrank when the block was freed\n");
    std::_Exit(2);
  }
  std::_Exit(0);
}

TEST(PrepareHeap, LargeBlocksComeFromTheHeapAndStayWithItWhenFreed) {
  // The check is made in a fresh run of this program, whose heap no earlier
  // test has tuned.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(allocateAsARunDoes(), ::testing::ExitedWithCode(0), "");
}

#else

TEST(PrepareHeap, LargeBlocksComeFromTheHeapAndStayWithItWhenFreed) {
  GTEST_SKIP() << "the heap is not the C library's own here";
}

#endif

}  // namespace
}  // namespace orvanel::platform
