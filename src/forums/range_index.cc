#include "forums/range_index.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace orvanel {

namespace {

// The whole numbers from 1 to limit that low <= n <= high admits are
// first..last; first > last when there are none (a bound that is not a
// number admits nothing).
struct WholeSpan {
  std::int32_t first = 1;
  std::int32_t last = 0;
};

WholeSpan wholeSpan(double low, double high, std::int32_t limit) {
  WholeSpan span;
  if (!(low <= high)) return span;
  const double top = limit;
  if (!(low <= top) || !(high >= 1)) return span;
  span.first = low <= 1 ? 1 : static_cast<std::int32_t>(std::ceil(low));
  span.last = high >= top ? limit : static_cast<std::int32_t>(std::floor(high));
  return span;
}

}  // namespace

RangeIndex rangeIndex(const RangeTable& ranges, std::int32_t limit) {
  RangeIndex index;
  const std::size_t size = static_cast<std::size_t>(limit) + 2;
  index.entryOf.assign(size, 0);
  // Each entry, in table order, takes the numbers of its span that no
  // earlier entry took. taken holds a bit for each number taken; a span is
  // looked at 64 numbers at a time, so a span whose numbers were all taken
  // costs a word or two, however many entries came before it.
  std::vector<std::uint64_t> taken(size / 64 + 1, 0);
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const WholeSpan span = wholeSpan(ranges[i].lowBound, ranges[i].highBound, limit);
    if (span.first > span.last) continue;
    const auto first = static_cast<std::size_t>(span.first);
    const auto last = static_cast<std::size_t>(span.last);
    const auto entry = static_cast<std::uint16_t>(i + 1);
    for (std::size_t word = first / 64; word <= last / 64; ++word) {
      std::uint64_t bits = ~std::uint64_t{0};
      if (word == first / 64) bits &= ~std::uint64_t{0} << (first % 64);
      if (word == last / 64) bits &= ~std::uint64_t{0} >> (63 - last % 64);
      std::uint64_t free = bits & ~taken[word];
      taken[word] |= bits;
      // The free numbers come in runs, mostly one: each run filled at once.
      while (free != 0) {
        const int from = std::countr_zero(free);
        const int length = std::countr_one(free >> from);
        std::uint16_t* at = index.entryOf.data() + word * 64 + static_cast<std::size_t>(from);
        std::fill(at, at + length, entry);
        free &= length == 64 ? 0 : ~(((std::uint64_t{1} << length) - 1) << from);
      }
    }
  }
  return index;
}

}  // namespace orvanel
