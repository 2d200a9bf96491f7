#include "platform/interrupts.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <initializer_list>

#include "platform/posix/terminal_restore.h"

namespace orvanel::platform {

namespace {

volatile std::sig_atomic_t gPendingSignal = 0;
volatile std::sig_atomic_t gLiveTerminal = 0;
// Set past a point of no return: the run completes whatever comes.
volatile std::sig_atomic_t gPastNoReturn = 0;

// The path removeOnSecondInterrupt names, valid while gRemoveSet is 1.
char gRemovePath[4096];
volatile std::sig_atomic_t gRemoveSet = 0;

sigset_t interruptSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
  return signals;
}

void onInterrupt(int signal) {
  if (gPastNoReturn != 0) return;
  if (gPendingSignal != 0) {
    if (gLiveTerminal != 0) {
      static const char kReset[] = "\x1b[0m\r\n";
      ssize_t ignored = ::write(STDOUT_FILENO, kReset, sizeof kReset - 1);
      (void)ignored;
    }
    restoreKeyModeNow();
    if (gRemoveSet != 0) ::unlink(gRemovePath);
    ::_exit(128 + signal);
  }
  gPendingSignal = signal;
}

}  // namespace

void installInterruptHandlers(bool liveTerminal) {
  gLiveTerminal = liveTerminal ? 1 : 0;
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked read or write returns
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  // Past a file-size limit a write then fails (EFBIG), as on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
}

int pendingInterrupt() {
  return gPendingSignal;
}

int holdInterrupts() {
  sigset_t signals = interruptSignals();
  ::sigprocmask(SIG_BLOCK, &signals, nullptr);
  return gPendingSignal;
}

void releaseInterrupts(bool pastNoReturn) {
  // Before the unblocking, so that a held interrupt finds it set.
  if (pastNoReturn) gPastNoReturn = 1;
  sigset_t signals = interruptSignals();
  ::sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

void removeOnSecondInterrupt(const std::string& path) {
  gRemoveSet = 0;
  // A name too long for the room is left for a later run's clean-up.
  if (path.empty() || path.size() >= sizeof gRemovePath) return;
  std::memcpy(gRemovePath, path.c_str(), path.size() + 1);
  gRemoveSet = 1;
}

}  // namespace orvanel::platform
