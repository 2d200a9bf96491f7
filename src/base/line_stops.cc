#include "base/line_stops.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

// The line ends are looked for sixteen bytes at a time with the processor's
// vector instructions where it has them: SSE2 (x86-64) or NEON (64-bit ARM,
// and 32-bit ARM built for it); elsewhere a byte at a time. Either way the
// lines are those found byte by byte.
#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace orvanel {

namespace {

// The first c in [from, to), or to; the library's search looks at a block of
// bytes at a time.
const char* find(const char* from, const char* to, char c) {
  if (from >= to) return to;
  const void* at = std::memchr(from, c, static_cast<std::size_t>(to - from));
  return at == nullptr ? to : static_cast<const char*>(at);
}

#if defined(__SSE2__)

// How many bytes of [data, data + size) are below 0x20 (the line ends and
// Ctrl-Z among them) or, if exact, are CR, LF or Ctrl-Z, sixty-four bytes at
// a time: each byte of a sum counts up to 252 matches of its column before
// the columns are added up.
template <bool exact>
std::size_t countStops(const char* data, std::size_t size) {
  const __m128i below = _mm_set1_epi8(0x1F);
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  // A match is -1.
  const auto matches = [&](std::size_t at) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    if constexpr (exact) {
      return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)),
                          _mm_cmpeq_epi8(block, ctrlZ));
    }
    return _mm_cmpeq_epi8(_mm_min_epu8(block, below), block);
  };
  std::size_t total = 0;
  std::size_t at = 0;
  while (size - at >= 64) {
    // Four blocks add at most 4 to a column.
    const std::size_t rounds = std::min<std::size_t>((size - at) / 64, 63);
    __m128i sums = _mm_setzero_si128();
    for (std::size_t r = 0; r < rounds; ++r, at += 64) {
      const __m128i pairs = _mm_add_epi8(_mm_add_epi8(matches(at), matches(at + 16)),
                                         _mm_add_epi8(matches(at + 32), matches(at + 48)));
      sums = _mm_sub_epi8(sums, pairs);
    }
    const __m128i halves = _mm_sad_epu8(sums, _mm_setzero_si128());
    total += static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
  }
  for (; at < size; ++at) {
    const auto byte = static_cast<unsigned char>(data[at]);
    const bool stop = exact ? byte == '\r' || byte == '\n' || byte == kCtrlZ : byte < 0x20;
    total += stop ? 1 : 0;
  }
  return total;
}

// Lines of one length, each ended by CR LF, with no other line-end or
// Ctrl-Z byte in the text, as the text work files hold: the lines follow
// from the first one's length once the stop bytes are known to be just the
// CR LF at the end of each line, and are not looked for one by one. True,
// with the lines appended, when the text is such; false, with nothing
// appended, otherwise.
bool splitEvenLines(std::string_view text, std::vector<std::string_view>& lines) {
  // Longer lines leave the per-line search little to save.
  constexpr std::size_t kLongestEven = 256;
  const char* const data = text.data();
  const std::size_t size = text.size();
  const char* const firstEnd = find(data, data + std::min(size, kLongestEven), '\n');
  if (firstEnd == data + std::min(size, kLongestEven) || firstEnd == data || firstEnd[-1] != '\r') {
    return false;
  }
  const auto stride = static_cast<std::size_t>(firstEnd - data) + 1;
  if (size % stride != 0) return false;
  const std::size_t count = size / stride;
  // Laid out as they would be, then checked: each line's last two bytes
  // CR LF, and those the only line ends; else taken back. The views are
  // added one by one into room made once, so that no view is written twice.
  const std::size_t from = lines.size();
  lines.reserve(from + count);
  std::uint16_t crLf;
  std::memcpy(&crLf, "\r\n", sizeof crLf);
  const char* line = data;
  for (std::size_t k = 0; k < count; ++k, line += stride) {
    std::uint16_t pair;
    std::memcpy(&pair, line + stride - 2, sizeof pair);
    if (pair != crLf) break;
    lines.emplace_back(line, stride - 2);
  }
  // The 2 * count CR LF bytes are there: with no other byte below 0x20 they
  // are the only stops; with others (tabs, say) the stops are counted.
  if (line != data + size ||
      (countStops<false>(data, size) != 2 * count && countStops<true>(data, size) != 2 * count)) {
    lines.resize(from);
    return false;
  }
  return true;
}

#endif

}  // namespace

std::size_t findLineStop(const char* data, std::size_t from, std::size_t to) {
  const char* const begin = data + from;
  // Each search stops where the one before it found its byte.
  const char* stop = find(begin, data + to, '\n');
  stop = find(begin, stop, '\r');
  stop = find(begin, stop, kCtrlZ);
  return static_cast<std::size_t>(stop - data);
}

void splitTextLines(std::string_view text, std::vector<std::string_view>& lines) {
#if defined(__SSE2__)
  if (splitEvenLines(text, lines)) return;
#endif
  const char* const begin = text.data();
  const char* const end = find(begin, begin + text.size(), kCtrlZ);
  // Room for lines of 32 bytes or more, which forum lines are, made once.
  lines.reserve(lines.size() + text.size() / 32 + 1);
  const char* start = begin;  // of the line not yet ended
  // A line ends at every LF, the CR before it not part of the line, and at
  // every CR that no LF follows.
  const auto lineEndAt = [&](const char* stop) {
    const char* last = stop;
    if (*stop == '\n' && stop > start && stop[-1] == '\r') --last;
    lines.emplace_back(start, static_cast<std::size_t>(last - start));
    start = stop + 1;
  };
  const char* p = begin;
#if defined(__SSE2__)
  // Sixteen bytes at a time, with the byte after them: one bit for each line
  // end among them, in the order of the bytes.
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; end - p > 16; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const __m128i stops =
        _mm_or_si128(_mm_cmpeq_epi8(block, lf),
                     _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(block, cr)));
    for (auto bits = static_cast<unsigned>(_mm_movemask_epi8(stops)); bits != 0; bits &= bits - 1) {
      lineEndAt(p + std::countr_zero(bits));
    }
  }
#elif defined(__ARM_NEON)
  // Sixteen bytes at a time, with the byte after them: four bits for each
  // byte, all set where a line ends, in the order of the bytes; the top bit
  // of each four stands for its byte.
  const uint8x16_t cr = vdupq_n_u8('\r');
  const uint8x16_t lf = vdupq_n_u8('\n');
  for (; end - p > 16; p += 16) {
    const uint8x16_t block = vld1q_u8(reinterpret_cast<const std::uint8_t*>(p));
    const uint8x16_t after = vld1q_u8(reinterpret_cast<const std::uint8_t*>(p + 1));
    const uint8x16_t stops =
        vorrq_u8(vceqq_u8(block, lf), vbicq_u8(vceqq_u8(block, cr), vceqq_u8(after, lf)));
    const uint8x8_t nibbles = vshrn_n_u16(vreinterpretq_u16_u8(stops), 4);
    std::uint64_t bits = vget_lane_u64(vreinterpret_u64_u8(nibbles), 0) & 0x8888888888888888ULL;
    for (; bits != 0; bits &= bits - 1) lineEndAt(p + std::countr_zero(bits) / 4);
  }
#endif
  for (; p < end; ++p) {
    if (*p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n'))) lineEndAt(p);
  }
  // A last line without a line end.
  if (start < end) lines.emplace_back(start, static_cast<std::size_t>(end - start));
}

}  // namespace orvanel
