/*
 * Builds one HTML document in a single string that every helper appends to. displayHtml writes the
 * head and style, then walks the chosen pages row by row, weaving in the pauses. Cells are code
 * page 437 bytes and become UTF-8 glyphs, while the title may hold any bytes and passes through
 * htmlText, which checks it as UTF-8. The class digits on the spans and in the style rules come
 * from the same digit string, so the two must stay in step.
 */
#include "viewer/html_writer.h"

#include <cstdint>

#include "terminal/cp437.h"

namespace orvanel {

namespace {

// The 16 colours of the VGA text screen.
constexpr const char* kPalette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

constexpr const char* kHexDigits = "0123456789ABCDEF";

// U+FFFD spelled as its three UTF-8 bytes, so it does not depend on the compiler's character set.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at the start of text, or 0.
std::size_t utf8Length(std::string_view text) {
  // Plain char may be signed; without the cast bytes from 0x80 up could compare as negative.
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  // Reads the first byte unchecked, so text must not be empty; htmlText calls this only while
  // input is left.
  std::uint8_t lead = byte(0);
  // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upwards would pass U+10FFFF, so they
  // count as invalid leads, like a stray continuation byte.
  std::size_t length = lead < 0x80                    ? 1
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms, surrogates and code points past U+10FFFF.
  if (lead == 0xE0 && byte(1) < 0xA0) return 0;
  // ED A0 80 would be U+D800, the first surrogate.
  if (lead == 0xED && byte(1) >= 0xA0) return 0;
  if (lead == 0xF0 && byte(1) < 0x90) return 0;
  // F4 90 80 80 would be U+110000, one past the last code point.
  if (lead == 0xF4 && byte(1) >= 0x90) return 0;
  return length;
}

void appendEscapedByte(std::string& out, char c) {
  switch (c) {
    case '&':
      out.append("&amp;");
      break;
    case '<':
      out.append("&lt;");
      break;
    case '>':
      out.append("&gt;");
      break;
    case '"':
      out.append("&quot;");
      break;
    case '\'':
      out.append("&#39;");
      break;
    default:
      out.push_back(c);
  }
}

void appendCells(std::string& out, const DisplayRow& row) {
  std::size_t i = 0;
  while (i < row.cells.size()) {
    // The inner loop takes at least the cell whose colour was just read, so each turn moves on and
    // no span is empty.
    DisplayColour colour = row.cells[i].colour;
    out.append("<span class=\"b");
    // The mask keeps the index inside the 16 digits.
    out.push_back(kHexDigits[colour.background & 0xF]);
    out.append(" f");
    out.push_back(kHexDigits[colour.foreground & 0xF]);
    out.append("\">");
    for (; i < row.cells.size() && row.cells[i].colour == colour; ++i) {
      std::uint8_t byte = row.cells[i].byte;
      // Quotes need no entity between tags, so they take the glyph path with the rest.
      if (byte == '&' || byte == '<' || byte == '>') {
        appendEscapedByte(out, static_cast<char>(byte));
      } else {
        out.append(cp437Utf8(byte));
      }
    }
    out.append("</span>");
  }
}

void appendPause(std::string& out) {
  out.append("<div class=\"pause\">pause: the caller presses a key to go on</div>\n");
}

void appendStyle(std::string& out) {
  out.append(
      "<style>\n"
      "body { margin: 0; padding: 16px; background: #1c1c1c; color: #aaaaaa;"
      " font-family: sans-serif; }\n"
      "h1 { font-size: 16px; font-weight: normal; margin: 0 0 12px; }\n"
      ".page { margin: 0 0 20px; }\n"
      ".label { font-size: 12px; margin: 0 0 4px; }\n"
      ".screen { width: 80ch; min-height: 28.75em; background: #000000; color: #aaaaaa;"
      " font-family: \"DejaVu Sans Mono\", \"Liberation Mono\", Consolas, \"Courier New\","
      " monospace; font-size: 16px; line-height: 1.15; }\n"
      ".row { height: 1.15em; white-space: pre; overflow: hidden; }\n"
      ".pause { border-top: 2px dashed #ffff55; color: #ffff55; font: 12px sans-serif;"
      " padding: 2px 0 6px; white-space: normal; }\n");
  // Colour 10, for instance, gives the rules .bA and .fA, both with #55ff55.
  for (int i = 0; i < 16; ++i) {
    out.append(".b");
    out.push_back(kHexDigits[i]);
    out.append(" { background-color: ");
    out.append(kPalette[i]);
    out.append("; }\n.f");
    out.push_back(kHexDigits[i]);
    out.append(" { color: ");
    out.append(kPalette[i]);
    out.append("; }\n");
  }
  out.append("</style>\n");
}

}  // namespace

std::string htmlText(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t length = utf8Length(text.substr(i));
    auto lead = static_cast<std::uint8_t>(text[i]);
    // Control bytes are valid UTF-8 of length 1, so utf8Length lets them through and they need a
    // test of their own.
    if (length == 0 || lead < 0x20 || lead == 0x7F) {
      out.append(kReplacement);
      // A broken sequence gives up one byte only, so a good character right after it survives: E2
      // 82 becomes two replacement characters, one for each byte.
      i += length == 0 ? 1 : length;
    } else if (length == 1) {
      appendEscapedByte(out, text[i]);
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::string displayHtml(const DecodedPages& file, std::string_view name, std::size_t first,
                        std::size_t count) {
  const std::string title = htmlText(name);
  const std::size_t total = file.pages.size();
  std::string out;
  out.append("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
  out.append(title);
  out.append("</title>\n");
  appendStyle(out);
  out.append("</head>\n<body>\n<h1>");
  out.append(title);
  out.append(" (");
  out.append(std::to_string(total));
  out.append(total == 1 ? " page)" : " pages)");
  out.append("</h1>\n");
  // A range that runs past the last page is cut there; a first page at or past the end leaves a
  // body with the heading alone.
  for (std::size_t p = first; p < first + count && p < total; ++p) {
    const DisplayPage& page = file.pages[p];
    const std::string number = std::to_string(p + 1);
    out.append("<div class=\"page\" id=\"page-" + number + "\">\n");
    out.append("<div class=\"label\">Page " + number + " of " + std::to_string(total) + "</div>\n");
    out.append("<div class=\"screen\">\n");
    std::size_t nextPause = 0;
    // Runs one turn beyond the last row, so that a pause after all rows is still written before
    // the break below.
    for (std::size_t shown = 0; shown <= page.rows.size(); ++shown) {
      // A pause value is the number of rows shown before it. With two rows and pauses 0 and 2, one
      // separator stands above the first row and one below the second. The values must ascend,
      // since a smaller one after a larger would hold nextPause back for the rest of the page;
      // equal values give one separator each.
      for (; nextPause < page.pauses.size() && page.pauses[nextPause] == shown; ++nextPause) {
        appendPause(out);
      }
      if (shown == page.rows.size()) break;
      out.append("<div class=\"row\">");
      appendCells(out, page.rows[shown]);
      out.append("</div>\n");
    }
    out.append("</div>\n</div>\n");
  }
  out.append("</body>\n</html>\n");
  return out;
}

}  // namespace orvanel
