#pragma once

#include <string>
#include <vector>

namespace orvanel::platform {

// The program's arguments after its own name, as byte strings in the form
// the file calls take: on POSIX argv as it is; on Windows the wide command
// line in code page 437, whatever code page the machine is set to. A
// character code page 437 has no byte for becomes "?", which no Windows file
// name holds, so such a name is refused as a bad name rather than taken for
// another file.
std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace orvanel::platform
