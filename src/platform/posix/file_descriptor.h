#pragma once

#include "platform/files.h"

namespace orvanel::platform {

// File keeps the descriptor as a number, so that no header outside this
// folder holds a system type.
inline int descriptorOf(const File& file) {
  return static_cast<int>(file.handle);
}

}  // namespace orvanel::platform
