/*
 * Reads the number at the front of a text in one pass from left to right, gathering the whole part
 * and the fraction separately and joining them at the end.
 */
#include "config/numeric_value.h"

#include <cstddef>

namespace orvanel {

namespace {

// Significant fraction digits past this many change nothing a double can
// hold for the numbers met here.
constexpr int kFractionDigits = 18;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

double numericValueOfText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool anyDigit = false;
  double whole = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    whole = whole * 10 + (text[i] - '0');
    anyDigit = true;
  }
  double fraction = 0;
  double scale = 1;
  if (i < text.size() && text[i] == '.') {
    int kept = 0;
    for (++i; i < text.size() && isDigit(text[i]); ++i) {
      anyDigit = true;
      // Further digits are passed over without being added.
      if (kept == kFractionDigits) continue;
      fraction = fraction * 10 + (text[i] - '0');
      scale *= 10;
      // Zeros right after the point do not use up the limit, so a tiny fraction keeps its digits.
      if (fraction != 0) ++kept;
    }
  }
  if (!anyDigit) return 0;
  double value = whole + fraction / scale;
  return negative ? -value : value;
}

}  // namespace orvanel
