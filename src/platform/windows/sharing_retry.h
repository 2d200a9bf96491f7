#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace orvanel::platform {

// Virus scanners, indexers and backup programs open a file just written and
// closed, for a moment. An open or a replace refused by sharing, by access
// or by the old file not going away is tried again for about a second
// before the refusal stands.
bool isMomentaryRefusal(DWORD code);

// When the refusal that came at or after start may still pass: waits a
// little and gives true; false once the time for retries is over.
bool waitBeforeRetry(ULONGLONG start);

}  // namespace orvanel::platform
