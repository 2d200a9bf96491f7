/*
 * Writes decoded pages back out as plain text without their colours. displayAscii puts the clear
 * codes before a page and hands it to appendPage, which walks rows and cells in order and ends a
 * line only where the file did. A Marks cursor runs beside that walk, so pauses come out between
 * the same cells as before.
 */
#include "viewer/ascii_writer.h"

#include <array>

namespace orvanel {

namespace {

constexpr std::uint8_t kFirstBox = 176;
constexpr std::uint8_t kLastBox = 223;

// 176 to 223, in order: shades, then lines, corners and crossings, then blocks.
constexpr std::array<char, kLastBox - kFirstBox + 1> kLookalikes = {
    '#', '#', '#', '|', '+', '+', '+', '+', '+', '+', '|', '+',  // 176-187
    '+', '+', '+', '+', '+', '+', '+', '+', '-', '+', '+', '+',  // 188-199
    '+', '+', '+', '+', '+', '=', '+', '+', '+', '+', '+', '+',  // 200-211
    '+', '+', '+', '+', '+', '+', '+', '#', '#', '#', '#', '#',  // 212-223
};

struct Marks {
  const DisplayPage& page;
  // Moves forward only, so the page must hold its pauses in the order the walk meets them.
  std::size_t next = 0;
};

// Writes the pauses that stand at this row and column.
void appendPauses(std::string& out, Marks& marks, std::size_t row, std::size_t column) {
  const DisplayPage& page = marks.page;
  for (; marks.next < page.pauses.size(); ++marks.next) {
    std::size_t at = page.pauseColumns[marks.next];
    // A pause past column 0 has its own row counted already: "AB@MORE@C" stores 1 row and column
    // 2, so it belongs to row 0, after the B.
    std::size_t atRow = at == 0 ? page.pauses[marks.next] : page.pauses[marks.next] - 1;
    if (atRow != row || at != column) break;
    out.append("@MORE@");
  }
}

void appendPage(std::string& out, const DisplayPage& page) {
  Marks marks{page};
  for (std::size_t r = 0; r < page.rows.size(); ++r) {
    const DisplayRow& row = page.rows[r];
    appendPauses(out, marks, r, 0);
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      out.push_back(static_cast<char>(asciiLookalike(row.cells[c].byte)));
      appendPauses(out, marks, r, c + 1);
    }
    if (row.lineEnd) out.append("\r\n");
  }
  // After "A\r\n@MORE@" the pause stands at row 1 of a page with one row, which the loop does not
  // reach.
  appendPauses(out, marks, page.rows.size(), 0);
}

}  // namespace

std::uint8_t asciiLookalike(std::uint8_t byte) {
  if (byte < kFirstBox || byte > kLastBox) return byte;
  return static_cast<std::uint8_t>(kLookalikes[byte - kFirstBox]);
}

std::string displayAscii(const DecodedPages& file, std::size_t first, std::size_t count) {
  std::string out;
  // A file of clear codes alone has no page, yet its companion keeps them.
  if (file.pages.empty()) {
    for (std::size_t k = 0; k < file.leadingClears; ++k) out.append("@CLS@");
  }
  for (std::size_t p = first; p < first + count && p < file.pages.size(); ++p) {
    if (p == 0) {
      for (std::size_t k = 0; k < file.leadingClears; ++k) out.append("@CLS@");
    } else {
      out.append("@CLS@");
    }
    appendPage(out, file.pages[p]);
  }
  return out;
}

}  // namespace orvanel
