#pragma once

#include <string>

#include "base/run_end.h"
#include "platform/system_error.h"

// A failed system call as a way out of the run: its text, its cause, and
// the call made again after an interrupt. The end itself is base/run_end.h,
// which knows no system.

namespace orvanel {

// Ends the run with the fatal error report for a failed system call on path.
[[noreturn]] void failSystem(platform::SystemError error, const std::string& path,
                             FailureSite site);
[[noreturn]] void failSystem(platform::ErrorKind kind, const std::string& path, FailureSite site);

// The standard text for a failed system call on path.
std::string failureTextFor(platform::ErrorKind kind, const std::string& path);

// What went wrong, in the system's words when it gave a code, else in words
// of the kind ("No such file or directory" for a missing file).
std::string causeOf(platform::SystemError error);

// For a call that an interrupt cut short (kInterrupted): true when it is to
// be made again; when an interrupt is waiting the run ends instead, so a call
// that blocks (a pipe named as a file) does not hold the run past it.
bool retryAfterSignal();

}  // namespace orvanel
