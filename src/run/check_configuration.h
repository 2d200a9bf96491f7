#pragma once

#include <string>

namespace orvanel {

// What orvanel --check found.
struct CheckResult {
  int exitCode = 0;  // 0 when nothing is wrong (warnings allowed), else 1
  // For standard error, in the order of the file, warnings among them:
  // "FILE:LINE:COLUMN: MESSAGE: CAUSE" or "FILE:LINE:COLUMN: warning: CAUSE",
  // each followed by the line itself (invisible bytes written as escapes)
  // and a line with a caret under the column.
  std::string problems;
  std::string summary;  // for standard output: what the run would read
};

// Judges the configuration file that commandLine names (as a run takes its
// name) without running: every entry line as the validation pass reads it,
// going on after each problem; the required keys, missing only when no line
// of the key stands in the file; INPUT= and OUTPUT= taken in the run's own
// steps and words, read-only; and warnings of what a run takes silently.
// Writes no file, takes no lock and touches no work file.
CheckResult checkConfiguration(const std::string& commandLine);

}  // namespace orvanel
