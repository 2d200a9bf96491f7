#include "platform/interrupts.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

#include "platform/posix/terminal_restore.h"

namespace orvanel::platform {

namespace {

volatile std::sig_atomic_t gPendingSignal = 0;
volatile std::sig_atomic_t gLiveTerminal = 0;

void onInterrupt(int signal) {
  if (gPendingSignal != 0) {
    if (gLiveTerminal != 0) {
      static const char kReset[] = "\x1b[0m\r\n";
      ssize_t ignored = ::write(STDOUT_FILENO, kReset, sizeof kReset - 1);
      (void)ignored;
    }
    restoreKeyModeNow();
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
}

int pendingInterrupt() {
  return gPendingSignal;
}

}  // namespace orvanel::platform
