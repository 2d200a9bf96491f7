/*
 * Draws a running count after a label and finally writes a closing word in its place.
 * beginProgress returns the position that the other two go back to, so it comes first.
 */
#include "run/progress.h"

namespace orvanel {

CursorPosition beginProgress(Console& console, std::string_view label) {
  consoleSetColour(console, kNormal);
  consoleWrite(console, label);
  return consoleCursor(console);
}

void showProgress(Console& console, CursorPosition position, std::int64_t count, Colour colour) {
  // Counts are written for every record of every pass: no allocation here.
  char text[24];
  // Filled from the end towards the front: 407 becomes " 407 ". The longest count has 19 digits,
  // so at most 21 bytes are used.
  char* end = text + sizeof text;
  char* p = end;
  *--p = ' ';
  std::uint64_t value = count < 0 ? 0 : static_cast<std::uint64_t>(count);
  // Tested after the digit is stored, so 0 still prints as "0".
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  *--p = ' ';
  consoleMoveTo(console, position);
  consoleSetColour(console, colour);
  consoleWrite(console, std::string_view(p, static_cast<std::size_t>(end - p)));
  consoleSetColour(console, kNormal);
}

void endProgress(Console& console, CursorPosition position, std::string_view word, Colour colour) {
  consoleMoveTo(console, position);
  consoleSetColour(console, colour);
  consoleWriteLine(console, word);
  consoleSetColour(console, kNormal);
}

}  // namespace orvanel
