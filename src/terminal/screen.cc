/*
 * Keeps the text screen as one flat array of cells, row after row, and moves the cursor through it
 * as bytes arrive. putByte covers every case of writing, while putText fills a run directly when
 * it stays on the cursor's row and otherwise falls back to putByte. Wraps and line ends both go
 * through nextRow, the one place that scrolls. Rows leaving the top are saved as text, without
 * their colours.
 */
#include "terminal/screen.h"

namespace orvanel {

namespace {

// first must point at column 1 of a row, since 80 cells are read from there. A blank row gives an
// empty string; a NUL is not a blank and stays.
std::string trimmedRow(const Cell* first) {
  int length = kScreenColumns;
  while (length > 0 && first[length - 1].byte == ' ') --length;
  std::string text;
  text.reserve(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(first[i].byte));
  return text;
}

void scrollUp(Screen& screen) {
  ++screen.changes;
  screen.scrolledOff.push_back(trimmedRow(&screen.cells[0]));
  // The ranges overlap; a forward copy is correct because the destination starts before the
  // source.
  std::copy(screen.cells.begin() + kScreenColumns, screen.cells.end(), screen.cells.begin());
  // The new row holds nothing yet: blanks in the console's own colours, so
  // a line end after coloured text leaves no coloured bar below it.
  std::fill(screen.cells.end() - kScreenColumns, screen.cells.end(), Cell{});
  // The lowest written row has moved up with its text. 0 means no row is written and must not go
  // negative.
  if (screen.lowestWritten > 0) --screen.lowestWritten;
}

void nextRow(Screen& screen) {
  if (screen.row == kScreenRows) {
    scrollUp(screen);
  } else {
    ++screen.row;
  }
  screen.column = 1;
}

}  // namespace

Cell& cellAt(Screen& screen, int row, int column) {
  ++screen.changes;  // the caller may write through the reference
  return screen.cells[static_cast<std::size_t>(row - 1) * kScreenColumns +
                      static_cast<std::size_t>(column - 1)];
}

const Cell& cellAt(const Screen& screen, int row, int column) {
  return screen.cells[static_cast<std::size_t>(row - 1) * kScreenColumns +
                      static_cast<std::size_t>(column - 1)];
}

void clearScreen(Screen& screen) {
  ++screen.changes;
  // Blanks take the colour in force here, unlike the row scrolled in by scrollUp. scrolledOff is
  // left as it is.
  screen.cells.fill(Cell{' ', screen.colour});
  screen.row = 1;
  screen.column = 1;
  screen.wrapPending = false;
  screen.lowestWritten = 0;
}

void moveCursor(Screen& screen, int row, int column) {
  ++screen.changes;
  screen.row = row < 1 ? 1 : (row > kScreenRows ? kScreenRows : row);
  screen.column = column < 1 ? 1 : (column > kScreenColumns ? kScreenColumns : column);
  screen.wrapPending = false;
}

void putByte(Screen& screen, std::uint8_t byte) {
  if (screen.wrapPending) {
    nextRow(screen);
    screen.wrapPending = false;
  }
  ++screen.changes;
  screen.cells[static_cast<std::size_t>((screen.row - 1) * kScreenColumns + screen.column - 1)] =
      Cell{byte, screen.colour};
  if (screen.row > screen.lowestWritten) screen.lowestWritten = screen.row;
  if (screen.column == kScreenColumns) {
    screen.wrapPending = true;
  } else {
    ++screen.column;
  }
}

void putText(Screen& screen, std::string_view text) {
  const std::size_t length = text.size();
  if (length == 0) return;
  // Column the last byte would land in: 76 bytes from column 5 end at 5 + 76 - 1 = 80 and still
  // fit. Longer texts than a row give 81 at once, so a huge length is never narrowed to int.
  const int last = length > static_cast<std::size_t>(kScreenColumns)
                       ? kScreenColumns + 1
                       : screen.column + static_cast<int>(length) - 1;
  if (screen.wrapPending || last > kScreenColumns) {
    for (char c : text) putByte(screen, static_cast<std::uint8_t>(c));
    return;
  }
  // The whole text fits on the cursor's row: no wrap, no scroll.
  ++screen.changes;
  Cell* cell =
      &screen
           .cells[static_cast<std::size_t>((screen.row - 1) * kScreenColumns + screen.column - 1)];
  const Colour colour = screen.colour;
  for (char c : text) *cell++ = Cell{static_cast<std::uint8_t>(c), colour};
  if (screen.row > screen.lowestWritten) screen.lowestWritten = screen.row;
  if (last == kScreenColumns) {
    screen.column = kScreenColumns;
    screen.wrapPending = true;
  } else {
    screen.column = last + 1;
  }
}

void lineEnd(Screen& screen) {
  ++screen.changes;
  // Dropped before the move, so a full row followed by a line end advances one row, not two.
  screen.wrapPending = false;
  nextRow(screen);
}

int cursorColumn(const Screen& screen) {
  return screen.column;
}

std::string rowText(const Screen& screen, int row) {
  return trimmedRow(&cellAt(screen, row, 1));
}

}  // namespace orvanel
