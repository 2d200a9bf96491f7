#pragma once

#include <cstdint>

namespace orvanel {

// The small platform layer under the console: terminals, time, signals.

bool isTerminal(int fd);
// Rows and columns of the terminal on fd; false when it has no size.
bool terminalSize(int fd, int& rows, int& columns);
// True when the environment names a terminal that understands escapes.
bool terminalTypeUsable();
std::int64_t monotonicNanos();

// SIGINT, SIGTERM and SIGHUP only record the signal; the run ends at its next
// console operation. A second signal while one is pending ends the process at
// once, after restoring the terminal. SIGPIPE is ignored.
void installInterruptHandlers(bool liveTerminal);
// The signal waiting to end the run, or 0.
int pendingInterrupt();

// For a call that a signal cut short (EINTR): true when it is to be made
// again; when an interrupt is waiting the run ends instead, so a call that
// blocks (a pipe named as a file) does not hold the run past the interrupt.
bool retryAfterSignal();

// Pauses briefly, discards typed-ahead input, then reads one key without echo
// and restores the terminal's input mode.
void waitForKey(int fd);

}  // namespace orvanel
