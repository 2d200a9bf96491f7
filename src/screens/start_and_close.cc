/*
 * Draws the fixed screens around a run at set rows and in set colours. showStartScreen clears the
 * screen, so showRule has to come after it; the closing text goes wherever the cursor then stands.
 */
#include "screens/start_and_close.h"

#include <string>

#include "base/text.h"

namespace orvanel {

void showStartScreen(Console& console) {
  consoleClear(console);
  consoleMoveTo(console, {5, 1});
  consoleSetColour(console, kTitleColour);
  consoleWriteLine(console, centreText(38, " Orvanel "));
  consoleMoveTo(console, {9, 1});
  consoleSetColour(console, kVersionColour);
  std::string version = std::string("Version: ") + kVersion + "   Date: " + kReleaseDate;
  consoleWriteLine(console, centreText(38, version));
}

void showRule(Console& console) {
  consoleMoveTo(console, {14, 1});
  consoleSetColour(console, kRuleColour);
  consoleWriteLine(console, std::string(79, '_'));
  // The rule is in row 14 and its line end leads to row 15; this one leaves that row empty and
  // puts the cursor in row 16.
  consoleLineEnd(console);
  consoleSetColour(console, kNormal);
}

void showClosingScreen(Console& console) {
  // Drawn when the console is finished, with its last bytes.
  consoleHoldDraws(console);
  consoleSetColour(console, kClosingColour);
  consoleLineEnd(console);
  consoleWriteLine(console, centreText(38, "Forum Listing Generated ---- Thank You"));
  consoleSetColour(console, kNormal);
}

}  // namespace orvanel
