/*
 * Plays the part of a terminal for a console that does not act on escape sequences.
 * writeTranslated splits the bytes into text, which is gathered as UTF-16 and written in one go,
 * and sequences, which carryOut turns into console calls. The colours in force and any unfinished
 * tail live in globals between calls, so there is one translated output at a time, and
 * beginTranslation must come before the first write.
 */
#include "platform/windows/console_escapes.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/windows_error.h"

namespace orvanel::platform {

namespace {

constexpr char kEscape = '\x1b';
constexpr WORD kForegroundBits = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
constexpr WORD kBackgroundBits = BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_BLUE;

// INVALID_HANDLE_VALUE stands for no translation under way.
std::atomic<HANDLE> gTranslated{INVALID_HANDLE_VALUE};
WORD gDefaultAttributes = kForegroundBits;
WORD gAttributes = kForegroundBits;
std::string gPending;  // the start of a sequence or a character cut short

// ANSI colour numbers (red 1, green 2, blue 4) as console attribute bits.
WORD foregroundOf(int ansi) {
  // The console orders its bits the other way round, with red 4 and blue 1, so each is moved by
  // itself: ANSI 1 becomes 4, and ANSI 3 becomes 6.
  return static_cast<WORD>(((ansi & 1) != 0 ? FOREGROUND_RED : 0) |
                           ((ansi & 2) != 0 ? FOREGROUND_GREEN : 0) |
                           ((ansi & 4) != 0 ? FOREGROUND_BLUE : 0));
}

WORD backgroundOf(int ansi) {
  // The background bits are the foreground ones four places higher.
  return static_cast<WORD>(foregroundOf(ansi) << 4);
}

// Takes digits and semicolons only, which is what the scan in writeTranslated lets through. A
// missing number is 0, so "" gives {0} and ";5" gives {0, 5}; there is thus a values[0] to read in
// every case.
std::vector<int> parametersOf(std::string_view text) {
  std::vector<int> values(1, 0);
  for (char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

// Applies the numbers from left to right, each on the result of the one before, and passes over
// those it does not know. With default attributes of 7, "0;97;44" goes from 7 to 0x0F and then to
// 0x1F, bright white on blue.
void applyRendition(const std::vector<int>& values) {
  WORD attributes = gAttributes;
  for (int value : values) {
    if (value == 0) {
      attributes = gDefaultAttributes;
    } else if (value == 1) {
      attributes |= FOREGROUND_INTENSITY;
    } else if (value >= 30 && value <= 37) {
      attributes = static_cast<WORD>((attributes & ~(kForegroundBits | FOREGROUND_INTENSITY)) |
                                     foregroundOf(value - 30));
    } else if (value >= 90 && value <= 97) {
      attributes = static_cast<WORD>((attributes & ~kForegroundBits) | foregroundOf(value - 90) |
                                     FOREGROUND_INTENSITY);
    } else if (value == 39) {
      attributes =
          static_cast<WORD>((attributes & ~(kForegroundBits | FOREGROUND_INTENSITY)) |
                            (gDefaultAttributes & (kForegroundBits | FOREGROUND_INTENSITY)));
    } else if (value >= 40 && value <= 47) {
      attributes = static_cast<WORD>((attributes & ~(kBackgroundBits | BACKGROUND_INTENSITY)) |
                                     backgroundOf(value - 40));
    } else if (value >= 100 && value <= 107) {
      attributes = static_cast<WORD>((attributes & ~kBackgroundBits) | backgroundOf(value - 100) |
                                     BACKGROUND_INTENSITY);
    } else if (value == 49) {
      attributes =
          static_cast<WORD>((attributes & ~(kBackgroundBits | BACKGROUND_INTENSITY)) |
                            (gDefaultAttributes & (kBackgroundBits | BACKGROUND_INTENSITY)));
    }
  }
  gAttributes = attributes;
}

// Blanks count cells from at in the colours in force.
void blank(HANDLE output, COORD at, DWORD count) {
  DWORD done = 0;
  ::FillConsoleOutputCharacterW(output, L' ', count, at, &done);
  ::FillConsoleOutputAttribute(output, gAttributes, count, at, &done);
}

void carryOut(HANDLE output, char final, std::string_view text) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(output, &info)) return;
  const SMALL_RECT window = info.srWindow;
  const int width = info.dwSize.X;
  std::vector<int> values = parametersOf(text);
  switch (final) {
    case 'H':
    case 'f': {
      // A row or column left out or 0 means 1, so a bare ESC [ H goes to the top left corner.
      int row = values[0] > 0 ? values[0] : 1;
      int column = values.size() > 1 && values[1] > 0 ? values[1] : 1;
      // Positions count from the visible window, not from the buffer: with the window's top at row
      // 100 and its left at 0, "5;10" becomes X 9, Y 104.
      COORD at{static_cast<SHORT>(window.Left + column - 1),
               static_cast<SHORT>(window.Top + row - 1)};
      if (at.X > window.Right) at.X = window.Right;
      if (at.Y > window.Bottom) at.Y = window.Bottom;
      ::SetConsoleCursorPosition(output, at);
      break;
    }
    case 'J': {
      COORD top{0, window.Top};
      const int rows = window.Bottom - window.Top + 1;
      const DWORD all = static_cast<DWORD>(width) * static_cast<DWORD>(rows);
      if (values[0] == 2) {
        blank(output, top, all);
      } else if (values[0] == 0) {
        const COORD at = info.dwCursorPosition;
        // Cells are counted by the buffer's width because a fill runs on from one buffer row into
        // the next. With 80 columns, 25 rows and the cursor at column 10 of the window's third
        // row, 170 cells lie before it and 1830 are blanked.
        const int cellsBefore = (at.Y - window.Top) * width + at.X;
        const DWORD before = static_cast<DWORD>(cellsBefore);
        // A cursor above the window makes the count negative, which is huge as a DWORD, so this
        // test also keeps the fill from starting there.
        if (before < all) blank(output, at, all - before);
      }
      break;
    }
    case 'K':
      if (values[0] == 0) {
        const COORD at = info.dwCursorPosition;
        blank(output, at, static_cast<DWORD>(width - at.X));
      }
      break;
    case 'm':
      applyRendition(values);
      ::SetConsoleTextAttribute(output, gAttributes);
      break;
    default:
      break;  // nothing else is written
  }
}

// The length of the UTF-8 character that lead begins; 1 for a stray byte.
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

void appendCharacter(std::wstring& out, std::string_view bytes) {
  auto lead = static_cast<unsigned char>(bytes[0]);
  char32_t code = lead;
  if (bytes.size() > 1) {
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // E2 94 80 thus gives 2, then 0x94, then 0x2500.
    code = lead & (0x7F >> bytes.size());
    for (std::size_t i = 1; i < bytes.size(); ++i) {
      code = code << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    }
  }
  if (code >= 0x10000) {
    // Beyond 16 bits a character takes a surrogate pair: U+1F600 leaves 0xF600, which gives D83D
    // and DE00.
    code -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
  } else {
    out.push_back(static_cast<wchar_t>(code));
  }
}

SystemError writeText(HANDLE output, std::wstring& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD put = 0;
    if (!::WriteConsoleW(output, text.data() + done, static_cast<DWORD>(text.size() - done), &put,
                         nullptr)) {
      return lastWindowsError();
    }
    // A call that succeeds but writes nothing would otherwise keep this loop going for ever.
    if (put == 0) return errorFromWindows(ERROR_WRITE_FAULT);
    done += put;
  }
  text.clear();
  return {};
}

}  // namespace

bool consoleIgnoresEscapes(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO before{};
  if (!::GetConsoleScreenBufferInfo(output, &before) || before.dwSize.X < 2) return false;
  // Probed at the start of the cursor's row, where two cells never wrap.
  const SHORT row = before.dwCursorPosition.Y;
  // Room for the two characters, ESC and 7, that a console ignoring the sequence would print over.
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
  // A console that obeys the sequence leaves the cursor at column 0; one that prints it moves the
  // cursor on.
  bool ignored = ::GetConsoleScreenBufferInfo(output, &after) &&
                 (after.dwCursorPosition.X != 0 || after.dwCursorPosition.Y != row);
  if (ignored && readBack) {
    // ReadConsoleOutputW stores the rectangle it really read in area, so it is set afresh.
    area = SMALL_RECT{0, row, 1, row};
    ::WriteConsoleOutputW(output, saved, COORD{2, 1}, COORD{0, 0}, &area);
  }
  ::SetConsoleCursorPosition(output, before.dwCursorPosition);
  return ignored;
}

void beginTranslation(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(output, &info)) gDefaultAttributes = info.wAttributes;
  gAttributes = gDefaultAttributes;
  gPending.clear();
  // Set last, so that whoever sees the handle finds the colours and the empty tail ready.
  gTranslated = output;
}

void endTranslation() {
  // The exchange lets one caller alone take the handle, so a second call restores nothing.
  HANDLE output = gTranslated.exchange(INVALID_HANDLE_VALUE);
  if (output != INVALID_HANDLE_VALUE) ::SetConsoleTextAttribute(output, gDefaultAttributes);
}

bool isTranslated(HANDLE handle) {
  HANDLE translated = gTranslated.load();
  return translated != INVALID_HANDLE_VALUE && translated == handle;
}

SystemError writeTranslated(const char* data, std::size_t size) {
  HANDLE output = gTranslated.load();
  // The tail of the last call goes in front: "ESC [ 3" followed by "1m" is read as one sequence.
  std::string bytes = std::move(gPending);
  gPending.clear();
  bytes.append(data, size);
  std::wstring text;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] == kEscape) {
      // Text gathered so far must go out before the sequence moves the cursor or changes the
      // colours.
      if (SystemError error = writeText(output, text)) return error;
      if (i + 1 >= bytes.size()) break;
      if (bytes[i + 1] != '[') {
        i += 2;  // a two-byte sequence: nothing that shows
        continue;
      }
      std::size_t end = i + 2;
      while (end < bytes.size() &&
             ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) {
        ++end;
      }
      // No final byte yet: i still points at the ESC, so the whole sequence is kept.
      if (end >= bytes.size()) break;
      carryOut(output, bytes[end], std::string_view(bytes).substr(i + 2, end - i - 2));
      i = end + 1;
      continue;
    }
    std::size_t length = sequenceLength(static_cast<unsigned char>(bytes[i]));
    if (i + length > bytes.size()) break;
    appendCharacter(text, std::string_view(bytes).substr(i, length));
    i += length;
  }
  // Holds what a break above left unread; it is empty when the loop ran to the end.
  gPending = bytes.substr(i);
  return writeText(output, text);
}

}  // namespace orvanel::platform
