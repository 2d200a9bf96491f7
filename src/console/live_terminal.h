#pragma once

#include <array>
#include <string>

#include "terminal/colour.h"
#include "terminal/screen.h"

namespace orvanel {

// What the live view has put on the terminal: the cells drawn, the
// terminal's cursor and the colour in force there. A draw sends only the
// cells that changed since the last one; when to draw is the console's
// choice. Nothing here writes: the bytes are appended to out.
struct LiveTerminal {
  using Cells = std::array<Cell, kScreenColumns * kScreenRows>;

  // A terminal of rows rows, 24 or 25, and at least 80 columns, whose
  // content is unknown.
  void start(int rows);
  // Erases the terminal, which then shows blanks in its own colours.
  void erase(std::string& out);
  // Draws what changed on screen since the last draw, the cursor last. On a
  // 24-row terminal the view moves up one row, redrawn whole, once row 25
  // has received text.
  void drawChanges(const Screen& screen, std::string& out);
  // The last draw, then the cursor where the screen's stands or, when
  // interrupted, below the last row written, and the terminal's own
  // colours: the shell's prompt follows the last line and covers nothing.
  void leave(const Screen& screen, bool interrupted, std::string& out);
  // The cells as the terminal shows them, by the screen's rows.
  const Cells& drawn() const { return drawn_; }

 private:
  void moveCursor(int row, int column, std::string& out);
  void setColour(Colour colour, std::string& out);

  int terminalRows_ = kScreenRows;
  int scrollOffset_ = 0;  // screen rows above the terminal's first
  Cells drawn_{};
  bool colourKnown_ = false;
  Colour colour_ = kOwnColours;
  bool cursorKnown_ = false;
  int row_ = 0;  // the terminal's cursor, in its own rows
  int column_ = 0;
};

}  // namespace orvanel
