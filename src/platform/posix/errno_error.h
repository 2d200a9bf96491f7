#pragma once

#include "platform/system_error.h"

namespace orvanel::platform {

// The error for an errno value.
SystemError errorFromErrno(int code);

}  // namespace orvanel::platform
