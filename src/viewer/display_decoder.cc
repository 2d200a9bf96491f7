/*
 * Decodes a display file in one pass over its bytes. decodeDisplayFile takes line ends first,
 * offers each "@" to applyCode, and makes a cell of whatever is left. The helpers share one
 * Decoder, whose last page is the one being filled and whose colour outlives rows and pages. A
 * page must exist before the first byte, because currentPage takes the last one unchecked.
 */
#include "viewer/display_decoder.h"

namespace orvanel {

namespace {

constexpr char kEndOfFile = 26;

// The value of an upper-case hexadecimal digit, or -1. The board's codes
// are written in upper case (the configuration check refuses "@X1f").
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool pageIsEmpty(const DisplayPage& page) {
  return page.rows.empty() && page.pauses.empty();
}

struct Decoder {
  DecodedPages file;
  DisplayColour colour = kDisplayStartColour;
  // The last row of the page still takes text; false after a line end.
  bool rowOpen = false;
};

DisplayPage& currentPage(Decoder& d) {
  return d.file.pages.back();
}

void putCell(Decoder& d, std::uint8_t byte) {
  DisplayPage& page = currentPage(d);
  // A full row is left open until another cell comes. So 80 characters and a CR LF make one row,
  // while an 81st character opens a second.
  if (!d.rowOpen || page.rows.back().cells.size() == kDisplayColumns) {
    page.rows.emplace_back();
    d.rowOpen = true;
  }
  page.rows.back().cells.push_back(DisplayCell{byte, d.colour});
}

void endLine(Decoder& d) {
  if (!d.rowOpen) currentPage(d).rows.emplace_back();
  currentPage(d).rows.back().lineEnd = true;
  d.rowOpen = false;
}

void clearPage(Decoder& d) {
  // The new page has no rows yet, and putCell would otherwise look for its last one.
  d.rowOpen = false;
  // Colour codes leave the page empty, so "@CLS@@X1F@CLS@A" counts two leading clears and makes
  // one page.
  if (d.file.pages.size() == 1 && pageIsEmpty(d.file.pages.front())) {
    ++d.file.leadingClears;
    return;
  }
  d.file.pages.emplace_back();
}

// The length of the display code at the start of text, 0 when there is none.
std::size_t applyCode(Decoder& d, std::string_view text) {
  if (text.size() >= 4 && text[1] == 'X') {
    int background = hexDigit(text[2]);
    int foreground = hexDigit(text[3]);
    if (background >= 0 && foreground >= 0) {
      d.colour = DisplayColour{static_cast<std::uint8_t>(background),
                               static_cast<std::uint8_t>(foreground)};
      return 4;
    }
  }
  if (text.starts_with("@CLS@")) {
    clearPage(d);
    return 5;
  }
  if (text.starts_with("@MORE@")) {
    DisplayPage& page = currentPage(d);
    // Both lists grow together, so one index serves both. "AB@MORE@" gives 1 row and column 2,
    // "A\r\n@MORE@" gives 1 row and column 0.
    page.pauses.push_back(page.rows.size());
    page.pauseColumns.push_back(d.rowOpen ? page.rows.back().cells.size() : 0);
    return 6;
  }
  return 0;
}

}  // namespace

std::string_view displayContent(std::string_view bytes) {
  std::size_t end = bytes.find(kEndOfFile);
  return end == std::string_view::npos ? bytes : bytes.substr(0, end);
}

bool isDisplayText(std::string_view bytes) {
  return displayContent(bytes).find('\0') == std::string_view::npos;
}

DecodedPages decodeDisplayFile(std::string_view bytes) {
  Decoder d;
  d.file.pages.emplace_back();
  std::string_view text = displayContent(bytes);
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r') {
      endLine(d);
      i += (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    if (c == '\n') {
      endLine(d);
      ++i;
      continue;
    }
    if (c == '@') {
      std::size_t used = applyCode(d, text.substr(i));
      if (used > 0) {
        i += used;
        continue;
      }
    }
    putCell(d, static_cast<std::uint8_t>(c));
    ++i;
  }
  // Drops the page made at the start if nothing was put in it; leadingClears still holds the
  // count.
  if (d.file.pages.size() == 1 && pageIsEmpty(d.file.pages.front())) d.file.pages.clear();
  return d.file;
}

}  // namespace orvanel
