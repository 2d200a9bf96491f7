/*
 * Brackets a running count on one row: the position returned after the label is the one
 * endProgress needs, so that its word overwrites the count from the same column.
 */
#include "screens/progress.h"

namespace orvanel {

CursorPosition beginProgress(Console& console, std::string_view label) {
  consoleSetColour(console, kNormal);
  consoleWrite(console, label);
  return consoleCursor(console);
}

void endProgress(Console& console, CursorPosition position, std::string_view word, Colour colour) {
  consoleMoveTo(console, position);
  consoleSetColour(console, colour);
  consoleWriteLine(console, word);
  consoleSetColour(console, kNormal);
}

}  // namespace orvanel
