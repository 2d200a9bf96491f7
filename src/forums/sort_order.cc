#include "forums/sort_order.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "common/text.h"

namespace orvanel {

namespace {

// Eight bytes folded at once: a byte of 'a' to 'z' is found by two sums of
// its low seven bits that set or leave its high bit, and loses 0x20. The
// result orders the way the bytes do.
inline std::uint64_t foldedWordAt(const char* bytes) {
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  const std::uint64_t low = word & ~kHighs;
  const std::uint64_t fromA = low + 0x1F1F1F1F1F1F1F1FULL;  // high bit set from 'a' on
  const std::uint64_t pastZ = low + 0x0505050505050505ULL;  // high bit set past 'z'
  const std::uint64_t letters = fromA & ~pastZ & ~word & kHighs;
  word -= letters >> 2;
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

// The first eight bytes from `from` on, folded, as one number that orders
// the way the bytes do; bytes past the end count as 0.
std::uint64_t packedFoldedTail(std::string_view text, std::size_t from);

inline std::uint64_t packedFolded(std::string_view text, std::size_t from) {
  if (from + 8 <= text.size()) return foldedWordAt(text.data() + from);
  return packedFoldedTail(text, from);
}

// packedFolded where fewer than eight bytes are left.
std::uint64_t packedFoldedTail(std::string_view text, std::size_t from) {
  if (from >= text.size()) return 0;
  if (text.size() >= 8) {
    // The last eight bytes, the ones before `from` shifted out.
    return foldedWordAt(text.data() + text.size() - 8) << (8 * (from + 8 - text.size()));
  }
  std::uint64_t value = 0;
  for (std::size_t i = from; i < from + 8; ++i) {
    value = value << 8 | (i < text.size() ? static_cast<unsigned char>(upperAscii(text[i])) : 0u);
  }
  return value;
}

}  // namespace

bool lineBefore(std::string_view a, std::string_view b) {
  // Folded, eight bytes at a time while both lines have them, then the rest
  // byte by byte; a shorter line comes before its longer continuations.
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i + 8 <= common; i += 8) {
    const std::uint64_t x = packedFolded(a, i);
    const std::uint64_t y = packedFolded(b, i);
    if (x != y) return x < y;
  }
  for (; i < common; ++i) {
    const auto x = static_cast<unsigned char>(upperAscii(a[i]));
    const auto y = static_cast<unsigned char>(upperAscii(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Equal when folded: the raw bytes decide.
  return a < b;
}

namespace {

struct SortKey {
  std::uint64_t first;   // folded bytes 0 to 7
  std::uint64_t second;  // folded bytes 8 to 15
  std::size_t line;
};

// Folded bytes of the key by which the keys are first put into groups.
constexpr int kGroupBytes = 2;
constexpr std::uint64_t kGroupMask = ~std::uint64_t{0} << (64 - 8 * kGroupBytes);

// Puts the keys in order of their first kGroupBytes folded bytes, keys equal
// in them staying as they were: a radix sort, a byte at a time from the
// last, passing over a byte that all keys share.
void groupKeys(std::vector<SortKey>& keys) {
  const std::size_t count = keys.size();
  std::vector<SortKey> moved(count);
  for (int d = kGroupBytes - 1; d >= 0; --d) {
    const int shift = 56 - 8 * d;
    std::size_t next[256] = {};
    for (const SortKey& key : keys) ++next[(key.first >> shift) & 0xFF];
    if (std::find(next, next + 256, count) != next + 256) continue;
    std::size_t start = 0;
    for (std::size_t& bucket : next) start += std::exchange(bucket, start);
    for (const SortKey& key : keys) moved[next[(key.first >> shift) & 0xFF]++] = key;
    keys.swap(moved);
  }
}

}  // namespace

void sortLineViews(std::vector<std::string_view>& lines) {
  // The first sixteen folded bytes of each line, packed into two numbers,
  // settle most comparisons; where they are equal lineBefore decides (a
  // shorter line, padded with 0, never wrongly comes after). The keys are
  // put into groups by their first bytes first, and each group is sorted by
  // itself: fewer comparisons, whose outcomes are hard to foresee.
  const std::size_t count = lines.size();
  std::vector<SortKey> keys(count);
  for (std::size_t i = 0; i < count; ++i) {
    keys[i] = SortKey{packedFolded(lines[i], 0), packedFolded(lines[i], 8), i};
  }
  groupKeys(keys);
  const auto before = [&](const SortKey& a, const SortKey& b) {
    if (a.first != b.first) return a.first < b.first;
    if (a.second != b.second) return a.second < b.second;
    // The bytes after the sixteenth, eight at a time, then lineBefore for
    // lines that are the same when folded.
    const std::string_view x = lines[a.line];
    const std::string_view y = lines[b.line];
    const std::size_t longer = std::max(x.size(), y.size());
    for (std::size_t from = 16; from < longer; from += 8) {
      const std::uint64_t p = packedFolded(x, from);
      const std::uint64_t q = packedFolded(y, from);
      if (p != q) return p < q;
    }
    return lineBefore(x, y);
  };
  for (auto group = keys.begin(); group != keys.end();) {
    auto end = std::find_if(group + 1, keys.end(), [&](const SortKey& key) {
      return ((key.first ^ group->first) & kGroupMask) != 0;
    });
    std::sort(group, end, before);
    group = end;
  }
  std::vector<std::string_view> sorted;
  sorted.reserve(count);
  for (const SortKey& key : keys) sorted.push_back(lines[key.line]);
  lines.swap(sorted);
}

void sortLines(std::vector<std::string>& lines) {
  std::vector<std::string_view> views(lines.begin(), lines.end());
  sortLineViews(views);
  std::vector<std::string> sorted;
  sorted.reserve(lines.size());
  for (std::string_view line : views) sorted.emplace_back(line);
  lines.swap(sorted);
}

}  // namespace orvanel
