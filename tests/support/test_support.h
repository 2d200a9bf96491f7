#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"

namespace orvanel::testing {

// A fresh directory that is the current directory while the object lives.
struct ScratchDir {
  std::string path;
  std::string previous;
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
};

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool pathExists(const std::string& path);

// A conference file: one 213-byte record per name, the name in the first 14
// bytes (NUL-padded), the rest filled with a marker byte.
std::string conferenceFile(const std::vector<std::string>& names);

// A configuration file from its lines, each ended by CR LF.
std::string configLines(const std::vector<std::string>& lines);

// Valid UTF-8 text as a UTF-16 file holds it, behind its byte-order mark
// ("\xFF\xFE" or "\xFE\xFF") unless marked is false.
std::string utf16File(const std::string& utf8, bool bigEndian, bool marked = true);

// A run of runMain in this process, with the console kept in memory.
struct CapturedRun {
  int exitCode = 0;
  std::string output;  // what the plain transcript wrote
  std::string errors;  // the line for standard error
  std::unique_ptr<Console> console;
};
CapturedRun runCaptured(const std::string& commandLine);

// The orvanel program run as a child in directory, output not a terminal.
struct ProgramResult {
  int exitCode = 0;
  std::string output;  // standard output: the screen, its lines ended by "\n"
  std::string errors;  // standard error
  std::string bytes;   // standard output as written (CR LF line ends on Windows)
};
ProgramResult runProgram(const std::vector<std::string>& arguments, const std::string& directory);
// The program's plain transcript with each of the system's line ends (CR LF
// on Windows) as "\n", as the tests compare it.
std::string transcriptText(std::string output);
// As runProgram, with no file of the program's larger than limit bytes, as
// a shell's ulimit -f sets it (SIGXFSZ left at its default).
ProgramResult runProgramWithFileSizeLimit(const std::vector<std::string>& arguments,
                                          const std::string& directory, long long limit);

std::string programPath();
std::string sourceDir();

}  // namespace orvanel::testing
