#pragma once

#include <cstdint>

namespace orvanel {

// A console colour pair packed as background << 4 | foreground, the way the
// text screen stores it. kOwnColours stands for "no colour set yet": the
// console keeps whatever colours it had.
using Colour = std::uint8_t;

constexpr Colour kOwnColours = 0xFF;

constexpr Colour colourPair(int foreground, int background) {
  return static_cast<Colour>(((background & 0x7) << 4) | (foreground & 0xF));
}
constexpr int foregroundOf(Colour c) {
  return c & 0xF;
}
constexpr int backgroundOf(Colour c) {
  return (c >> 4) & 0x7;
}

constexpr Colour kNormal = colourPair(7, 0);
constexpr Colour kTitleColour = colourPair(11, 0);
constexpr Colour kVersionColour = colourPair(12, 0);
constexpr Colour kRuleColour = colourPair(9, 0);
constexpr Colour kCountColour = colourPair(13, 0);
constexpr Colour kListingCountColour = colourPair(14, 0);
constexpr Colour kCompleteColour = colourPair(14, 0);
constexpr Colour kLimitColour = colourPair(12, 0);
constexpr Colour kErrorColour = colourPair(15, 4);
constexpr Colour kClosingColour = colourPair(13, 0);

}  // namespace orvanel
