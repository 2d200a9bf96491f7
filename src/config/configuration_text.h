#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/configuration_encoding.h"
#include "files/text_file.h"

namespace orvanel {

// The configuration file as one reading took it: every byte, and its lines
// as a text file's reader gives them. The leading-line reading and the
// validation both work from it, so a file that can be read only once (a
// pipe, a FIFO) serves both.
struct ConfigurationText {
  // The bytes the lines are views into: the file's as read when they stand
  // as they are, or else the lines as read, one after another: texts in code
  // page 437, the values of INPUT= and OUTPUT= as the system names files
  // (configuredFileName). A move leaves them where they stand, so a moved
  // text's lines stay valid; a text cannot be copied.
  TextBlock bytes;
  // lines[i] is physical line i + 1 of the file, comment lines included; a
  // Ctrl-Z ends the text.
  std::vector<std::string_view> lines;
  // The same lines as written, to show a line as the operator wrote it and
  // take a column of lines[i] back to it: in UTF-8 for a Unicode reading
  // (after the mark; UTF-16 decoded), else the file's bytes. Byte n of a
  // line in lines is character n of its written line, but in a name on
  // POSIX, whose bytes are those written, and in a Windows name that lost
  // its quotation marks (one character further on there).
  std::vector<std::string_view> writtenLines;
  TextBlock written;  // what writtenLines view where bytes no longer hold it
  // How the file's characters were read (configurationReadingOf), and for a
  // file read as code page 437 that holds bytes above 127, what kept it from
  // UTF-8.
  ConfigurationReading reading = ConfigurationReading::kCp437;
  std::string notUtf8;
  // The lines of a Unicode reading that cannot be read into the board's
  // code page, in order: each line's text ends where its first such
  // character stands.
  struct Unconverted {
    std::size_t line = 0;  // physical, from 1
    std::string why;       // "U+20AC has no code page 437 form"
  };
  std::vector<Unconverted> unconverted;
};

// The largest configuration read: far above any board's (well under 1 MiB),
// far below the memory a run may have. A larger file, or one that never
// ends (/dev/zero), is refused before it takes the memory.
constexpr std::size_t kConfigurationBound = std::size_t{64} << 20;

// Reads the configuration file named on the command line, whole, or ends the
// run with the fatal error report (run control, 0000:0010 on); one larger
// than kConfigurationBound is "Out of memory" at its read (0000:0011).
ConfigurationText readConfiguration(const std::string& name);

// The text of bytes as a configuration file holding them would be read.
ConfigurationText configurationTextOf(std::string_view bytes);

}  // namespace orvanel
