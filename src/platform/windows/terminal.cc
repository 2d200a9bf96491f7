#define WIN32_LEAN_AND_MEAN
#include "platform/terminal.h"

#include <windows.h>

#include <chrono>
#include <mutex>

#include "platform/interrupts.h"
#include "platform/windows/console_restore.h"
#include "platform/windows/console_writer.h"
#include "platform/windows/file_handle.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_error.h"

namespace orvanel::platform {

namespace {

// How often a key wait looks for an interrupt.
constexpr DWORD kKeyPollMilliseconds = 50;

// The console's modes as the run found them, to be put back at its end,
// from the console-event thread or from the crash filter: under the lock,
// which the event thread takes when it can (it must not wait for good on a
// run's thread stuck in the console).
constexpr auto kEventWait = std::chrono::milliseconds(200);
std::timed_mutex gModes;
HANDLE gEscapeOutput = INVALID_HANDLE_VALUE;
DWORD gSavedOutputMode = 0;
DWORD gEscapeMode = 0;
bool gEscapeSaved = false;

HANDLE gKeyInput = INVALID_HANDLE_VALUE;
DWORD gSavedInputMode = 0;
bool gKeysSaved = false;

File standardFile(DWORD which) {
  return File{reinterpret_cast<std::intptr_t>(::GetStdHandle(which))};
}

bool isModifierKey(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

}  // namespace

void restoreConsoleNow() {
  std::unique_lock lock(gModes, kEventWait);
  if (gKeysSaved) ::SetConsoleMode(gKeyInput, gSavedInputMode);
  gKeysSaved = false;
  if (gEscapeSaved) {
    endConsoleText();
    ::SetConsoleMode(gEscapeOutput, gSavedOutputMode);
  }
  gEscapeSaved = false;
}

File standardInput() {
  return standardFile(STD_INPUT_HANDLE);
}

File standardOutput() {
  return standardFile(STD_OUTPUT_HANDLE);
}

File standardError() {
  return standardFile(STD_ERROR_HANDLE);
}

bool isTerminal(const File& file) {
  DWORD mode = 0;
  return ::GetConsoleMode(handleOf(file), &mode) != 0;
}

bool terminalSize(const File& file, int& rows, int& columns) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(handleOf(file), &info)) return false;
  rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  columns = info.srWindow.Right - info.srWindow.Left + 1;
  return rows > 0 && columns > 0;
}

bool beginEscapeOutput(const File& output) {
  HANDLE handle = handleOf(output);
  DWORD mode = 0;
  if (!::GetConsoleMode(handle, &mode)) return false;
  // Line ends keep their carriage return, as a POSIX terminal gives it.
  DWORD escapes = (mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING) &
                  ~static_cast<DWORD>(DISABLE_NEWLINE_AUTO_RETURN);
  std::lock_guard lock(gModes);
  if (!::SetConsoleMode(handle, escapes)) return false;
  gEscapeOutput = handle;
  gSavedOutputMode = mode;
  gEscapeMode = escapes;
  gEscapeSaved = true;
  // The code page stays as it is: the text goes to the console as UTF-16.
  beginConsoleText(handle, consoleIgnoresEscapes(handle));
  return true;
}

void endEscapeOutput() {
  std::lock_guard lock(gModes);
  if (!gEscapeSaved) return;
  gEscapeSaved = false;
  endConsoleText();
  ::SetConsoleMode(gEscapeOutput, gSavedOutputMode);
}

// Nothing is written while a key is awaited: the console has its own output
// mode back meanwhile, and its input mode is not changed at all (a console
// read of input records neither echoes nor waits for a line), so a run
// killed at the wait leaves the console as it found it. Only a console
// without Ctrl-C as an event gets that, for the wait.
bool beginRawKeys(const File& input) {
  HANDLE handle = handleOf(input);
  DWORD mode = 0;
  if (!::GetConsoleMode(handle, &mode)) return false;
  std::lock_guard lock(gModes);
  if ((mode & ENABLE_PROCESSED_INPUT) == 0) {
    gKeyInput = handle;
    gSavedInputMode = mode;
    gKeysSaved = ::SetConsoleMode(handle, mode | ENABLE_PROCESSED_INPUT) != 0;
  }
  if (gEscapeSaved) ::SetConsoleMode(gEscapeOutput, gSavedOutputMode);
  return true;
}

void discardTypedKeys(const File& input) {
  ::FlushConsoleInputBuffer(handleOf(input));
}

SystemError readKey(const File& input, char& key) {
  HANDLE handle = handleOf(input);
  for (;;) {
    if (pendingInterrupt() != 0) return SystemError{ErrorKind::kInterrupted, 0};
    DWORD waited = ::WaitForSingleObject(handle, kKeyPollMilliseconds);
    if (waited == WAIT_TIMEOUT) continue;
    if (waited != WAIT_OBJECT_0) return lastWindowsError();
    INPUT_RECORD record{};
    DWORD got = 0;
    if (!::ReadConsoleInputW(handle, &record, 1, &got)) return lastWindowsError();
    if (got == 0 || record.EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
    if (!event.bKeyDown || isModifierKey(event.wVirtualKeyCode)) continue;
    wchar_t unit = event.uChar.UnicodeChar;
    if (unit == 0) continue;  // a key without a character
    char byte = cp437ByteOf(unit);
    key = byte != 0 ? byte : '?';
    return {};
  }
}

void endRawKeys(const File&) {
  std::lock_guard lock(gModes);
  if (gKeysSaved) ::SetConsoleMode(gKeyInput, gSavedInputMode);
  gKeysSaved = false;
  if (gEscapeSaved) ::SetConsoleMode(gEscapeOutput, gEscapeMode);
}

}  // namespace orvanel::platform
