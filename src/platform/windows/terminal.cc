#define WIN32_LEAN_AND_MEAN
#include "platform/terminal.h"

#include <windows.h>

#include <atomic>

#include "platform/interrupts.h"
#include "platform/windows/console_escapes.h"
#include "platform/windows/console_restore.h"
#include "platform/windows/file_handle.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_error.h"

namespace orvanel::platform {

namespace {

// How often a key wait looks for an interrupt.
constexpr DWORD kKeyPollMilliseconds = 50;

// What beginEscapeOutput changed, to be put back at the end or from the
// console event thread. The flags are taken with exchange, so the work is
// done once.
HANDLE gEscapeOutput = INVALID_HANDLE_VALUE;
DWORD gSavedOutputMode = 0;
UINT gSavedOutputCodePage = 0;
UINT gSavedInputCodePage = 0;
std::atomic<bool> gEscapeSaved{false};

HANDLE gKeyInput = INVALID_HANDLE_VALUE;
DWORD gSavedInputMode = 0;
std::atomic<bool> gKeysSaved{false};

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
  if (gKeysSaved.exchange(false)) ::SetConsoleMode(gKeyInput, gSavedInputMode);
  endEscapeOutput();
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
  if (!::SetConsoleMode(handle, escapes)) return false;
  gEscapeOutput = handle;
  gSavedOutputMode = mode;
  gSavedOutputCodePage = ::GetConsoleOutputCP();
  gSavedInputCodePage = ::GetConsoleCP();
  gEscapeSaved = true;
  if (!::SetConsoleOutputCP(CP_UTF8)) {
    endEscapeOutput();
    return false;
  }
  if (consoleIgnoresEscapes(handle)) beginTranslation(handle);
  return true;
}

void endEscapeOutput() {
  if (!gEscapeSaved.exchange(false)) return;
  endTranslation();
  ::SetConsoleMode(gEscapeOutput, gSavedOutputMode);
  if (gSavedOutputCodePage != 0) ::SetConsoleOutputCP(gSavedOutputCodePage);
  if (gSavedInputCodePage != 0) ::SetConsoleCP(gSavedInputCodePage);
}

bool beginRawKeys(const File& input) {
  HANDLE handle = handleOf(input);
  DWORD mode = 0;
  if (!::GetConsoleMode(handle, &mode)) return false;
  gKeyInput = handle;
  gSavedInputMode = mode;
  gKeysSaved = true;
  // Single key events, no echo; Ctrl-C stays an interrupt.
  ::SetConsoleMode(handle, ENABLE_PROCESSED_INPUT);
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
  if (gKeysSaved.exchange(false)) ::SetConsoleMode(gKeyInput, gSavedInputMode);
}

}  // namespace orvanel::platform
