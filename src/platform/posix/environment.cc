/*
 * Looks up environment variables, leaving value untouched when one is unset, and reports no drive
 * letters.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace orvanel::platform {

bool environmentVariable(const std::string& name, std::string& value) {
  const char* found = std::getenv(name.c_str());
  if (found == nullptr) return false;
  value = found;
  return true;
}

bool systemHasDriveLetters() {
  return false;
}

}  // namespace orvanel::platform
