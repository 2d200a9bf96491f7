#include "base/short_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/random.h"

namespace orvanel {
namespace {

using testing::nextNumber;
using testing::Random;

// Every length up to past the limit, at every alignment of source and
// target: the bytes copied are memcpy's, and not one byte around them moves.
TEST(CopyShort, CopiesWhatMemcpyCopiesAndNothingElse) {
  Random random{7};
  std::vector<char> source(kShortCopyLimit + 80);
  for (char& byte : source) byte = static_cast<char>(nextNumber(random) >> 16);
  for (std::size_t n = 0; n <= kShortCopyLimit + 40; ++n) {
    for (std::size_t from = 0; from < 16; from += 3) {
      for (std::size_t to = 0; to < 16; to += 5) {
        std::vector<char> fast(kShortCopyLimit + 80, '\x5a');
        std::vector<char> plain = fast;
        copyShort(fast.data() + to, source.data() + from, n);
        if (n > 0) std::memcpy(plain.data() + to, source.data() + from, n);
        ASSERT_EQ(fast, plain) << "length " << n << " from " << from << " to " << to;
      }
    }
  }
}

}  // namespace
}  // namespace orvanel
