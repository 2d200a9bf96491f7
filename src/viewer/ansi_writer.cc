#include "viewer/ansi_writer.h"

#include <cstdint>
#include <span>

#include "terminal/ansi_colours.h"

namespace orvanel {

namespace {

constexpr char kEndOfFile = 26;
constexpr std::size_t kRecordSize = 128;

// The colour the art's reader is in.
struct Pen {
  enum class State { kUnknown, kReset, kSet };
  State state = State::kUnknown;  // kReset: light grey on black, or the terminal's own
  DisplayColour colour{0, 7};
};

bool brightForeground(DisplayColour c) {
  return (c.foreground & 8) != 0;
}

bool brightBackground(DisplayColour c) {
  return (c.background & 8) != 0;
}

// Art readers take at most 13 bytes between "ESC [" and the "m"; longer
// lists go out as several sequences.
constexpr std::size_t kLongestParameters = 13;

// Moves the pen to colour with what every reader of the art understands:
// bold and blink end only at a reset, and a reader that knows no 90-107
// reads the 30-47 code before it. After a reset both colours are sent, since
// a terminal's own colours need not be light grey on black.
void moveTo(std::string& out, Pen& pen, DisplayColour colour) {
  if (pen.state == Pen::State::kSet && pen.colour == colour) return;
  bool reset = pen.state == Pen::State::kUnknown ||
               (pen.state == Pen::State::kSet &&
                ((brightForeground(pen.colour) && !brightForeground(colour)) ||
                 (brightBackground(pen.colour) && !brightBackground(colour))));
  bool fresh = reset || pen.state == Pen::State::kReset;
  int codes[7];
  std::size_t count = 0;
  if (reset) codes[count++] = 0;
  if (brightForeground(colour) && (fresh || !brightForeground(pen.colour))) codes[count++] = 1;
  if (brightBackground(colour) && (fresh || !brightBackground(pen.colour))) codes[count++] = 5;
  if (fresh || colour.foreground != pen.colour.foreground) {
    codes[count++] = ansiForeground(colour.foreground & 7);
    if (brightForeground(colour)) codes[count++] = ansiForeground(colour.foreground & 0xF);
  }
  if (fresh || colour.background != pen.colour.background) {
    codes[count++] = ansiBackground(colour.background & 7);
    if (brightBackground(colour)) codes[count++] = ansiBackground(colour.background & 0xF);
  }
  appendSelectGraphic(out, std::span<const int>(codes, count), kLongestParameters);
  pen.colour = colour;
  pen.state = Pen::State::kSet;
}

void resetPen(std::string& out, Pen& pen) {
  if (pen.state != Pen::State::kSet) return;
  out.append("\x1b[0m");
  pen.state = Pen::State::kReset;
}

// The writer's place: the pen, and whether the last row filled all 80
// columns, which leaves a terminal waiting to wrap.
struct Writer {
  std::string out;
  Pen pen;
  bool wrapPending = false;
  bool bright = false;
};

void appendRow(Writer& w, const DisplayRow& row) {
  // After a full row a terminal takes CR LF as the end of that row, an art
  // reader as the end of one more; a blank makes both start the empty row.
  if (row.cells.empty() && w.wrapPending) {
    resetPen(w.out, w.pen);
    w.out.push_back(' ');
  }
  for (const DisplayCell& cell : row.cells) {
    moveTo(w.out, w.pen, cell.colour);
    if (brightBackground(cell.colour)) w.bright = true;
    std::uint8_t byte = cell.byte;
    w.out.push_back(byte < 0x20 || byte == 0x7F ? ' ' : static_cast<char>(byte));
  }
  // A row of 80 columns wraps by itself. Before a line end the background
  // goes back to black: a terminal paints a row it scrolls in with the
  // background in force.
  w.wrapPending = row.cells.size() == kDisplayColumns;
  if (w.wrapPending) return;
  if (w.pen.colour.background != 0) resetPen(w.out, w.pen);
  w.out.append("\r\n");
}

void appendField(std::string& out, std::string_view text, std::size_t size, char pad) {
  text = text.substr(0, size);
  out.append(text);
  out.append(size - text.size(), pad);
}

void appendNumber(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string ansiRows(const DecodedPages& file, std::size_t first, std::size_t count, bool& bright) {
  Writer w;
  for (std::size_t p = first; p < first + count && p < file.pages.size(); ++p) {
    for (const DisplayRow& row : file.pages[p].rows) appendRow(w, row);
  }
  resetPen(w.out, w.pen);
  bright = w.bright;
  return w.out;
}

std::string ansiArtRecord(const AnsiArtInfo& info, std::size_t dataSize, std::size_t rows,
                          bool bright) {
  constexpr std::uint32_t kLargest = 0xFFFFFFFF;
  constexpr std::size_t kLargestRows = 0xFFFF;
  std::string out;
  out.reserve(kRecordSize);
  out.append("SAUCE00");
  appendField(out, info.title, 35, ' ');
  appendField(out, "", 20, ' ');  // author
  appendField(out, "", 20, ' ');  // group
  appendField(out, info.date, 8, ' ');
  appendNumber(out, dataSize > kLargest ? kLargest : static_cast<std::uint32_t>(dataSize), 4);
  out.push_back(1);  // character data
  out.push_back(1);  // ANSI
  appendNumber(out, kDisplayColumns, 2);
  appendNumber(out, static_cast<std::uint32_t>(rows > kLargestRows ? kLargestRows : rows), 2);
  appendNumber(out, 0, 4);  // two unused numbers
  out.push_back(0);         // no comment lines
  // Bit 0: iCE colour; bits 1-2 = 01: letters 8 pixels apart, as drawn.
  out.push_back(static_cast<char>((bright ? 1 : 0) | 2));
  appendField(out, "IBM VGA", 22, '\0');
  return out;
}

std::string displayAnsi(const DecodedPages& file, std::size_t first, std::size_t count,
                        const AnsiArtInfo& info) {
  bool bright = false;
  std::string out = ansiRows(file, first, count, bright);
  std::size_t rows = 0;
  for (std::size_t p = first; p < first + count && p < file.pages.size(); ++p) {
    rows += file.pages[p].rows.size();
  }
  std::string record = ansiArtRecord(info, out.size(), rows, bright);
  out.push_back(kEndOfFile);
  out.append(record);
  return out;
}

std::string ansiPicturePage(const DisplayPage& page) {
  DecodedPages one;
  one.pages.push_back(page);
  DisplayPage& copy = one.pages.back();
  if (copy.rows.empty()) copy.rows.emplace_back();
  if (copy.rows.back().cells.empty()) copy.rows.back().cells.push_back(DisplayCell{});
  bool bright = false;
  return ansiRows(one, 0, 1, bright);
}

}  // namespace orvanel
