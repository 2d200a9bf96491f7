#pragma once

#include "platform/system_error.h"

namespace orvanel::platform {

// The error for a code of GetLastError().
SystemError errorFromWindows(unsigned long code);

// The error GetLastError() holds now.
SystemError lastWindowsError();

}  // namespace orvanel::platform
