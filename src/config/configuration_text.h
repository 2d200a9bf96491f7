#pragma once

#include <string>
#include <vector>

namespace orvanel {

// The configuration file as one reading took it: every byte, and its lines
// as a text file's reader gives them. The leading-line reading and the
// validation both work from it, so a file that can be read only once (a
// pipe, a FIFO) serves both.
struct ConfigurationText {
  std::string bytes;
  // lines[i] is physical line i + 1 of the file, comment lines included; a
  // Ctrl-Z ends the text.
  std::vector<std::string> lines;
};

// Reads the configuration file named on the command line, whole, or ends the
// run with the fatal error report (run control, 0000:0010 on).
ConfigurationText readConfiguration(const std::string& name);

// The text of bytes as a configuration file holding them would be read.
ConfigurationText configurationTextOf(std::string bytes);

}  // namespace orvanel
