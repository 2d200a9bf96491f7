#pragma once

#include "platform/files.h"

namespace orvanel {

// True when two statuses describe one file: the same device and the same
// identity on it, all 128 bits where the system gives that many (ReFS). An
// identity of 0 is one the system did not tell (a pipe, a console on
// Windows), never the same as another.
inline bool isSameFile(const platform::FileStatus& a, const platform::FileStatus& b) {
  return (a.identity != 0 || a.identityHigh != 0) && a.device == b.device &&
         a.identity == b.identity && a.identityHigh == b.identityHigh;
}

}  // namespace orvanel
