#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvanel {

// The decimal number the text begins with, after any leading blanks: an
// optional sign, digits and an optional fraction ("12", "-3", "2.5", ".5").
// 0 when the text does not begin with a number; the rest of the text is
// ignored.
double numericValueOfText(std::string_view text);

// numericValueOfText, with the digits alone that nearly every bound and
// number is read here, without a call: each partial sum is an integer
// under 2^53, which the general reading's double sum holds exactly too, so
// summing as an integer gives the same value.
inline double numericValue(std::string_view text) {
  constexpr std::size_t kExactDigits = 15;
  if (text.empty() || text.size() > kExactDigits) return numericValueOfText(text);
  const char* at = text.data();
  const char* const end = at + text.size();
  std::uint64_t whole = 0;
  do {
    const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
    if (digit > 9) return numericValueOfText(text);
    whole = whole * 10 + digit;
  } while (++at != end);
  return static_cast<double>(whole);
}

}  // namespace orvanel
