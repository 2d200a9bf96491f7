#pragma once

#include <string>

namespace orvanel {

// The directory part of a path with its trailing "/" ("" for the current
// directory), and the last component.
std::string directoryOf(const std::string& path);
std::string baseNameOf(const std::string& path);

}  // namespace orvanel
