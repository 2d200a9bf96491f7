#pragma once

#include <string>

#include "console/console.h"

namespace orvanel {

// One whole run for the command-line text (the arguments joined by blanks).
// Returns the exit code: 0 for a completed run, a missing argument or a
// configuration error; 255 for a fatal error; 128 + the signal number for an
// interrupt.
int runMain(const std::string& commandLine, Console& console);

// The configuration file name in the command-line text, as the run takes it:
// leading blanks dropped, letters a to z upper-cased.
std::string configurationName(const std::string& commandLine);

}  // namespace orvanel
