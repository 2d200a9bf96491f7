#pragma once

#include <string>
#include <vector>

namespace orvanel::platform {

// The arguments of a wide command line after the program's name, split as
// the system splits them, each in code page 437 ("?" for a character it
// lacks). Always true (an empty or missing line has none).
bool argumentsOfCommandLine(const wchar_t* commandLine, std::vector<std::string>& arguments);

}  // namespace orvanel::platform
