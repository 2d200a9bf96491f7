#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "config/configuration_text.h"
#include "state/run_state.h"

namespace orvanel {

// True for a line that the readings of the leading lines pass over.
inline bool isCommentLine(std::string_view line) {
  return !line.empty() && line[0] == ';';
}

// Takes the three leading lines (passing over lines that begin with ";") into
// the settings, or ends the run with the invalid-entry display when the text
// holds fewer, or holds a line that could not be turned into code page 437.
void readLeadingLines(Run& run, const ConfigurationText& text);

// The index in text.lines of the first line after the leading lines, found
// the same way: the first entry line (text.lines.size() when there is none).
std::size_t firstEntryLine(const ConfigurationText& text);

}  // namespace orvanel
