#pragma once

namespace orvanel::platform {

// The POSIX signal that a console event stands for: Ctrl-C and Ctrl-Break
// are SIGINT; the console window closing, the user logging off and the
// system shutting down are SIGHUP.
int signalForConsoleEvent(unsigned long event);

}  // namespace orvanel::platform
