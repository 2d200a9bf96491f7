#include "forums/sort_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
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

// A line as the sort handles it: its first eight bytes folded, and where it
// stands, counted from the lowest line start.
struct SortKey {
  std::uint64_t first;
  std::uint32_t offset;
  std::uint32_t length;
};

// Where a key fits in the room of a view (a 64-bit system's view, a pointer
// and a size of eight bytes each), the keys are made in the room of the
// lines' own views, so that the sort needs room beside the lines for one more
// key a line only: fewer fresh pages to touch. Elsewhere (a 32-bit system's
// view of eight bytes) the keys have room of their own; the order is the same.
constexpr bool kKeysInViewRoom =
    sizeof(SortKey) == sizeof(std::string_view) && alignof(SortKey) <= alignof(std::string_view);
static_assert(std::is_trivially_destructible_v<std::string_view> &&
              std::is_trivially_destructible_v<SortKey>);

struct SortedText {
  std::uintptr_t base;  // the lowest line start
};

// The lines may stand in blocks of their own, so the site is made from a
// number rather than by stepping from a pointer into one of them.
inline std::string_view lineOf(const SortKey& key, SortedText text) {
  return {
      reinterpret_cast<const char*>(text.base + key.offset),  // NOLINT(performance-no-int-to-ptr)
      key.length};
}

// True when the line of a comes before the line of b: by the folded first
// bytes, then by the folded bytes after them, eight at a time; where all are
// equal lineBefore decides (a shorter line, padded with 0, never wrongly
// comes after).
inline bool keyBefore(const SortKey& a, const SortKey& b, SortedText text) {
  if (a.first != b.first) return a.first < b.first;
  const std::string_view x = lineOf(a, text);
  const std::string_view y = lineOf(b, text);
  const std::size_t longer = std::max(x.size(), y.size());
  for (std::size_t from = 8; from < longer; from += 8) {
    const std::uint64_t p = packedFolded(x, from);
    const std::uint64_t q = packedFolded(y, from);
    if (p != q) return p < q;
  }
  return lineBefore(x, y);
}

// The first bytes of the key by which the lines are put in order without a
// comparison; lines equal in them are then compared.
constexpr int kRadixBytes = 5;
constexpr std::uint64_t kRadixMask = ~std::uint64_t{0} << (64 - 8 * kRadixBytes);

// Puts count keys from `from` in order of the first kRadixBytes bytes of
// their first word, using `to` for room, keys equal in them staying as they
// were: a radix sort, a byte at a time from the last, passing over a byte
// that all keys share; the counts of all the bytes are made in one pass.
// Returns where the keys in order stand, `from` or `to`.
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
    // Where each bucket's next key goes.
    std::array<SortKey*, 256> place;
    SortKey* start = to;
    for (std::size_t b = 0; b < 256; ++b) {
      place[b] = start;
      start += bucket[b];
    }
    for (const SortKey* key = from; key != from + count; ++key) {
      *place[(key->first >> shift) & 0xFF]++ = *key;
    }
    std::swap(from, to);
  }
  return from;
}

void sortKeys(SortKey* keys, std::size_t count, SortedText text) {
  const auto spare = std::make_unique_for_overwrite<SortKey[]>(count);
  SortKey* ordered = radixSort(keys, spare.get(), count);
  const auto before = [text](const SortKey& a, const SortKey& b) { return keyBefore(a, b, text); };
  SortKey* const end = ordered + count;
  for (SortKey* run = ordered; run != end;) {
    SortKey* runEnd = run + 1;
    while (runEnd != end && ((runEnd->first ^ run->first) & kRadixMask) == 0) ++runEnd;
    if (runEnd - run > 16) {
      std::sort(run, runEnd, before);
    } else {
      // The few keys of a short run put in place one by one.
      for (SortKey* next = run + 1; next < runEnd; ++next) {
        const SortKey key = *next;
        SortKey* at = next;
        for (; at != run && before(key, at[-1]); --at) *at = at[-1];
        *at = key;
      }
    }
    run = runEnd;
  }
  if (ordered != keys) std::copy(ordered, end, keys);
}

}  // namespace

namespace {

// sortLineViews for lines that lie between low and high in memory (an empty
// line anywhere).
void sortLinesBetween(std::vector<std::string_view>& lines, std::uintptr_t low,
                      std::uintptr_t high) {
  const std::size_t count = lines.size();
  constexpr std::uintptr_t kMostOffset = std::numeric_limits<std::uint32_t>::max();
  if (count > kMostOffset || high - low > kMostOffset) {
    // Lines spread wider than a key can point: sorted by comparison alone.
    std::stable_sort(lines.begin(), lines.end(), lineBefore);
    return;
  }
  const SortedText text{low};
  const auto keyOf = [low](std::string_view line) {
    const auto offset =
        line.empty()
            ? 0
            : static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(line.data()) - low);
    return SortKey{packedFolded(line, 0), offset, static_cast<std::uint32_t>(line.size())};
  };
  if constexpr (kKeysInViewRoom) {
    // Each view replaced by its key where it stands, and each key by its view
    // again once they are in order.
    auto* room = reinterpret_cast<unsigned char*>(lines.data());
    for (std::size_t i = 0; i < count; ++i) {
      // (The view is copied into keyOf before its room is written.)
      ::new (room + i * sizeof(SortKey)) SortKey(keyOf(lines[i]));
    }
    SortKey* const keys = std::launder(reinterpret_cast<SortKey*>(room));
    sortKeys(keys, count, text);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view line = lineOf(keys[i], text);
      ::new (room + i * sizeof(SortKey)) std::string_view(line);
    }
  } else {
    const auto keys = std::make_unique_for_overwrite<SortKey[]>(count);
    for (std::size_t i = 0; i < count; ++i) keys[i] = keyOf(lines[i]);
    sortKeys(keys.get(), count, text);
    for (std::size_t i = 0; i < count; ++i) lines[i] = lineOf(keys[i], text);
  }
}

}  // namespace

void sortLineViews(std::vector<std::string_view>& lines) {
  // The lines' place in memory, from the lowest start of a line that is not
  // empty to the highest end.
  std::uintptr_t low = 0;
  std::uintptr_t high = 0;
  for (std::string_view line : lines) {
    if (line.empty()) continue;
    const auto start = reinterpret_cast<std::uintptr_t>(line.data());
    if (high == 0 || start < low) low = start;
    high = std::max(high, start + line.size());
  }
  sortLinesBetween(lines, low, high);
}

void sortLineViews(std::vector<std::string_view>& lines, std::string_view within) {
  const auto low = reinterpret_cast<std::uintptr_t>(within.data());
  sortLinesBetween(lines, low, low + within.size());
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
