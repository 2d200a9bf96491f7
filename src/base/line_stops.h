#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvanel {

// The bytes that end a line of a text file (CR, LF) or the file (Ctrl-Z).
constexpr char kCtrlZ = 26;

// The first CR, LF or Ctrl-Z in data[from, to), or to.
std::size_t findLineStop(const char* data, std::size_t from, std::size_t to);

// Appends the lines of text to lines, as views into it: a line ends at CR LF,
// LF alone or CR alone, the line end not part of it; a last line without a
// line end is still a line; a Ctrl-Z ends the text, and the text before it on
// its line is a line when it is not empty.
void splitTextLines(std::string_view text, std::vector<std::string_view>& lines);

}  // namespace orvanel
