/*
 * Reads environment variables through the wide-character API, converting names from code page 437
 * and values back to it.
 */
#define WIN32_LEAN_AND_MEAN
#include "platform/environment.h"

#include <windows.h>

#include <string>

#include "platform/windows/wide_names.h"

namespace orvanel::platform {

bool environmentVariable(const std::string& name, std::string& value) {
  std::wstring wideName = wideFromCp437(name);
  std::wstring wide(256, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    DWORD length =
        ::GetEnvironmentVariableW(wideName.c_str(), wide.data(), static_cast<DWORD>(wide.size()));
    // Zero means missing or set but empty; only the error code, cleared beforehand, separates
    // them.
    if (length == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
      value.clear();
      return true;
    }
    // Too small: length is the room needed, the terminating NUL included.
    if (length >= wide.size()) {
      // A 300-character value returns 301 first, then 300, which is below the new size and ends
      // the loop.
      wide.resize(length);
      continue;
    }
    value = cp437FromWide(wide.data(), length);
    return true;
  }
}

bool systemHasDriveLetters() {
  return true;
}

}  // namespace orvanel::platform
