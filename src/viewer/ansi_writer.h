#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "viewer/display_decoder.h"

namespace orvanel {

// What the closing record of an ANSI art file says besides the picture.
struct AnsiArtInfo {
  std::string_view title;  // cut to 35 bytes
  std::string_view date;   // CCYYMMDD
};

// The rows of count pages from page first (0-based), one below the other, as
// ANSI art: code page 437 bytes as they are (control bytes as blanks, so
// none acts on a terminal), colours as select-graphic codes sent only where
// they change, a bright foreground as bold and a bright background as blink
// (read as iCE colour) each followed by its 90-97 or 100-107 form for
// terminals, CR LF after every row but one of exactly 80 columns, pauses
// dropped. bright tells whether a bright background was used.
std::string ansiRows(const DecodedPages& file, std::size_t first, std::size_t count, bool& bright);

// The 128-byte record that ends an ANSI art file, after its end-of-file
// byte: character data, ANSI, 80 columns, rows rows, 8-pixel letters, the
// "IBM VGA" font, and iCE colour when bright is set. dataSize is the size of
// the art before the end-of-file byte.
std::string ansiArtRecord(const AnsiArtInfo& info, std::size_t dataSize, std::size_t rows,
                          bool bright);

// ansiRows followed by the end-of-file byte and the record.
std::string displayAnsi(const DecodedPages& file, std::size_t first, std::size_t count,
                        const AnsiArtInfo& info);

// One page as ANSI art for a picture: the rows as ansiRows writes them, an
// empty last row (or an empty page) given one blank so a renderer that sizes
// the picture by its last character still draws every row.
std::string ansiPicturePage(const DisplayPage& page);

}  // namespace orvanel
