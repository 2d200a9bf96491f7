#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "terminal/colour.h"

namespace orvanel {

// Writes the label in 7 on 0 and returns where the cursor stands after it.
CursorPosition beginProgress(Console& console, std::string_view label);
// Writes " count " at the position in the colour, then returns to 7 on 0.
// The previous count is not erased.
// Inline: the listing writes a count for every record of every pass.
inline void showProgress(Console& console, CursorPosition position, std::int64_t count,
                         Colour colour) {
  consoleWriteCount(console, position, count < 0 ? 0 : static_cast<std::uint64_t>(count), colour,
                    kNormal);
}
// showProgress for each of the counts first, first + 1, ..., last (first
// >= 0), at once where they only step digits.
inline void showProgressUp(Console& console, CursorPosition position, std::int64_t first,
                           std::int64_t last, Colour colour) {
  consoleWriteCountsUp(console, position, static_cast<std::uint64_t>(first),
                       static_cast<std::uint64_t>(last), colour, kNormal);
}
// Writes the end word at the position and ends the line.
void endProgress(Console& console, CursorPosition position, std::string_view word = "COMPLETE",
                 Colour colour = kCompleteColour);

}  // namespace orvanel
