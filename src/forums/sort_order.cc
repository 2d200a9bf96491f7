#include "forums/sort_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "base/text.h"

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

// Sixteen bytes, so that the keys of a large file and their spare room stay
// small: fewer fresh pages to touch.
struct SortKey {
  std::uint64_t first;   // folded bytes 0 to 7
  std::uint32_t second;  // folded bytes 8 to 11
  std::uint32_t line;
};
static_assert(sizeof(SortKey) == 16);

// Where a key's line has been put in place.
constexpr std::uint32_t kPlaced = ~std::uint32_t{0};

// The first bytes of the key by which the lines are put in order without a
// comparison; lines equal in them are then compared.
constexpr int kRadixBytes = 5;
constexpr std::uint64_t kRadixMask = ~std::uint64_t{0} << (64 - 8 * kRadixBytes);

// Puts count keys from `from` in order of the first kRadixBytes bytes of
// their first word, using `to` for room, keys equal in them staying as they
// were: a radix sort, a byte at a time from the last, passing over a byte
// that all keys share; the counts of all the bytes are made in one pass.
// Returns where the keys in order stand, `from` or `to`. No comparison is
// made, so there is no outcome to foresee.
SortKey* radixSort(SortKey* from, SortKey* to, std::size_t count) {
  std::array<std::array<std::size_t, 256>, kRadixBytes> next{};
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t word = from[i].first;
    for (int d = 0; d < kRadixBytes; ++d) ++next[d][(word >> (56 - 8 * d)) & 0xFF];
  }
  for (int d = kRadixBytes - 1; d >= 0; --d) {
    const int shift = 56 - 8 * d;
    std::array<std::size_t, 256>& bucket = next[d];
    if (count == 0 || bucket[(from[0].first >> shift) & 0xFF] == count) continue;
    std::size_t start = 0;
    for (std::size_t& at : bucket) start += std::exchange(at, start);
    for (std::size_t i = 0; i < count; ++i) to[bucket[(from[i].first >> shift) & 0xFF]++] = from[i];
    std::swap(from, to);
  }
  return from;
}

}  // namespace

void sortLineViews(std::vector<std::string_view>& lines) {
  const std::size_t count = lines.size();
  if (count >= kPlaced) {
    std::stable_sort(lines.begin(), lines.end(), lineBefore);
    return;
  }
  // The first twelve folded bytes of each line, packed into two numbers:
  // the lines are put in order of the first bytes of these without a
  // comparison, and the few lines equal in them are then sorted by the two
  // numbers and the bytes after them, eight at a time; where all are equal
  // lineBefore decides (a shorter line, padded with 0, never wrongly comes
  // after).
  const auto keys = std::make_unique_for_overwrite<SortKey[]>(count);
  const auto spare = std::make_unique_for_overwrite<SortKey[]>(count);
  for (std::size_t i = 0; i < count; ++i) {
    keys[i] = SortKey{packedFolded(lines[i], 0),
                      static_cast<std::uint32_t>(packedFolded(lines[i], 8) >> 32),
                      static_cast<std::uint32_t>(i)};
  }
  SortKey* const ordered = radixSort(keys.get(), spare.get(), count);
  const auto before = [&](const SortKey& a, const SortKey& b) {
    if (a.first != b.first) return a.first < b.first;
    if (a.second != b.second) return a.second < b.second;
    const std::string_view x = lines[a.line];
    const std::string_view y = lines[b.line];
    const std::size_t longer = std::max(x.size(), y.size());
    for (std::size_t from = 12; from < longer; from += 8) {
      const std::uint64_t p = packedFolded(x, from);
      const std::uint64_t q = packedFolded(y, from);
      if (p != q) return p < q;
    }
    return lineBefore(x, y);
  };
  SortKey* const end = ordered + count;
  for (SortKey* run = ordered; run != end;) {
    SortKey* runEnd = run + 1;
    while (runEnd != end && ((runEnd->first ^ run->first) & kRadixMask) == 0) ++runEnd;
    if (runEnd - run > 1) std::sort(run, runEnd, before);
    run = runEnd;
  }
  // The views put in their new places where they stand, one cycle of the
  // order at a time, rather than copied to a second vector.
  for (std::size_t start = 0; start < count; ++start) {
    if (ordered[start].line == kPlaced) continue;
    const std::string_view held = lines[start];
    std::size_t at = start;
    for (;;) {
      const std::size_t from = ordered[at].line;
      ordered[at].line = kPlaced;
      if (from == start) {
        lines[at] = held;
        break;
      }
      lines[at] = lines[from];
      at = from;
    }
  }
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
