/*
 * Compares text and builds reshaped copies of it, leaving the input untouched. Lengths and widths
 * count bytes, and case folding reaches ASCII letters only.
 */
#include "base/text.h"

namespace orvanel {

std::string upperAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upperAscii(c);
  return result;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  }
  return true;
}

std::string centreText(int column, std::string_view text) {
  // Half the length rounds down: column 40 and 5 bytes give 38 blanks. Signed arithmetic lets a
  // long text go below zero instead of wrapping.
  long blanks = static_cast<long>(column) - static_cast<long>(text.size() / 2);
  if (blanks < 0) blanks = 0;
  std::string pad(static_cast<std::size_t>(blanks), ' ');
  std::string result;
  result.reserve(pad.size() * 2 + text.size());
  result += pad;
  result += text;
  result += pad;
  return result;
}

std::string countText(long long count) {
  // Built in place: GCC 12 at -O3 warns falsely on the operator+ chain.
  std::string text(1, ' ');
  text += std::to_string(count);
  text += ' ';
  return text;
}

std::string padRight(std::string_view text, std::size_t width) {
  std::string result(text.substr(0, width));
  result.resize(width, ' ');
  return result;
}

std::string padLeft(std::string_view text, std::size_t width) {
  // Returning here also keeps the unsigned subtraction below from wrapping.
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string withControlsEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      escaped += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      constexpr char kDigits[] = "0123456789ABCDEF";
      escaped += "\\x";
      // High four bits first: 0x1B gives the digits 1 and B.
      escaped += kDigits[byte >> 4];
      escaped += kDigits[byte & 0xF];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace orvanel
