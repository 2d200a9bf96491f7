/*
 * Answers questions about the terminal with ioctl, isatty and TERM, and switches key input between
 * line mode and single keys with termios. beginRawKeys stores the old mode in a global that
 * endRawKeys and restoreKeyModeNow both read, so the flag beside it must tell truly whether that
 * mode is filled in.
 */
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/posix/errno_error.h"
#include "platform/posix/file_descriptor.h"
#include "platform/posix/terminal_restore.h"

namespace orvanel::platform {

namespace {

// Saved only while keys are read raw, so that the interrupt handler can put
// it back.
struct termios gSavedMode {};
volatile std::sig_atomic_t gModeSaved = 0;

}  // namespace

void restoreKeyModeNow() {
  if (gModeSaved != 0) ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedMode);
}

File standardInput() {
  return File{STDIN_FILENO};
}

File standardOutput() {
  return File{STDOUT_FILENO};
}

File standardError() {
  return File{STDERR_FILENO};
}

bool isTerminal(const File& file) {
  return ::isatty(descriptorOf(file)) == 1;
}

bool terminalSize(const File& file, int& rows, int& columns) {
  struct winsize size {};
  if (::ioctl(descriptorOf(file), TIOCGWINSZ, &size) != 0) return false;
  rows = size.ws_row;
  columns = size.ws_col;
  return rows > 0 && columns > 0;
}

bool beginEscapeOutput(const File&) {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

void endEscapeOutput() {}

bool beginRawKeys(const File& input) {
  int fd = descriptorOf(input);
  struct termios mode {};
  if (::tcgetattr(fd, &mode) != 0) return false;
  // The flag goes up after the copy and before the terminal changes, so that an interrupt during
  // the switch has a mode to put back.
  gSavedMode = mode;
  gModeSaved = 1;
  struct termios raw = mode;
  // ISIG stays set, so Ctrl-C still raises a signal instead of arriving as a key.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &raw);
  return true;
}

void discardTypedKeys(const File& input) {
  ::tcflush(descriptorOf(input), TCIFLUSH);
}

SystemError readKey(const File& input, char& key) {
  ssize_t got = ::read(descriptorOf(input), &key, 1);
  if (got < 0) return errorFromErrno(errno);
  // End of input sets no errno, so EIO is given in its place and becomes kIo.
  if (got == 0) return errorFromErrno(EIO);
  return {};
}

void endRawKeys(const File& input) {
  if (gModeSaved == 0) return;
  ::tcsetattr(descriptorOf(input), TCSANOW, &gSavedMode);
  gModeSaved = 0;
}

}  // namespace orvanel::platform
