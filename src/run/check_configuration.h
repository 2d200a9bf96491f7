#pragma once

#include <string>

namespace orvanel {

// What orvanel --check found.
struct CheckResult {
  int exitCode = 0;      // 0 when nothing is wrong (warnings allowed), else 1
  std::string problems;  // for standard error: "FILE:LINE: MESSAGE" lines in
                         // the order of the file, warnings among them
  std::string summary;   // for standard output: what the run would read
};

// Judges the configuration file that commandLine names (as a run takes its
// name) without running: every entry as the validation pass judges it, going
// on after each problem; the required keys; that INPUT= names an existing
// regular file and OUTPUT= a file in a folder that exists. Writes no file,
// takes no lock and touches no work file.
CheckResult checkConfiguration(const std::string& commandLine);

}  // namespace orvanel
