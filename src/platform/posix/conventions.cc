#include "platform/conventions.h"

namespace orvanel::platform {

std::string manualReference(std::string_view program) {
  return "man " + std::string(program);
}

std::string variableSetting(std::string_view name, std::string_view value) {
  return std::string(name) + "=" + std::string(value);
}

bool isSystemHelpSwitch(std::string_view) {
  return false;
}

std::string_view textLineEnd() {
  return "\n";
}

}  // namespace orvanel::platform
