#include "base/line_stops.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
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
#endif
  for (; p < end; ++p) {
    if (*p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n'))) lineEndAt(p);
  }
  // A last line without a line end.
  if (start < end) lines.emplace_back(start, static_cast<std::size_t>(end - start));
}

}  // namespace orvanel
