#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "viewer/display_decoder.h"

namespace orvanel {

// Text for an HTML page: "&", "<", ">", '"' and "'" as entities, valid UTF-8
// kept, and every control byte or byte of a broken UTF-8 sequence as U+FFFD,
// so any file name makes a well-formed page.
std::string htmlText(std::string_view text);

// One self-contained HTML page (no external resources) showing count pages
// of the file from page first (0-based): each page an 80-column block in the
// 16-colour VGA palette and a monospace font, its cells grouped in spans of
// classes "bX fY" (background and foreground digit), with a visible
// separator wherever the file pauses. name is the title.
std::string displayHtml(const DecodedPages& file, std::string_view name, std::size_t first,
                        std::size_t count);

}  // namespace orvanel
