#pragma once

#include "console/console.h"

namespace orvanel {

// The start-up screen's own version line, kept as the board has always
// shown it; --version gives the program's release.
constexpr const char* kVersion = "1.0";
constexpr const char* kReleaseDate = "10/02/93";

// Clears the screen and writes the title and version lines.
void showStartScreen(Console& console);
// The rule under the start-up screen and the empty line after it.
void showRule(Console& console);
void showClosingScreen(Console& console);

}  // namespace orvanel
