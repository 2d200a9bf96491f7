#include "platform/conventions.h"

namespace orvanel::platform {

// The zip holds the manual as HTML pages in man\ beside the programs.
std::string manualReference(std::string_view program) {
  return "man\\" + std::string(program) + ".1.html beside the program";
}

std::string variableSetting(std::string_view name, std::string_view value) {
  return "set " + std::string(name) + "=" + std::string(value);
}

bool isSystemHelpSwitch(std::string_view argument) {
  return argument == "/?";
}

std::string_view textLineEnd() {
  return "\r\n";
}

}  // namespace orvanel::platform
