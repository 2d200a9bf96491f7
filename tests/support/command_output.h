#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvanel::testing {

// A program run to its end as a child, standard input from /dev/null.
struct CommandOutput {
  int exitCode = 0;  // 1000 + the signal when a signal ended it
  std::string out;
  std::string err;
};

// Runs arguments[0], looked up on PATH when it holds no "/", in directory
// (the current one when empty). With mergeErrors the standard error goes to
// out as well, in the order written. A fileSizeLimit that is not negative is
// the largest file the program may write (POSIX): a write past it fails as
// on a full disk.
CommandOutput runCommand(const std::vector<std::string>& arguments,
                         const std::string& directory = "", bool mergeErrors = false,
                         long long fileSizeLimit = -1);

// An environment variable of this process set while the object lives (and
// so for the children started meanwhile), then put back as it was.
struct ScopedVariable {
  std::string name;
  std::optional<std::string> previous;
  ScopedVariable(std::string variable, const std::string& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
};

// The full path of a program on PATH, or "" when there is none.
std::string findOnPath(const std::string& name);

// The orvanel-view and orvanel-make-conferences programs of this build, or
// "" when they are not built.
std::string viewerPath();
std::string makeConferencesPath();

}  // namespace orvanel::testing
