// Any bytes as a display file, through the viewer's decoder and both of its
// renderings: every row within 80 columns, pauses within their page, no line
// end kept as a cell; the terminal text carries no control byte but its own
// colour codes and line ends; the HTML page is valid UTF-8 with every special
// character of the file's name escaped.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "view/display_decoder.h"
#include "view/view_html.h"
#include "view/view_terminal.h"

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0.
std::size_t utf8Length(std::string_view text, std::size_t i) {
  unsigned char lead = static_cast<unsigned char>(text[i]);
  std::size_t length;
  std::uint32_t point;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    point = point << 6 | (next & 0x3F);
  }
  bool shortest =
      (length == 3 && point >= 0x800) || (length == 4 && point >= 0x10000) || length == 2;
  if (!shortest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

bool isUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = utf8Length(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// The terminal text without its select-graphic codes and line ends: nothing
// in it may be a control byte.
void checkTerminalText(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0x1b) {
      FUZZ_CHECK(i + 1 < text.size() && text[i + 1] == '[');
      std::size_t end = text.find_first_not_of("0123456789;", i + 2);
      FUZZ_CHECK(end != std::string::npos && text[end] == 'm');
      i = end + 1;
      continue;
    }
    if (c == '\n') {
      ++i;
      continue;
    }
    FUZZ_CHECK(c >= 0x20 && c != 0x7f);
    std::size_t length = utf8Length(text, i);
    FUZZ_CHECK(length != 0);
    // C1 controls, U+0080 to U+009F, are control codes too.
    FUZZ_CHECK(!(length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0));
    i += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvanel;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(displayContent(bytes).size() <= bytes.size());
  isDisplayText(bytes);

  DisplayFile file = decodeDisplayFile(bytes);
  std::size_t cells = 0;
  for (const DisplayPage& page : file.pages) {
    std::size_t previous = 0;
    for (std::size_t pause : page.pauses) {
      FUZZ_CHECK(pause >= previous && pause <= page.rows.size());
      previous = pause;
    }
    for (const DisplayRow& row : page.rows) {
      FUZZ_CHECK(row.cells.size() <= kDisplayColumns);
      cells += row.cells.size();
      for (const DisplayCell& cell : row.cells) {
        FUZZ_CHECK(cell.byte != '\r' && cell.byte != '\n');
        FUZZ_CHECK(cell.colour.background < 16 && cell.colour.foreground < 16);
      }
      std::string text;
      appendRowAnsi(text, row);
      checkTerminalText(text);
    }
  }
  FUZZ_CHECK(cells <= bytes.size());

  // The same bytes as the page's title, and the whole file as its body.
  std::string html = displayHtml(file, bytes.substr(0, 64), 0, file.pages.size());
  FUZZ_CHECK(isUtf8(html));
  std::string title = htmlText(bytes);
  FUZZ_CHECK(isUtf8(title));
  FUZZ_CHECK(title.find_first_of("<>\"'") == std::string::npos);
  for (std::size_t at = title.find('&'); at != std::string::npos; at = title.find('&', at + 1)) {
    std::size_t end = title.find(';', at);
    FUZZ_CHECK(end != std::string::npos && end - at <= 8);
  }
  return 0;
}
