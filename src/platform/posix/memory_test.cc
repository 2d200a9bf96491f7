#include "platform/memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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

constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
#if defined(ORVANEL_UNDER_EMULATOR)
constexpr bool kUnderEmulator = true;
#else
constexpr bool kUnderEmulator = false;
#endif

// True when the mapping that holds [from, from + size) is advised for huge
// pages, as /proc/self/smaps tells ("hg" among its flags).
bool advisedForHugePages(std::uintptr_t from, std::uintptr_t size) {
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    unsigned long start = 0;
    unsigned long end = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2 && line.find(' ') > 8) {
      inside = start <= from && from + size <= end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      std::istringstream flags(line.substr(8));
      std::string flag;
      while (flags >> flag) {
        if (flag == "hg") return true;
      }
      return false;
    }
  }
  return false;
}

// In a process of its own, whose heap nothing else has used: after
// prepareHeap, the buffers of a run, the large one too, are cut from the
// heap one after the other, from just below a 2 MiB boundary into the 2 MiB
// above it, and those 2 MiB are advised for huge pages. Exits 0 when so.
[[noreturn]] void allocateAsARunDoes() {
  prepareHeap();
  // A reader's block, a writer's block with room for a long line, a record
  // cache, and the text of a large file read whole.
  const std::size_t sizes[] = {64 * 1024, 64 * 1024 + 256, 65520, 1 << 20};
  std::uintptr_t first = 0;
  std::uintptr_t last = 0;
  for (std::size_t size : sizes) {
    const auto at = reinterpret_cast<std::uintptr_t>(std::malloc(size));
    if (first == 0) first = at;
    last = at + size;
  }
  const std::uintptr_t boundary = (first + kHuge - 1) & ~(kHuge - 1);
  if (boundary - first > 16 * 1024 || last > boundary + kHuge) {
    std::fprintf(stderr, "buffers from %#lx to %#lx, the boundary at %#lx\n",
                 static_cast<unsigned long>(first), static_cast<unsigned long>(last),
                 static_cast<unsigned long>(boundary));
    std::_Exit(1);
  }
  // qemu's user mode takes the advice and drops it, so under it only where
  // the buffers lie is seen.
  if (!kUnderEmulator && !advisedForHugePages(boundary, kHuge)) {
    std::fprintf(stderr, "%#lx and the 2 MiB after it not advised for huge pages\n",
                 static_cast<unsigned long>(boundary));
    std::_Exit(2);
  }
  std::_Exit(0);
}

TEST(PrepareHeap, TheRunsBuffersLieInTwoMegabytesAdvisedForHugePages) {
  if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) {
    GTEST_SKIP() << "the kernel has no transparent huge pages";
  }
  if (::sysconf(_SC_PAGESIZE) != 4096) {
    GTEST_SKIP() << "pages are not 4 KiB, so the heap is left as it is";
  }
  // The check is made in a fresh run of this program, whose heap no earlier
  // test has used.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(allocateAsARunDoes(), ::testing::ExitedWithCode(0), "");
}

#else

TEST(PrepareHeap, TheRunsBuffersLieInTwoMegabytesAdvisedForHugePages) {
  GTEST_SKIP() << "the heap is not the C library's own here";
}

#endif

}  // namespace
}  // namespace orvanel::platform
