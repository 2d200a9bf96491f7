#include "console/live_terminal.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "terminal/ansi_colours.h"
#include "terminal/cp437.h"

namespace orvanel {

namespace {

// Rows of cells are compared by their bytes.
static_assert(std::has_unique_object_representations_v<Cell>);

void appendNumber(std::string& out, int value) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (n > 0) out.push_back(digits[--n]);
}

}  // namespace

void LiveTerminal::start(int rows) {
  terminalRows_ = std::min(rows, kScreenRows);
}

void LiveTerminal::moveCursor(int row, int column, std::string& out) {
  out.append("\x1b[");
  appendNumber(out, row);
  out.push_back(';');
  appendNumber(out, column);
  out.push_back('H');
  cursorKnown_ = true;
  row_ = row;
  column_ = column;
}

void LiveTerminal::setColour(Colour colour, std::string& out) {
  if (colourKnown_ && colour_ == colour) return;
  if (colour == kOwnColours) {
    out.append("\x1b[0m");
  } else {
    appendColourPair(out, foregroundOf(colour), backgroundOf(colour));
  }
  colourKnown_ = true;
  colour_ = colour;
}

void LiveTerminal::erase(std::string& out) {
  out.append("\x1b[0m\x1b[H\x1b[2J");
  drawn_.fill(Cell{' ', kOwnColours});
  colourKnown_ = true;
  colour_ = kOwnColours;
  cursorKnown_ = false;
}

void LiveTerminal::drawChanges(const Screen& screen, std::string& out) {
  if (terminalRows_ < kScreenRows && scrollOffset_ == 0 && screen.lowestWritten >= kScreenRows) {
    scrollOffset_ = kScreenRows - terminalRows_;
    erase(out);
  }
  const int offset = scrollOffset_;
  // Nothing is drawn below the terminal's last row: a 24-row terminal shows
  // row 25 only once the view has moved up.
  for (int row = 1 + offset; row <= kScreenRows && row - offset <= terminalRows_; ++row) {
    const int terminalRow = row - offset;
    // Most rows are as drawn: a row is compared whole before cell by cell.
    const std::size_t rowStart = static_cast<std::size_t>(row - 1) * kScreenColumns;
    if (std::memcmp(&screen.cells[rowStart], &drawn_[rowStart], kScreenColumns * sizeof(Cell)) ==
        0) {
      continue;
    }
    for (int column = 1; column <= kScreenColumns; ++column) {
      const std::size_t index = rowStart + static_cast<std::size_t>(column - 1);
      const Cell& cell = screen.cells[index];
      if (cell == drawn_[index]) continue;
      if (!cursorKnown_ || row_ != terminalRow || column_ != column) {
        moveCursor(terminalRow, column, out);
      }
      setColour(cell.colour, out);
      out.append(cp437Utf8(cell.byte));
      drawn_[index] = cell;
      // After column 80 a terminal's cursor waits to wrap: where it stands
      // then differs from one terminal to the next.
      if (column == kScreenColumns) {
        cursorKnown_ = false;
      } else {
        ++column_;
      }
    }
  }
  const int row = std::clamp(screen.row - offset, 1, terminalRows_);
  const int column = screen.wrapPending ? kScreenColumns : screen.column;
  if (!cursorKnown_ || row_ != row || column_ != column) moveCursor(row, column, out);
}

void LiveTerminal::leave(const Screen& screen, bool interrupted, std::string& out) {
  // The last changes go out with the reset of the colours, in one write.
  drawChanges(screen, out);
  if (interrupted) {
    const int below = screen.lowestWritten - scrollOffset_ + 1;
    if (below > terminalRows_) {
      moveCursor(terminalRows_, 1, out);
      out.append("\r\n");
    } else {
      moveCursor(std::max(1, below), 1, out);
    }
  } else if (screen.row - scrollOffset_ > terminalRows_) {
    // A line end on the last row of a 24-row terminal: the terminal
    // scrolls too, so the prompt that follows covers no text.
    moveCursor(terminalRows_, 1, out);
    out.append("\r\n");
  }
  out.append("\x1b[0m");
}

}  // namespace orvanel
