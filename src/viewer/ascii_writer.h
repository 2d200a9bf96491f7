#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "viewer/display_decoder.h"

namespace orvanel {

// The ASCII character that stands for a code page 437 line, corner,
// crossing, shade or block character (176 to 223): '=' a double horizontal
// line, '-' a single one, '|' a vertical, '+' a corner or crossing, '#' a
// shade or block. Every other byte is returned as it is.
std::uint8_t asciiLookalike(std::uint8_t byte);

// count pages from page first (0-based) as the plain companion of the
// display file: the colour codes gone, each "@CLS@" and "@MORE@" where it
// stood, the box characters as their lookalikes, every other byte as it is,
// a CR LF wherever the file ended a line. Each line keeps its columns.
std::string displayAscii(const DecodedPages& file, std::size_t first, std::size_t count);

}  // namespace orvanel
