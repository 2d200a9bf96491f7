#include "common/line_stops.h"

#include <algorithm>
#include <cstring>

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
  const char* p = text.data();
  const char* const end = find(p, p + text.size(), kCtrlZ);
  // The next LF and the next CR from p on; each is searched for again only
  // once p has passed it, so every byte is looked at once for each.
  const char* lf = find(p, end, '\n');
  const char* cr = find(p, end, '\r');
  while (p < end) {
    if (lf < p) lf = find(p, end, '\n');
    if (cr < p) cr = find(p, end, '\r');
    const char* stop = std::min(lf, cr);
    lines.emplace_back(p, static_cast<std::size_t>(stop - p));
    if (stop == end) break;
    p = stop + 1;
    if (*stop == '\r' && p < end && *p == '\n') ++p;
  }
}

}  // namespace orvanel
