#include "forums/range_index.h"

#include <cmath>
#include <numeric>
#include <utility>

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
  // earlier entry took. next[n] leads to the first number from n on not yet
  // taken (limit + 1 when there is none), so every number is taken once and
  // passed over only a few times.
  std::vector<std::int32_t> next(size);
  std::iota(next.begin(), next.end(), 0);
  auto firstFree = [&next](std::int32_t n) {
    std::int32_t root = n;
    while (next[static_cast<std::size_t>(root)] != root) {
      root = next[static_cast<std::size_t>(root)];
    }
    while (next[static_cast<std::size_t>(n)] != root) {
      n = std::exchange(next[static_cast<std::size_t>(n)], root);
    }
    return root;
  };
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const WholeSpan span = wholeSpan(ranges[i].lowBound, ranges[i].highBound, limit);
    if (span.first > span.last) continue;
    for (std::int32_t n = firstFree(span.first); n <= span.last; n = firstFree(n + 1)) {
      index.entryOf[static_cast<std::size_t>(n)] = static_cast<std::uint16_t>(i + 1);
      next[static_cast<std::size_t>(n)] = n + 1;
    }
  }
  return index;
}

}  // namespace orvanel
