#include "forums/sort_order.h"

#include <algorithm>

#include "common/text.h"

namespace orvanel {

namespace {

int compareBytes(std::string_view a, std::string_view b, bool foldCase) {
  std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    unsigned char x = static_cast<unsigned char>(foldCase ? upperAscii(a[i]) : a[i]);
    unsigned char y = static_cast<unsigned char>(foldCase ? upperAscii(b[i]) : b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

bool lineBefore(std::string_view a, std::string_view b) {
  int folded = compareBytes(a, b, true);
  if (folded != 0) return folded < 0;
  return compareBytes(a, b, false) < 0;
}

void sortLines(std::vector<std::string>& lines) {
  std::sort(lines.begin(), lines.end(),
            [](const std::string& a, const std::string& b) { return lineBefore(a, b); });
}

}  // namespace orvanel
