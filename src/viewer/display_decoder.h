#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "terminal/screen.h"

namespace orvanel {

// A colour as the board's display codes set it. Unlike the console's Colour
// the background has four bits: backgrounds 8 to F are bright backgrounds.
struct DisplayColour {
  std::uint8_t background = 0;
  std::uint8_t foreground = 7;
  bool operator==(const DisplayColour&) const = default;
};

// The colour a file starts in, and the colour of screen cells nothing wrote.
constexpr DisplayColour kDisplayStartColour{0, 7};

struct DisplayCell {
  std::uint8_t byte = ' ';
  DisplayColour colour;
  bool operator==(const DisplayCell&) const = default;
};

// One row of the board's 80-column screen: the cells written, from column 1.
// Nothing moves the cursor back, so a row is always filled from its start;
// the columns after the last cell stay blank.
struct DisplayRow {
  std::vector<DisplayCell> cells;
  // A line end of the file closes the row; false where the text ran on past
  // column 80, or where the file or the page ended without one.
  bool lineEnd = false;
};

// What the caller sees between two clear-screen codes.
struct DisplayPage {
  std::vector<DisplayRow> rows;
  // Each pause, as the number of rows of the page shown when it comes; a
  // pause in the middle of a row counts that row as shown.
  std::vector<std::size_t> pauses;
  // For each pause, the column it stands at: 0 before the first cell of row
  // pauses[k], otherwise after that many cells of row pauses[k] - 1.
  std::vector<std::size_t> pauseColumns;
};

// Every page after the first is started by one "@CLS@".
struct DecodedPages {
  std::vector<DisplayPage> pages;
  // The "@CLS@" codes before anything of the first page.
  std::size_t leadingClears = 0;
};

constexpr int kDisplayColumns = kScreenColumns;

// The bytes a display file holds up to its end: a Ctrl-Z byte (26) ends the
// file the way it ends any text file of the board's platform.
std::string_view displayContent(std::string_view bytes);

// False when the content holds a NUL byte: such a file is a record file or a
// program, not a text the board would show.
bool isDisplayText(std::string_view bytes);

// Decodes a display file into the pages a caller sees:
//  - "@X" and two upper-case hexadecimal digits set the colour, background
//    first; "@CLS@" starts a new page (one at the very start makes no empty
//    page before it); "@MORE@" marks a pause. Any other "@" is shown as it
//    stands, so a code with a lower-case or missing digit stays visible.
//  - CR LF, LF alone and CR alone each end a line; the next text starts on a
//    new row, so a line of exactly 80 columns takes one row.
//  - A line wider than 80 columns goes on in column 1 of the next row, as on
//    the board's screen; every other byte, control bytes included, is a cell.
DecodedPages decodeDisplayFile(std::string_view bytes);

}  // namespace orvanel
