#pragma once

namespace orvanel::platform {

// Puts back the key mode that beginRawKeys saved, if any. Safe in a signal
// handler.
void restoreKeyModeNow();

}  // namespace orvanel::platform
