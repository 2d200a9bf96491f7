#pragma once

#include <cstddef>
#include <string>

#include "platform/terminal.h"
#include "viewer/display_decoder.h"

namespace orvanel {

// What the prompt at a pause says; the viewer's own text, in normal colours.
inline constexpr const char* kPausePrompt = "-- More --  Enter or space: go on   q: quit";

struct TerminalPager {
  platform::File output = platform::standardOutput();
  platform::File input = platform::standardInput();
  // Each page starts on a cleared screen (standard output is a terminal).
  bool clearPages = false;
  // Pauses wait for a key (standard input and output are terminals);
  // otherwise the pager passes straight on.
  bool waitAtPauses = false;
  // The colours as select-graphic codes; without them the characters alone,
  // for a pipe or a file.
  bool colours = true;
};

// Appends one row as ANSI text: each colour change as a select-graphic code
// (bright foregrounds 90-97, bright backgrounds 100-107), each byte as its
// code page 437 character in UTF-8, so no byte of the file reaches the
// terminal as a control code. The colours are reset before the line end.
void appendRowAnsi(std::string& out, const DisplayRow& row);
// The same row without its colours: its characters and the line end.
void appendRowText(std::string& out, const DisplayRow& row);

// Shows count pages from page first (0-based) and returns the exit code: 0
// when the pages were shown or the viewer was told to quit, 2 when the output
// cannot be written (error says why), 128 + the signal for an interrupt. A
// pause after which nothing more would be shown does not wait.
int showOnTerminal(const DecodedPages& file, std::size_t first, std::size_t count,
                   const TerminalPager& pager, std::string& error);

}  // namespace orvanel
