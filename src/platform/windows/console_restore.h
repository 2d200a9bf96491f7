#pragma once

namespace orvanel::platform {

// Puts back the console input mode that beginRawKeys saved and the output
// mode that beginEscapeOutput set, if any. Safe from the
// thread the system runs console events on, and from the crash filter.
void restoreConsoleNow();

}  // namespace orvanel::platform
