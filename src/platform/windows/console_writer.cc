#include "platform/windows/console_writer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/windows/windows_error.h"
#include "terminal/escape_reader.h"

namespace orvanel::platform {

namespace {

constexpr WORD kForegroundBits =
    FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE | FOREGROUND_INTENSITY;
constexpr WORD kBackgroundBits =
    BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_BLUE | BACKGROUND_INTENSITY;

// The event thread waits no longer than this for a write under way (a
// console whose output is held by a selection may hold it for good).
constexpr auto kEventWait = std::chrono::milliseconds(200);

// The writer's state, touched by the run's thread while it writes and by the
// console-event thread when it ends the run: always under the lock.
struct ConsoleText {
  HANDLE output = INVALID_HANDLE_VALUE;
  bool carryOut = false;
  WORD ownAttributes = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
  EscapeReader reader;
  std::string held;  // without carrying out: a UTF-8 character cut short
};

std::timed_mutex gLock;
ConsoleText gText;
// The handle written through, read without the lock by every writeFile.
std::atomic<HANDLE> gActive{INVALID_HANDLE_VALUE};

// An ANSI colour number (red 1, green 2, blue 4, bright 8) as the console's
// foreground bits.
WORD foregroundBitsOf(int ansi) {
  return static_cast<WORD>(
      ((ansi & 1) != 0 ? FOREGROUND_RED : 0) | ((ansi & 2) != 0 ? FOREGROUND_GREEN : 0) |
      ((ansi & 4) != 0 ? FOREGROUND_BLUE : 0) | ((ansi & 8) != 0 ? FOREGROUND_INTENSITY : 0));
}

WORD attributesOf(const EscapeColours& colours, WORD own) {
  WORD foreground = colours.foreground < 0 ? static_cast<WORD>(own & kForegroundBits)
                                           : foregroundBitsOf(colours.foreground);
  if (colours.bold) foreground |= FOREGROUND_INTENSITY;
  WORD background = colours.background < 0
                        ? static_cast<WORD>(own & kBackgroundBits)
                        : static_cast<WORD>(foregroundBitsOf(colours.background) << 4);
  return static_cast<WORD>((own & ~(kForegroundBits | kBackgroundBits)) | foreground | background);
}

void appendUtf16(std::wstring& out, char32_t code) {
  if (code >= 0x10000) {
    code -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
  } else {
    out.push_back(static_cast<wchar_t>(code));
  }
}

SystemError writeWide(HANDLE output, std::wstring& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD put = 0;
    if (!::WriteConsoleW(output, text.data() + done, static_cast<DWORD>(text.size() - done), &put,
                         nullptr)) {
      return lastWindowsError();
    }
    if (put == 0) return errorFromWindows(ERROR_WRITE_FAULT);
    done += put;
  }
  text.clear();
  return {};
}

// Blanks count cells from at in the colours in force.
void blank(HANDLE output, COORD at, DWORD count, WORD attributes) {
  DWORD done = 0;
  ::FillConsoleOutputCharacterW(output, L' ', count, at, &done);
  ::FillConsoleOutputAttribute(output, attributes, count, at, &done);
}

// Cell number of a place in the window, counted from its top left.
DWORD cellOf(const SMALL_RECT& window, int width, COORD at) {
  return static_cast<DWORD>(at.Y - window.Top) * static_cast<DWORD>(width) +
         static_cast<DWORD>(at.X);
}

void erase(HANDLE output, const CONSOLE_SCREEN_BUFFER_INFO& info, const EscapeStep& step) {
  const SMALL_RECT& window = info.srWindow;
  const int width = info.dwSize.X;
  const COORD cursor = info.dwCursorPosition;
  const WORD attributes = info.wAttributes;
  if (step.kind == EscapeStepKind::kEraseLine) {
    const COORD start{0, cursor.Y};
    if (step.erase == 0) blank(output, cursor, static_cast<DWORD>(width - cursor.X), attributes);
    if (step.erase == 1) blank(output, start, static_cast<DWORD>(cursor.X + 1), attributes);
    if (step.erase == 2) blank(output, start, static_cast<DWORD>(width), attributes);
    return;
  }
  const COORD top{0, window.Top};
  const DWORD all = static_cast<DWORD>(width) * static_cast<DWORD>(window.Bottom - window.Top + 1);
  const DWORD before = std::min(cellOf(window, width, cursor), all);
  if (step.erase == 0) blank(output, cursor, all - before, attributes);
  if (step.erase == 1) blank(output, top, before + 1, attributes);
  if (step.erase >= 2) blank(output, top, all, attributes);
}

void move(HANDLE output, const CONSOLE_SCREEN_BUFFER_INFO& info, const EscapeStep& step) {
  const SMALL_RECT& window = info.srWindow;
  int row = step.row - 1;
  int column = step.column - 1;
  if (step.kind == EscapeStepKind::kMoveBy) {
    row += info.dwCursorPosition.Y - window.Top + 1;
    column += info.dwCursorPosition.X - window.Left + 1;
  }
  row = std::clamp(window.Top + row, static_cast<int>(window.Top), static_cast<int>(window.Bottom));
  column = std::clamp(window.Left + column, static_cast<int>(window.Left),
                      static_cast<int>(window.Right));
  ::SetConsoleCursorPosition(output, COORD{static_cast<SHORT>(column), static_cast<SHORT>(row)});
}

// Carries out one step that is no text; text waits in the caller's buffer
// and has been written before.
void carryOut(ConsoleText& state, const EscapeStep& step) {
  if (step.kind == EscapeStepKind::kColours) {
    ::SetConsoleTextAttribute(state.output, attributesOf(step.colours, state.ownAttributes));
    return;
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(state.output, &info)) return;
  switch (step.kind) {
    case EscapeStepKind::kMoveTo:
    case EscapeStepKind::kMoveBy:
      move(state.output, info, step);
      break;
    case EscapeStepKind::kEraseScreen:
    case EscapeStepKind::kEraseLine:
      erase(state.output, info, step);
      break;
    default:
      break;  // nothing that shows
  }
}

SystemError writeCarriedOut(ConsoleText& state, std::string_view input) {
  std::wstring text;
  EscapeStep step;
  while (readEscapeStep(state.reader, input, step)) {
    if (step.kind == EscapeStepKind::kCharacter || step.kind == EscapeStepKind::kControl) {
      // Controls go as they are: the console's processed output acts on them.
      appendUtf16(text, step.character);
      continue;
    }
    if (SystemError error = writeWide(state.output, text)) return error;
    carryOut(state, step);
  }
  return writeWide(state.output, text);
}

// The length of the start of bytes that holds whole UTF-8 characters only:
// a character cut at the end is left for the next write.
std::size_t wholeCharacters(std::string_view bytes) {
  const std::size_t size = bytes.size();
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, size); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if ((byte & 0xC0) == 0x80) continue;
    std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  return size;
}

SystemError writePassedOn(ConsoleText& state, std::string_view input) {
  std::string bytes = std::move(state.held);
  state.held.clear();
  bytes.append(input);
  const std::size_t whole = wholeCharacters(bytes);
  state.held = bytes.substr(whole);
  if (whole == 0) return {};
  int length = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(whole), nullptr, 0);
  if (length <= 0) return lastWindowsError();
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(whole), text.data(), length);
  return writeWide(state.output, text);
}

}  // namespace

bool consoleIgnoresEscapes(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO before{};
  if (!::GetConsoleScreenBufferInfo(output, &before) || before.dwSize.X < 2) return false;
  // Probed at the start of the cursor's row, where two cells never wrap.
  const SHORT row = before.dwCursorPosition.Y;
  CHAR_INFO saved[2]{};
  SMALL_RECT area{0, row, 1, row};
  bool readBack = ::ReadConsoleOutputW(output, saved, COORD{2, 1}, COORD{0, 0}, &area) != 0;
  ::SetConsoleCursorPosition(output, COORD{0, row});
  // Saving the cursor (ESC 7) changes nothing that shows.
  DWORD put = 0;
  ::WriteConsoleW(output,
                  L"\x1b"
                  L"7",
                  2, &put, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO after{};
  bool ignored = ::GetConsoleScreenBufferInfo(output, &after) &&
                 (after.dwCursorPosition.X != 0 || after.dwCursorPosition.Y != row);
  if (ignored && readBack) {
    area = SMALL_RECT{0, row, 1, row};
    ::WriteConsoleOutputW(output, saved, COORD{2, 1}, COORD{0, 0}, &area);
  }
  ::SetConsoleCursorPosition(output, before.dwCursorPosition);
  return ignored;
}

void beginConsoleText(HANDLE output, bool carryOutEscapes) {
  std::lock_guard lock(gLock);
  gText = ConsoleText{};
  gText.output = output;
  gText.carryOut = carryOutEscapes;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(output, &info)) gText.ownAttributes = info.wAttributes;
  gActive = output;
}

void endConsoleText() {
  // Taken when it can be: a write stuck in the console must not keep the
  // console from being put back.
  std::unique_lock lock(gLock, kEventWait);
  HANDLE output = gActive.exchange(INVALID_HANDLE_VALUE);
  if (output != INVALID_HANDLE_VALUE && gText.carryOut) {
    ::SetConsoleTextAttribute(output, gText.ownAttributes);
  }
}

void resetConsoleNow() {
  std::unique_lock lock(gLock, kEventWait);
  HANDLE output = gActive.load();
  if (output == INVALID_HANDLE_VALUE) return;
  std::wstring reset = L"\r\n";
  if (gText.carryOut) {
    ::SetConsoleTextAttribute(output, gText.ownAttributes);
  } else {
    reset.insert(0, L"\x1b[0m");
  }
  writeWide(output, reset);
}

bool isConsoleText(HANDLE handle) {
  HANDLE active = gActive.load();
  return active != INVALID_HANDLE_VALUE && active == handle;
}

SystemError writeConsoleText(const char* data, std::size_t size) {
  std::lock_guard lock(gLock);
  // Ended while this write waited for the lock: the console is put back.
  if (gActive.load() == INVALID_HANDLE_VALUE) return {};
  std::string_view input(data, size);
  return gText.carryOut ? writeCarriedOut(gText, input) : writePassedOn(gText, input);
}

}  // namespace orvanel::platform
