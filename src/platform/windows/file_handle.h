#pragma once

#include <windows.h>

#include "platform/files.h"

namespace orvanel::platform {

// File keeps the handle as a number, so that no header outside this folder
// holds a system type.
inline HANDLE handleOf(const File& file) {
  return reinterpret_cast<HANDLE>(file.handle);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace orvanel::platform
