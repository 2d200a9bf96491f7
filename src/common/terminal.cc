/*
 * Wraps the POSIX calls for terminal checks, a monotonic clock, interrupt signals and a wait for
 * one key. The signal handler and the ordinary code share the variables below: the first signal is
 * only recorded in gPendingSignal, which the other functions look at once they run again. That is
 * why a blocking call must come back with EINTR, so that its caller can see the recorded signal.
 */
#include "common/terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "common/run_end.h"

namespace orvanel {

namespace {

volatile std::sig_atomic_t gPendingSignal = 0;
volatile std::sig_atomic_t gLiveTerminal = 0;
// Saved only while a key is awaited, so the handler can put it back.
struct termios gSavedMode {};
volatile std::sig_atomic_t gModeSaved = 0;

// Keeps to write, tcsetattr and _exit, which are async-signal-safe; exit would run cleanup code in
// the middle of whatever was interrupted.
void onInterrupt(int signal) {
  if (gPendingSignal != 0) {
    if (gLiveTerminal != 0) {
      static const char kReset[] = "\x1b[0m\r\n";
      ssize_t ignored = ::write(STDOUT_FILENO, kReset, sizeof kReset - 1);
      (void)ignored;
    }
    if (gModeSaved != 0) ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedMode);
    ::_exit(128 + signal);
  }
  gPendingSignal = signal;
}

}  // namespace

bool isTerminal(int fd) {
  return ::isatty(fd) == 1;
}

bool terminalSize(int fd, int& rows, int& columns) {
  struct winsize size {};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0) return false;
  rows = size.ws_row;
  columns = size.ws_col;
  // The ioctl can succeed and still report 0 by 0, which counts as having no size.
  return rows > 0 && columns > 0;
}

bool terminalTypeUsable() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

std::int64_t monotonicNanos() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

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

bool retryAfterSignal() {
  int signal = gPendingSignal;
  if (signal != 0) endRun(128 + signal);
  return true;
}

void waitForKey(int fd) {
  struct timespec pause {
    0, 300 * 1000 * 1000
  };
  // nanosleep puts the time left back into pause, so an unrelated signal does not start the 300 ms
  // afresh.
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR && gPendingSignal == 0) {
  }
  if (gPendingSignal != 0) return;
  struct termios mode {};
  if (::tcgetattr(fd, &mode) != 0) return;
  gSavedMode = mode;
  gModeSaved = 1;
  struct termios raw = mode;
  // ISIG stays set, so Ctrl-C still raises SIGINT while a key is awaited.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &raw);
  ::tcflush(fd, TCIFLUSH);
  char key = 0;
  while (::read(fd, &key, 1) < 0 && errno == EINTR && gPendingSignal == 0) {
  }
  // A key that sends several bytes (an arrow, a function key) is one key:
  // the rest of it must not reach the shell.
  ::tcflush(fd, TCIFLUSH);
  ::tcsetattr(fd, TCSANOW, &mode);
  gModeSaved = 0;
}

}  // namespace orvanel
