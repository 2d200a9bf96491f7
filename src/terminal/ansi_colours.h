#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string>

// The colours of the code page's text screen in the terms of ANSI's select
// graphic rendition (SGR), for every writer of escape sequences.
namespace orvanel {

// Colour 0-7 in the other numbering: the text screen counts blue 1 and red
// 4, ANSI red 1 and blue 4. The map is its own inverse.
constexpr int ansiColourOf(int colour) {
  constexpr int kOtherOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kOtherOrder[colour & 7];
}

// The SGR code of a foreground of 0-15: 30-37, and 90-97 for 8-15.
constexpr int ansiForeground(int colour) {
  return ((colour & 8) != 0 ? 90 : 30) + ansiColourOf(colour);
}

// The SGR code of a background of 0-15: 40-47, and 100-107 for 8-15.
constexpr int ansiBackground(int colour) {
  return ((colour & 8) != 0 ? 100 : 40) + ansiColourOf(colour);
}

// Appends ESC [ codes m, the codes in order, ';' between them. A reader that
// takes at most longest bytes between "ESC [" and "m" gets as many
// sequences as that needs, each cut before a code. No codes: nothing.
void appendSelectGraphic(std::string& out, std::span<const int> codes,
                         std::size_t longest = std::numeric_limits<std::size_t>::max());

// Appends ESC [ 0 ; F ; B m: the reset, then foreground and background, each
// 0-15 in the text screen's numbering.
void appendColourPair(std::string& out, int foreground, int background);

}  // namespace orvanel
