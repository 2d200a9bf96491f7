#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/colour.h"

namespace orvanel {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

struct Cell {
  std::uint8_t byte = ' ';
  Colour colour = kOwnColours;
  bool operator==(const Cell&) const = default;
};

// A place on the screen, rows and columns from 1.
struct CursorPosition {
  int row = 1;
  int column = 1;
};

// The 80 x 25 text screen, kept in memory. Rows and columns count from 1.
// Writing past column 80 wraps the way a VT100 does: the wrap is held back
// until the next character arrives.
struct Screen {
  std::array<Cell, kScreenColumns * kScreenRows> cells{};
  int row = 1;
  int column = 1;
  bool wrapPending = false;
  Colour colour = kOwnColours;
  // Rows scrolled off the top, oldest first, trailing blanks removed.
  std::vector<std::string> scrolledOff;
  // Highest row that has received a character since the last clear.
  int lowestWritten = 0;
  // Raised by every change to the cells, the cursor or the colour made
  // through the functions below or the console's, so a writer can tell that
  // nothing else has happened since it last looked.
  std::uint64_t changes = 0;
};

Cell& cellAt(Screen& screen, int row, int column);
const Cell& cellAt(const Screen& screen, int row, int column);

void clearScreen(Screen& screen);
void moveCursor(Screen& screen, int row, int column);
void putByte(Screen& screen, std::uint8_t byte);
void putText(Screen& screen, std::string_view text);
void lineEnd(Screen& screen);

// The cursor as a program on the console would read it back; a pending wrap
// still reads as column 80.
int cursorColumn(const Screen& screen);

// The bytes of one row, trailing blanks removed.
std::string rowText(const Screen& screen, int row);

}  // namespace orvanel
