#pragma once

#include <string>

#include "console/console.h"

namespace orvanel {

// One whole run for the command-line text (the arguments joined by blanks).
// Returns the exit code: 0 for a completed run, 1 for a configuration error,
// 2 for a missing argument, 255 for a fatal error, 128 + the signal number
// for an interrupt. errorLine is set to the line, ended by "\n", that says on
// standard error what went wrong (empty after a completed run or an
// interrupt); the screen is finished when runMain returns, so the caller
// writes it then.
int runMain(const std::string& commandLine, Console& console, std::string& errorLine);

// The configuration file name in the command-line text, as the run takes it:
// leading blanks dropped, letters a to z upper-cased.
std::string configurationName(const std::string& commandLine);

}  // namespace orvanel
