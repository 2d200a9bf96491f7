#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "state/run_state.h"

namespace orvanel {

enum class EmptyLine {
  kNone,
  kBeforeColourSwitch,
  kAfterColourSwitch,
};

constexpr std::string_view kInvalidEntry = "Invalid Entry in Configuration File";
constexpr std::string_view kCorrectAndRerun = "Correct and Re-Run....";

// Shows the offending line and the messages in 15 on 4, closes every file and
// ends the run with exit code 1, for the line run.configurationLine; column
// and cause are those of the line on standard error.
[[noreturn]] void reportConfigError(Run& run, std::string_view line,
                                    std::initializer_list<std::string_view> messages,
                                    EmptyLine emptyLine, std::size_t column = 0,
                                    std::string_view cause = {});
// Shows one message in 15 on 4 and ends the run with exit code 1; the line,
// column and cause are those of the line on standard error.
[[noreturn]] void reportMissingEntry(Run& run, std::string_view message, std::size_t line = 0,
                                     std::size_t column = 0, std::string_view cause = {});
// Writes the fatal error report of a run that ended with it, and waits for a
// key when someone is at the console.
void reportFatalError(Run& run, const RunEnd& end);

// The line for standard error, "\n" included, that names what ended the run:
// "orvanel: FILE:LINE:COLUMN: MESSAGE: CAUSE" for a configuration error (LINE
// and COLUMN left out when it names none), "orvanel: NAME:
// CAUSE (TEXT at PPPP:OOOO)" for a fatal error, with the files named as the
// command line and the configuration name them. Empty when end says nothing
// (an interrupt).
std::string standardErrorLine(const Run& run, const RunEnd& end);

}  // namespace orvanel
