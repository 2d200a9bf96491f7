#pragma once

#include <string>

#include "files/text_file.h"
#include "state/run_state.h"

namespace orvanel {

// True for a line that the readings of the leading lines pass over.
inline bool isCommentLine(const std::string& line) {
  return !line.empty() && line[0] == ';';
}

// Reads the three leading lines (passing over lines that begin with ";") into
// the settings, or ends the run with the invalid-entry display when the file
// holds fewer.
void readLeadingLines(Run& run, const std::string& configurationFile);

// Reads past the leading lines the same way; the reader then stands at the
// first entry line.
void skipLeadingLines(TextReader& reader);

}  // namespace orvanel
