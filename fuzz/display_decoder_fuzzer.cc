// Any bytes as a display file, through the viewer's decoder and every one of
// its writers: every row within 80 columns, pauses within their page, no line
// end kept as a cell; the terminal text carries no control byte but its own
// colour codes and line ends; the HTML page is valid UTF-8 with every special
// character of the file's name escaped; the ANSI art holds nothing but short
// colour codes, CR LF and printable bytes before its closing record; the plain
// companion has no box character and only CR LF line ends; a page's picture is
// 640 pixels wide and 16 a row.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "viewer/ansi_writer.h"
#include "viewer/ascii_writer.h"
#include "viewer/display_decoder.h"
#include "viewer/html_writer.h"
#include "viewer/png_writer.h"
#include "viewer/terminal_pager.h"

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

// The art before its end-of-file byte: colour codes of at most 13 bytes of
// parameters, CR always followed by LF, no other control byte.
void checkAnsiArt(const std::string& art, std::size_t rows) {
  FUZZ_CHECK(art.size() >= 129);
  const std::size_t dataSize = art.size() - 129;
  FUZZ_CHECK(art[dataSize] == '\x1a');
  const std::string record = art.substr(dataSize + 1);
  FUZZ_CHECK(record.compare(0, 7, "SAUCE00") == 0);
  std::uint32_t size = 0;
  for (int i = 3; i >= 0; --i) size = size << 8 | static_cast<unsigned char>(record[90 + i]);
  FUZZ_CHECK(size == dataSize);
  FUZZ_CHECK(
      (static_cast<unsigned char>(record[98]) | static_cast<unsigned char>(record[99]) << 8) ==
      static_cast<int>(rows > 0xFFFF ? 0xFFFF : rows));
  for (std::size_t i = 0; i < dataSize; ++i) {
    unsigned char c = static_cast<unsigned char>(art[i]);
    if (c == 0x1b) {
      FUZZ_CHECK(i + 1 < dataSize && art[i + 1] == '[');
      std::size_t end = art.find_first_not_of("0123456789;", i + 2);
      FUZZ_CHECK(end < dataSize && art[end] == 'm' && end - (i + 2) <= 13);
      i = end;
      continue;
    }
    if (c == '\r') {
      FUZZ_CHECK(i + 1 < dataSize && art[i + 1] == '\n');
      ++i;
      continue;
    }
    FUZZ_CHECK(c >= 0x20 && c != 0x7f);
  }
}

void checkPlainCompanion(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    FUZZ_CHECK(c < 176 || c > 223);
    if (c == '\r') FUZZ_CHECK(i + 1 < text.size() && text[i + 1] == '\n');
    if (c == '\n') FUZZ_CHECK(i > 0 && text[i - 1] == '\r');
  }
}

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvanel;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(displayContent(bytes).size() <= bytes.size());
  isDisplayText(bytes);

  DecodedPages file = decodeDisplayFile(bytes);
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

  std::size_t rows = 0;
  for (const DisplayPage& page : file.pages) rows += page.rows.size();
  checkAnsiArt(
      displayAnsi(file, 0, file.pages.size(), AnsiArtInfo{bytes.substr(0, 40), "20240101"}), rows);
  checkPlainCompanion(displayAscii(file, 0, file.pages.size()));

  // Drawing is slow next to the rest: the first page of a small file alone.
  if (picturesBuilt() && !file.pages.empty() && bytes.size() <= 4096) {
    std::string png;
    std::string error;
    FUZZ_CHECK(ansiPicture(ansiPicturePage(file.pages[0]), png, error));
    FUZZ_CHECK(png.size() > 24 && png.compare(1, 3, "PNG") == 0);
    std::size_t pageRows = file.pages[0].rows.empty() ? 1 : file.pages[0].rows.size();
    FUZZ_CHECK(bigEndian(png, 16) == 640);
    FUZZ_CHECK(bigEndian(png, 20) == 16 * pageRows);
  }
  return 0;
}
