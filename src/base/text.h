#pragma once

#include <string>
#include <string_view>

namespace orvanel {

// ASCII letters a to z as A to Z; every other byte unchanged. Inline: the
// sort folds every byte it compares.
inline char upperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string upperAscii(std::string_view text);
bool equalIgnoringCase(std::string_view a, std::string_view b);

// The text with (column - length / 2) blanks before and after it; a negative
// count gives no blanks.
std::string centreText(int column, std::string_view text);

// A count as the console shows it: a blank, the decimal digits, a blank.
std::string countText(long long count);

// The text with each control byte (below 32, and 127) written as an escape,
// "\t" for a tab and "\xNN" for the others, so that a message quoting it
// cannot move a terminal's cursor or hide what it quotes.
std::string withControlsEscaped(std::string_view text);

// The text padded with blanks on the right, or cut, to width.
std::string padRight(std::string_view text, std::size_t width);
// The text right-aligned in blanks to width (never cut).
std::string padLeft(std::string_view text, std::size_t width);

}  // namespace orvanel
