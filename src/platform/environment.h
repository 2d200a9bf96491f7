#pragma once

#include <string>

namespace orvanel::platform {

// The value of the environment variable name (bytes as they are on POSIX;
// code page 437 on Windows, as names are); false when it is not set.
bool environmentVariable(const std::string& name, std::string& value);

// True where the system gives file names drive letters of its own
// (Windows); elsewhere a drive letter is only a board's way of naming.
bool systemHasDriveLetters();

}  // namespace orvanel::platform
