#pragma once

// Interrupts from outside: SIGINT, SIGTERM and SIGHUP on POSIX; Ctrl-C and
// Ctrl-Break (as SIGINT) and the closing of the console window (as SIGHUP)
// on Windows.
#include <string>

namespace orvanel::platform {

// Signal numbers as POSIX gives them, on every system, so that an exit code
// of 128 + signal is the same everywhere.
constexpr int kSigHup = 1;
constexpr int kSigInt = 2;
constexpr int kSigTerm = 15;

// From now on an interrupt only records itself; the run looks for it at its
// next console operation and at each blocking call cut short. A second
// interrupt while one is pending ends the process at once with 128 + its
// number, after resetting the terminal's colours (when liveTerminal), the
// key mode (beginRawKeys) and the escape mode (beginEscapeOutput). A write to
// a closed pipe, or past the file-size limit, fails as an error instead of
// ending the process.
void installInterruptHandlers(bool liveTerminal);

// The number of the interrupt waiting to end the run, or 0.
int pendingInterrupt();

// The point of no return of a step that must be done whole or not at all.
// holdInterrupts holds back every interrupt from now on (they wait, unseen)
// and returns the number of one that came before, or 0. releaseInterrupts
// lets them through again: with pastNoReturn, every interrupt from then on,
// a held one too, is disregarded, so that the run completes; otherwise they
// are taken as before.
int holdInterrupts();
void releaseInterrupts(bool pastNoReturn);

// The file a second interrupt deletes before it ends the process: the run's
// own temporary display file, which no later run would take for its own.
// "" for none. The name is copied into room the handler keeps.
void removeOnSecondInterrupt(const std::string& path);

}  // namespace orvanel::platform
