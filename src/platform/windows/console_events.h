#pragma once

namespace orvanel::platform {

// The POSIX signal that a console event stands for: Ctrl-C and Ctrl-Break
// are SIGINT; the console window closing and the system shutting down are
// SIGHUP; 0 for a logoff, which is ignored.
int signalForConsoleEvent(unsigned long event);

}  // namespace orvanel::platform
