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
#include <vector>

#include "base/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A line as the sort handles it: its first sixteen bytes folded, as two
// numbers that order the way the bytes do, and where it stands, counted from
// the lowest line start.
struct SortKey {
  std::uint64_t high;
  std::uint64_t low;
  std::uint32_t offset;
  std::uint32_t length;
};
static_assert(std::is_trivially_copyable_v<SortKey>);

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

#if defined(__SSE2__)

// Sixteen bytes from line on, folded, in the order of the line: the bytes
// of 'a' to 'z', moved to the lowest 26 signed values, lose 0x20.
inline __m128i foldedSixteen(const char* line) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line));
  const __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - 'a')));
  const __m128i letters = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(0x80 + 26)));
  return _mm_sub_epi8(bytes, _mm_and_si128(letters, _mm_set1_epi8(0x20)));
}

// For folded bytes p and q that differ, `same` the mask of the places where
// they are equal: true when p's first byte that differs is the lower.
inline bool differingBefore(__m128i p, __m128i q, unsigned same) {
  alignas(16) unsigned char first[16];
  alignas(16) unsigned char second[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(first), p);
  _mm_store_si128(reinterpret_cast<__m128i*>(second), q);
  const int at = std::countr_zero(~same);
  return first[at] < second[at];
}

#endif

// The key of a line, its sixteen bytes folded at once where it has them.
inline SortKey keyOf(std::string_view line, std::uint32_t offset) {
  SortKey key{0, 0, offset, static_cast<std::uint32_t>(line.size())};
  if (line.size() < 16) {
    key.high = packedFolded(line, 0);
    key.low = packedFolded(line, 8);
    return key;
  }
#if defined(__SSE2__)
  std::uint64_t words[2];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(words), foldedSixteen(line.data()));
  key.high = __builtin_bswap64(words[0]);
  key.low = __builtin_bswap64(words[1]);
#else
  key.high = foldedWordAt(line.data());
  key.low = foldedWordAt(line.data() + 8);
#endif
  return key;
}

// lineBefore for lines whose first sixteen bytes are the same when folded.
bool tailBefore(std::string_view x, std::string_view y) {
#if defined(__SSE2__)
  if (x.size() == y.size() && x.size() >= 16 && x.size() <= 32) {
    // The last sixteen bytes of each, folded: any of them before byte 16
    // are the same in both, so the first that differ are the first that
    // differ from byte 16 on.
    const __m128i p = foldedSixteen(x.data() + x.size() - 16);
    const __m128i q = foldedSixteen(y.data() + y.size() - 16);
    const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(p, q)));
    // Equal when folded, of one length: the raw bytes decide.
    if (same == 0xFFFF) return x < y;
    return differingBefore(p, q, same);
  }
#endif
  const std::size_t longer = std::max(x.size(), y.size());
  for (std::size_t from = 16; from < longer; from += 8) {
    const std::uint64_t p = packedFolded(x, from);
    const std::uint64_t q = packedFolded(y, from);
    if (p != q) return p < q;
  }
  return lineBefore(x, y);
}

// True when the line of a comes before the line of b: by the folded first
// bytes, then by the folded bytes after them, eight at a time; where all are
// equal lineBefore decides (a shorter line, padded with 0, never wrongly
// comes after).
inline bool keyBefore(const SortKey& a, const SortKey& b, SortedText text) {
  if (a.high != b.high) return a.high < b.high;
  if (a.low != b.low) return a.low < b.low;
  return tailBefore(lineOf(a, text), lineOf(b, text));
}

// The sort's codes: for each line, up to three digits made of its folded
// bytes, packed above its index, so that the codes order the way the lines'
// bytes there do.
constexpr int kIndexBits = 22;
constexpr int kDigitBits = 14;
constexpr int kMostDigits = 3;
static_assert(kIndexBits + kMostDigits * kDigitBits == 64);
constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kIndexBits) - 1;
// The most values a digit takes; fewer for fewer lines, so that the counters
// cost little beside the lines.
constexpr std::size_t kMostCounters = std::size_t{1} << kDigitBits;
// Runs of lines equal in their digits are put in order by insertion up to
// this length, and sorted whole once longer.
constexpr std::size_t kFewKeys = 16;

// Where byte i of a line's key stands in memory in the key's two numbers.
constexpr std::size_t placeInKey(std::size_t i) {
  if constexpr (std::endian::native == std::endian::little) return i < 8 ? 7 - i : 23 - i;
  return i;
}

// The least and the greatest value of each byte of the keys, in the order of
// the key's memory, or, for even lines, in the order of the line.
struct ByteBounds {
  std::array<unsigned char, 16> least;
  std::array<unsigned char, 16> greatest;
  bool inLineOrder = false;
};

// A digit: the byte at `first` less its least value, weighed by the span of
// the byte at `second`, plus that byte less its least value; a digit of one
// byte has its second at a place that is always 0.
struct Digit {
  std::size_t first;
  std::size_t second;
  std::uint32_t secondSpan;
  std::uint32_t span;
};

// The digits for keys of these bounds: the bytes where keys differ, from the
// first, one or two to a digit as long as the values of the two together
// number no more than `most`.
std::size_t planDigits(const ByteBounds& bounds, std::size_t most,
                       std::array<Digit, kMostDigits>& digits) {
  constexpr std::size_t kZeroPlace = 16;
  std::size_t made = 0;
  std::size_t i = 0;
  const auto placeOf = [&bounds](std::size_t byte) {
    return bounds.inLineOrder ? byte : placeInKey(byte);
  };
  const auto spanAt = [&bounds, &placeOf](std::size_t byte) {
    const std::size_t place = placeOf(byte);
    return static_cast<std::uint32_t>(bounds.greatest[place] - bounds.least[place]) + 1;
  };
  const auto nextVarying = [&spanAt](std::size_t from) {
    while (from < 16 && spanAt(from) == 1) ++from;
    return from;
  };
  // Digits not needed take the place that is always 0: one value.
  digits.fill(Digit{kZeroPlace, kZeroPlace, 1, 1});
  for (i = nextVarying(0); i < 16 && made < kMostDigits; i = nextVarying(i + 1)) {
    Digit digit{placeOf(i), kZeroPlace, 1, spanAt(i)};
    const std::size_t next = nextVarying(i + 1);
    if (next < 16 && digit.span * spanAt(next) <= most) {
      digit.second = placeOf(next);
      digit.secondSpan = spanAt(next);
      digit.span *= digit.secondSpan;
      i = next;
    }
    digits[made++] = digit;
  }
  return made;
}

// The digits of a sort's codes, and a counter for each value of each.
struct CodePlan {
  std::array<Digit, kMostDigits> digits{};
  std::size_t digitCount = 0;
  std::vector<std::uint32_t> counters;
};

// The plan for count keys of these bounds: at most twice as many values to a
// digit as there are keys, so that the counters cost little beside them.
CodePlan planCodes(const ByteBounds& bounds, std::size_t count) {
  CodePlan plan;
  const std::size_t most = std::clamp<std::size_t>(count * 2, 256, kMostCounters);
  plan.digitCount = planDigits(bounds, most, plan.digits);
  std::size_t counterCount = 0;
  for (const Digit& digit : plan.digits) counterCount += digit.span;
  plan.counters.assign(counterCount, 0);
  return plan;
}

// The code of line index from its key's bytes less their least values (a 0
// after them for the digits of one byte), each of its digits counted. Every
// digit is made, needed or not (one that is not is 0): the same steps for
// every line, from values held apart from the counters they count in.
struct CodeMaker {
  Digit d0;
  Digit d1;
  Digit d2;
  std::uint32_t* counted0;
  std::uint32_t* counted1;
  std::uint32_t* counted2;
};
static_assert(kMostDigits == 3);

CodeMaker codeMakerOf(CodePlan& plan) {
  std::uint32_t* const counted0 = plan.counters.data();
  std::uint32_t* const counted1 = counted0 + plan.digits[0].span;
  std::uint32_t* const counted2 = counted1 + plan.digits[1].span;
  return CodeMaker{plan.digits[0], plan.digits[1], plan.digits[2], counted0, counted1, counted2};
}

inline std::uint64_t makeCode(const CodeMaker& maker, const unsigned char* bytes,
                              std::size_t index) {
  const std::uint32_t v0 = bytes[maker.d0.first] * maker.d0.secondSpan + bytes[maker.d0.second];
  const std::uint32_t v1 = bytes[maker.d1.first] * maker.d1.secondSpan + bytes[maker.d1.second];
  const std::uint32_t v2 = bytes[maker.d2.first] * maker.d2.secondSpan + bytes[maker.d2.second];
  ++maker.counted0[v0];
  ++maker.counted1[v1];
  ++maker.counted2[v2];
  return std::uint64_t{v0} << (64 - kDigitBits) | std::uint64_t{v1} << (64 - 2 * kDigitBits) |
         std::uint64_t{v2} << (64 - 3 * kDigitBits) | index;
}

// Puts count codes from `codes` in order of their digits, using `spare` for
// room (as many again), the codes equal in them staying as they were: a
// radix sort, a digit at a time from the last. Returns where the codes in
// order stand, `codes` or `spare`.
std::uint64_t* sortCodes(std::uint64_t* codes, std::uint64_t* spare, std::size_t count,
                         std::size_t digitCount, std::uint32_t* counters,
                         const std::array<Digit, kMostDigits>& digits) {
  std::size_t base[kMostDigits];
  std::size_t at = 0;
  for (std::size_t d = 0; d < digitCount; ++d) {
    base[d] = at;
    at += digits[d].span;
  }
  for (std::size_t d = digitCount; d-- > 0;) {
    // Each counter becomes the place of its next code.
    std::uint32_t* const place = counters + base[d];
    std::uint32_t next = 0;
    for (std::size_t v = 0; v < digits[d].span; ++v) {
      const std::uint32_t many = place[v];
      place[v] = next;
      next += many;
    }
    const int shift = 64 - kDigitBits * static_cast<int>(d + 1);
    constexpr std::uint64_t kDigitMask = (std::uint64_t{1} << kDigitBits) - 1;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t code = codes[i];
      spare[place[code >> shift & kDigitMask]++] = code;
    }
    std::swap(codes, spare);
  }
  return codes;
}

// Puts each run of codes equal in their digits (codes in order of their
// digits) in order by `before`: each code is inserted among those of its
// run before it; a run that grows past a few codes is sorted whole.
template <typename Before>
void settleRuns(std::uint64_t* sorted, std::size_t count, Before before) {
  const auto digitsOf = [](std::uint64_t code) { return code & ~kIndexMask; };
  std::uint64_t runDigits = digitsOf(sorted[0]);
  std::size_t run = 0;
  for (std::size_t next = 1; next < count; ++next) {
    const std::uint64_t code = sorted[next];
    if (digitsOf(code) != runDigits) {
      runDigits = digitsOf(code);
      run = next;
      continue;
    }
    if (next - run >= kFewKeys) {
      std::size_t end = next + 1;
      while (end < count && digitsOf(sorted[end]) == runDigits) ++end;
      std::sort(sorted + run, sorted + end, before);
      next = end - 1;
      continue;
    }
    std::size_t at = next;
    for (; at > run && before(code, sorted[at - 1]); --at) sorted[at] = sorted[at - 1];
    sorted[at] = code;
  }
}

// Lines of one length of at least sixteen bytes, each a fixed stride after
// the one before it, as a text work file's lines stand in its text: a line
// is found from its index alone, and its first sixteen bytes are there.
struct EvenLines {
  const char* first;
  std::size_t length;
  std::size_t stride;
};

inline const char* evenLineAt(const EvenLines& even, std::uint64_t index) {
  return even.first + index * even.stride;
}

// True, with even set, when the lines stand so.
bool evenLinesOf(const std::vector<std::string_view>& lines, EvenLines& even) {
  if (lines.size() < 2 || lines[0].size() < 16 || lines[1].data() <= lines[0].data()) return false;
  even.first = lines[0].data();
  even.length = lines[0].size();
  even.stride = static_cast<std::size_t>(lines[1].data() - lines[0].data());
  if (even.stride < even.length) return false;
  const char* at = even.first;
  for (std::string_view line : lines) {
    if (line.data() != at || line.size() != even.length) return false;
    at += even.stride;
  }
  return true;
}

#if !defined(__SSE2__)

// The first sixteen bytes of a line folded, in the order of the line, in
// the memory of out.
inline void storeFoldedSixteen(const char* line, unsigned char* out) {
  for (std::size_t b = 0; b < 16; ++b) out[b] = static_cast<unsigned char>(upperAscii(line[b]));
}

#endif

// True when even line a comes before even line b, as lineBefore orders them.
inline bool evenBefore(const EvenLines& even, std::uint64_t a, std::uint64_t b) {
  const char* const x = evenLineAt(even, a);
  const char* const y = evenLineAt(even, b);
#if defined(__SSE2__)
  const __m128i p = foldedSixteen(x);
  const __m128i q = foldedSixteen(y);
  const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(p, q)));
  if (same != 0xFFFF) return differingBefore(p, q, same);
  return tailBefore(std::string_view(x, even.length), std::string_view(y, even.length));
#else
  return lineBefore(std::string_view(x, even.length), std::string_view(y, even.length));
#endif
}

// Where the bytes of even lines from `past` on are read to settle a run:
// with SSE2 two blocks of sixteen, elsewhere three words of eight, each
// where the last ends or as far on as the line allows. Bytes before `past`
// are the same in every line of a run, and a byte read twice is compared
// the second time only where all before it are equal: comparing what is
// read, in order, compares the lines up to the last byte read.
struct TailPlaces {
  std::size_t at[3] = {};
};

TailPlaces tailPlacesOf(const EvenLines& even, std::size_t past) {
#if defined(__SSE2__)
  constexpr std::size_t kPlaces = 2;
  constexpr std::size_t kBytes = 16;
#else
  constexpr std::size_t kPlaces = 3;
  constexpr std::size_t kBytes = 8;
#endif
  TailPlaces tail;
  std::size_t from = past;
  for (std::size_t k = 0; k < kPlaces; ++k, from += kBytes) {
    tail.at[k] = std::min(from, even.length - kBytes);
  }
  return tail;
}

// How two lines of a run compare in the bytes read: whether the second
// comes first, and whether those bytes are all equal.
struct ReadOrder {
  bool laterFirst;
  bool same;
};

// Puts a run of N codes of even lines, equal in their digits, in order,
// `compare(j, i)` saying how line j compares with line i (j > i) in the
// bytes read. A line's place is the number of lines of the run before it,
// counted over every pair with no branch on the outcome (runs of a few
// lines in random order would mispredict most branches). Lines equal in
// all bytes read (rare) are left to evenBefore, and lines equal in every
// byte keep their order, so that no two take one place.
template <std::size_t N, typename Compare>
void placeRun(std::uint64_t* run, const std::uint64_t (&code)[N], const EvenLines& even,
              Compare compare) {
  std::uint32_t place[N] = {};
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      const ReadOrder order = compare(j, i);
      bool jFirst = order.laterFirst;
      if (order.same) [[unlikely]] {
        jFirst = evenBefore(even, code[j] & kIndexMask, code[i] & kIndexMask);
      }
      // Added, never branched on: which line comes first is random.
      const auto before = static_cast<std::uint32_t>(jFirst);
      place[i] += before;
      place[j] += 1 - before;
    }
  }
  for (std::size_t i = 0; i < N; ++i) run[place[i]] = code[i];
}

// Puts a run of N codes of even lines, equal in their digits, in order,
// each line's bytes past the digits read once.
#if defined(__SSE2__)
template <std::size_t N>
void settleEvenRun(std::uint64_t* run, const EvenLines& even, const TailPlaces& tail) {
  // Moved by 0x80, so that signed comparisons order the bytes unsigned.
  const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
  std::uint64_t code[N];
  __m128i first[N];
  __m128i second[N];
  for (std::size_t i = 0; i < N; ++i) {
    code[i] = run[i];
    const char* const line = evenLineAt(even, code[i] & kIndexMask);
    first[i] = _mm_xor_si128(foldedSixteen(line + tail.at[0]), bias);
    second[i] = _mm_xor_si128(foldedSixteen(line + tail.at[1]), bias);
  }
  placeRun<N>(run, code, even, [&first, &second](std::size_t j, std::size_t i) {
    // Bit b for byte b of the blocks, the first block's below: the lowest
    // bit where they differ says which line comes first.
    const auto same =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(first[j], first[i])) |
                                   _mm_movemask_epi8(_mm_cmpeq_epi8(second[j], second[i])) << 16);
    const auto lower =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(first[j], first[i])) |
                                   _mm_movemask_epi8(_mm_cmplt_epi8(second[j], second[i])) << 16);
    const std::uint32_t differ = ~same;
    return ReadOrder{(lower & differ & (0u - differ)) != 0, differ == 0};
  });
}
#else
template <std::size_t N>
void settleEvenRun(std::uint64_t* run, const EvenLines& even, const TailPlaces& tail) {
  std::uint64_t code[N];
  std::uint64_t word[3][N];
  for (std::size_t i = 0; i < N; ++i) {
    code[i] = run[i];
    const char* const line = evenLineAt(even, code[i] & kIndexMask);
    for (std::size_t k = 0; k < 3; ++k) word[k][i] = foldedWordAt(line + tail.at[k]);
  }
  placeRun<N>(run, code, even, [&word](std::size_t j, std::size_t i) {
    const bool same0 = word[0][j] == word[0][i];
    const bool same1 = word[1][j] == word[1][i];
    const bool same2 = word[2][j] == word[2][i];
    const bool laterFirst =
        (word[0][j] < word[0][i]) |
        (same0 & ((word[1][j] < word[1][i]) | (same1 & (word[2][j] < word[2][i]))));
    const bool same = same0 & same1 & same2;
    return ReadOrder{laterFirst, same};
  });
}
#endif

// The longest run settleEvenRun puts in order; longer ones are sorted by
// comparison.
constexpr std::size_t kMostRunCodes = 8;

// Where the runs of each length stand among the grouped starts: those of
// length n from from[n] to from[n + 1], the longer ones from
// from[kMostRunCodes + 1] to from[kMostRunCodes + 2].
using RunGroups = std::array<std::uint32_t, kMostRunCodes + 3>;

template <std::size_t N>
void settleEvenRunsOfLength(std::uint64_t* sorted, const std::uint32_t* grouped,
                            const RunGroups& from, const EvenLines& even, const TailPlaces& tail) {
  for (std::size_t g = from[N]; g < from[N + 1]; ++g) {
    settleEvenRun<N>(sorted + grouped[g], even, tail);
  }
}

template <std::size_t... Less>
void settleShortEvenRuns(std::index_sequence<Less...>, std::uint64_t* sorted,
                         const std::uint32_t* grouped, const RunGroups& from, const EvenLines& even,
                         const TailPlaces& tail) {
  (settleEvenRunsOfLength<Less + 2>(sorted, grouped, from, even, tail), ...);
}

// Puts each run of codes of even lines equal in their digits in order, the
// lines of a run equal, folded, before `past`. The runs are found in one
// pass with no branch on where they end, then grouped by length in
// `spare` (room for as many codes as `sorted`), so that each length's runs
// are settled by one loop whose steps do not depend on the lines.
void settleEvenRuns(std::uint64_t* sorted, std::uint64_t* spare, std::size_t count,
                    const EvenLines& even, std::size_t past) {
  // The start of each run, then count: at most count + 1 numbers.
  auto* const starts = reinterpret_cast<std::uint32_t*>(spare);
  std::size_t runs = 1;
  starts[0] = 0;
  for (std::size_t i = 1; i < count; ++i) {
    starts[runs] = static_cast<std::uint32_t>(i);
    runs += static_cast<std::size_t>(((sorted[i] ^ sorted[i - 1]) & ~kIndexMask) != 0);
  }
  starts[runs] = static_cast<std::uint32_t>(count);
  // After them the starts of the runs of two codes or more, by length (the
  // longest together): no more than count / 2, and the runs of one code
  // all written to the place after those, each over the last. All of it
  // fits in spare's 2 * count numbers.
  const auto groupOf = [starts](std::size_t r) {
    return std::min<std::size_t>(starts[r + 1] - starts[r], kMostRunCodes + 1);
  };
  std::array<std::uint32_t, kMostRunCodes + 2> ofLength{};
  for (std::size_t r = 0; r < runs; ++r) ++ofLength[groupOf(r)];
  RunGroups from{};
  std::array<std::uint32_t, kMostRunCodes + 2> next{};
  std::uint32_t at = 0;
  for (std::size_t n = 2; n <= kMostRunCodes + 1; ++n) {
    from[n] = next[n] = at;
    at += ofLength[n];
  }
  from[kMostRunCodes + 2] = next[1] = at;
  std::uint32_t* const grouped = starts + runs + 1;
  for (std::size_t r = 0; r < runs; ++r) {
    const std::size_t n = groupOf(r);
    grouped[next[n]] = starts[r];
    next[n] += static_cast<std::uint32_t>(n >= 2);
  }
  const TailPlaces tail = tailPlacesOf(even, past);
  settleShortEvenRuns(std::make_index_sequence<kMostRunCodes - 1>{}, sorted, grouped, from, even,
                      tail);
  for (std::size_t g = from[kMostRunCodes + 1]; g < from[kMostRunCodes + 2]; ++g) {
    const std::size_t start = grouped[g];
    const std::uint64_t digits = sorted[start] & ~kIndexMask;
    std::size_t end = start + kMostRunCodes + 1;
    while (end < count && (sorted[end] & ~kIndexMask) == digits) ++end;
    std::sort(sorted + start, sorted + end, [&even](std::uint64_t a, std::uint64_t b) {
      return evenBefore(even, a & kIndexMask, b & kIndexMask);
    });
  }
}

// Where a view has room for two codes (a 64-bit system's view, a pointer and
// a size of eight bytes each), the codes and their spare room take the
// views' own room; elsewhere (a 32-bit system's view of eight bytes) they
// have room of their own. The order is the same.
constexpr bool kCodesInViewRoom = sizeof(std::string_view) >= 2 * sizeof(std::uint64_t) &&
                                  alignof(std::string_view) >= alignof(std::uint64_t);
static_assert(std::is_trivially_destructible_v<std::string_view>);

// sortLinesBetween for even lines. The keys are made again from the lines
// where needed, and the codes take the views' room where it holds them, so
// that the sort touches no room beside the lines but its counters.
void sortEvenLines(std::vector<std::string_view>& lines, const EvenLines& even) {
  const std::size_t count = lines.size();
  auto* const room = reinterpret_cast<unsigned char*>(lines.data());
  // The bounds of each byte of the keys.
  ByteBounds bounds;
  bounds.least.fill(0xFF);
  bounds.greatest.fill(0);
  bounds.inLineOrder = true;
#if defined(__SSE2__)
  __m128i least = _mm_set1_epi8(-1);
  __m128i greatest = _mm_setzero_si128();
  for (std::size_t i = 0; i < count; ++i) {
    const __m128i pair = foldedSixteen(evenLineAt(even, i));
    least = _mm_min_epu8(least, pair);
    greatest = _mm_max_epu8(greatest, pair);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(bounds.least.data()), least);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(bounds.greatest.data()), greatest);
#else
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char pair[16];
    storeFoldedSixteen(evenLineAt(even, i), pair);
    for (std::size_t b = 0; b < 16; ++b) {
      bounds.least[b] = std::min(bounds.least[b], pair[b]);
      bounds.greatest[b] = std::max(bounds.greatest[b], pair[b]);
    }
  }
#endif
  CodePlan plan = planCodes(bounds, count);
  std::unique_ptr<std::uint64_t[]> ownRoom;
  std::uint64_t* codes = nullptr;
  if constexpr (kCodesInViewRoom) {
    // The views' room becomes the codes (the first half) and their spare
    // room.
    for (std::size_t i = 0; i < 2 * count; ++i) {
      ::new (room + i * sizeof(std::uint64_t)) std::uint64_t;
    }
    codes = std::launder(reinterpret_cast<std::uint64_t*>(room));
  } else {
    ownRoom = std::make_unique_for_overwrite<std::uint64_t[]>(2 * count);
    codes = ownRoom.get();
  }
  {
    alignas(16) unsigned char bytes[32] = {};
    const CodeMaker maker = codeMakerOf(plan);
    for (std::size_t i = 0; i < count; ++i) {
#if defined(__SSE2__)
      _mm_store_si128(reinterpret_cast<__m128i*>(bytes),
                      _mm_sub_epi8(foldedSixteen(evenLineAt(even, i)), least));
#else
      storeFoldedSixteen(evenLineAt(even, i), bytes);
      for (std::size_t b = 0; b < 16; ++b) bytes[b] -= bounds.least[b];
#endif
      codes[i] = makeCode(maker, bytes, i);
    }
  }
  std::uint64_t* const sorted =
      sortCodes(codes, codes + count, count, plan.digitCount, plan.counters.data(), plan.digits);
  // Lines of a run are equal, folded, in every byte before the first that
  // no digit holds (the others are the same in all lines).
  std::size_t past = 0;
  for (const Digit& digit : plan.digits) {
    for (const std::size_t place : {digit.first, digit.second}) {
      if (place < 16) past = std::max(past, place + 1);
    }
  }
  settleEvenRuns(sorted, sorted == codes ? codes + count : codes, count, even, past);
  // The views made again in their room, in order. View k takes the room of
  // codes 2k and 2k + 1: with the codes in order in the first half, each is
  // read before a later view (made from the last down) covers it; in the
  // second half, before an earlier one (made from the first up) does.
  const auto viewAt = [&](std::size_t k) {
    const std::uint64_t index = sorted[k] & kIndexMask;
    ::new (room + k * sizeof(std::string_view))
        std::string_view(evenLineAt(even, index), even.length);
  };
  if constexpr (!kCodesInViewRoom) {
    for (std::size_t k = 0; k < count; ++k) {
      lines[k] = std::string_view(evenLineAt(even, sorted[k] & kIndexMask), even.length);
    }
  } else if (sorted == codes) {
    for (std::size_t k = count; k-- > 0;) viewAt(k);
  } else {
    for (std::size_t k = 0; k < count; ++k) viewAt(k);
  }
}

// sortLineViews for lines that lie between low and high in memory (an empty
// line anywhere).
//
// Each line gets a key, its first sixteen bytes folded, and a code, the
// bytes where the keys differ turned into up to three digits above its index;
// the codes are put in order by a radix sort, and each run of codes equal in
// their digits by comparing the lines' keys, then their bytes.
void sortLinesBetween(std::vector<std::string_view>& lines, std::uintptr_t low,
                      std::uintptr_t high) {
  const std::size_t count = lines.size();
  constexpr std::uintptr_t kMostOffset = std::numeric_limits<std::uint32_t>::max();
  if (count > kIndexMask || high - low > kMostOffset) {
    // More lines than a code can number, or spread wider than a key can
    // point: sorted by comparison alone.
    std::stable_sort(lines.begin(), lines.end(), lineBefore);
    return;
  }
  if (count < 2) return;
  if (EvenLines even; evenLinesOf(lines, even)) {
    sortEvenLines(lines, even);
    return;
  }
  const SortedText text{low};
  const auto keys = std::make_unique_for_overwrite<SortKey[]>(count);
  ByteBounds bounds;
  bounds.least.fill(0xFF);
  bounds.greatest.fill(0);
#if defined(__SSE2__)
  __m128i least = _mm_set1_epi8(-1);
  __m128i greatest = _mm_setzero_si128();
#endif
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view line = lines[i];
    const auto offset =
        line.empty()
            ? 0
            : static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(line.data()) - low);
    keys[i] = keyOf(line, offset);
#if defined(__SSE2__)
    const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&keys[i].high));
    least = _mm_min_epu8(least, pair);
    greatest = _mm_max_epu8(greatest, pair);
#else
    unsigned char pair[16];
    std::memcpy(pair, &keys[i].high, 8);
    std::memcpy(pair + 8, &keys[i].low, 8);
    for (std::size_t b = 0; b < 16; ++b) {
      bounds.least[b] = std::min(bounds.least[b], pair[b]);
      bounds.greatest[b] = std::max(bounds.greatest[b], pair[b]);
    }
#endif
  }
  static_assert(offsetof(SortKey, low) == offsetof(SortKey, high) + 8);
#if defined(__SSE2__)
  _mm_storeu_si128(reinterpret_cast<__m128i*>(bounds.least.data()), least);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(bounds.greatest.data()), greatest);
#endif

  CodePlan plan = planCodes(bounds, count);
  const auto codes = std::make_unique_for_overwrite<std::uint64_t[]>(2 * count);
  {
    alignas(16) unsigned char bytes[32] = {};
    const CodeMaker maker = codeMakerOf(plan);
    for (std::size_t i = 0; i < count; ++i) {
#if defined(__SSE2__)
      const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&keys[i].high));
      _mm_store_si128(reinterpret_cast<__m128i*>(bytes), _mm_sub_epi8(pair, least));
#else
      std::memcpy(bytes, &keys[i].high, 8);
      std::memcpy(bytes + 8, &keys[i].low, 8);
      for (std::size_t b = 0; b < 16; ++b) bytes[b] -= bounds.least[b];
#endif
      codes[i] = makeCode(maker, bytes, i);
    }
  }
  std::uint64_t* const sorted = sortCodes(codes.get(), codes.get() + count, count, plan.digitCount,
                                          plan.counters.data(), plan.digits);

  // The runs of codes equal in their digits, put in order by their keys.
  settleRuns(sorted, count, [&keys, text](std::uint64_t a, std::uint64_t b) {
    return keyBefore(keys[a & kIndexMask], keys[b & kIndexMask], text);
  });
  for (std::size_t i = 0; i < count; ++i) lines[i] = lineOf(keys[sorted[i] & kIndexMask], text);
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
