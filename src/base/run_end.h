#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvanel {

// Where a failing operation stands: the phase, and the operation within it.
// The same failure always yields the same site, so an operator can report
// it.
struct FailureSite {
  std::uint16_t phase = 0;
  std::uint16_t operation = 0;
};

namespace phase {
constexpr std::uint16_t kRunControl = 0x0000;
constexpr std::uint16_t kValidation = 0x0001;
constexpr std::uint16_t kExtraction = 0x0002;
constexpr std::uint16_t kForumRecords = 0x0003;
constexpr std::uint16_t kSorting = 0x0004;
constexpr std::uint16_t kListing = 0x0005;
constexpr std::uint16_t kClosing = 0x0006;
}  // namespace phase

// Offsets added to a file's base site for each kind of operation on it.
namespace fileop {
constexpr std::uint16_t kOpen = 0;
constexpr std::uint16_t kRead = 1;
constexpr std::uint16_t kWrite = 2;
constexpr std::uint16_t kSync = 3;
constexpr std::uint16_t kClose = 4;
constexpr std::uint16_t kPastEnd = 5;
}  // namespace fileop

constexpr FailureSite operator+(FailureSite a, std::uint16_t offset) {
  return FailureSite{a.phase, static_cast<std::uint16_t>(a.operation + offset)};
}

// How the run ends. Every way out of a run (a rejected configuration, a fatal
// error, an interrupt) is one of these, unwound to runMain, which alone turns
// it into the report and the exit code. Unwinding closes every file the run
// holds on the way.
struct RunEnd {
  int exitCode = 0;
  bool fatal = false;
  std::string failureText;  // fatal only: "File not found", ...
  FailureSite site;         // fatal only
  // For the line on standard error: the file the failing operation was on as
  // the run named it ("" when none; fatal only), and what went wrong (the
  // system's words for a fatal error, the cause of a configuration error).
  std::string path;
  std::string cause;
  // A configuration error: its message as the screen shows it (the first one
  // of the report, without padding), the physical line of the configuration
  // file it names (0 when it names none) and the byte of the line at fault
  // (from 1; 0 when it names none); its cause is in cause.
  bool configuration = false;
  std::string message;
  std::size_t line = 0;
  std::size_t column = 0;
};

// The exit codes of the ways out that are not fatal errors.
constexpr int kConfigurationErrorExit = 1;
constexpr int kUsageExit = 2;

// Ends the run with the exit code; whatever the caller had to show is shown.
[[noreturn]] void endRun(int exitCode);

// Ends the run for a configuration error shown on the screen: exit code 1.
// column and cause, when given, say where in the line and what is wrong.
[[noreturn]] void endRunForConfiguration(std::string_view message, std::size_t line,
                                         std::size_t column = 0, std::string_view cause = {});

// Ends the run with the fatal error report for the text; path and cause are
// those of the line on standard error.
[[noreturn]] void failFatal(std::string_view failureText, FailureSite site,
                            const std::string& path = {}, std::string_view cause = {});

constexpr std::string_view kPastEndText = "Input past end of file";
constexpr std::string_view kAccessText = "Path/File access error";

// Causes of failures that the run finds itself, in the system's manner.
constexpr std::string_view kEmptyNameCause = "empty file name";
constexpr std::string_view kDirectoryCause = "Is a directory";
constexpr std::string_view kPastEndCause = "fewer lines than expected";

}  // namespace orvanel
