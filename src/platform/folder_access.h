#pragma once

#include <string>

#include "platform/system_error.h"

namespace orvanel::platform {

// What making a new file in folder ("" for the current one) would meet,
// told without making one: a read-only file system, a folder the process
// may not write, or a file system that takes no new files (the kernel's
// process file system). Empty when nothing tells against it; the making
// itself may fail all the same.
SystemError newFileRefusedIn(const std::string& folder);

}  // namespace orvanel::platform
