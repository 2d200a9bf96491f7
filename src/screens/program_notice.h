#pragma once

#include <string>
#include <string_view>

namespace orvanel {

// What --version prints for program, as GNU tools print it: the name and
// the version on the first line, then the copyright and the licence.
std::string versionText(std::string_view program);

// The last lines of every program's --help: where its manual is on this
// system and where to report bugs.
std::string helpFooter(std::string_view program);

}  // namespace orvanel
