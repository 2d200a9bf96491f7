#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/colour.h"
#include "base/screen.h"
#include "platform/terminal.h"

namespace orvanel {

enum class ConsoleView {
  kTranscript,  // no escapes; the screen is written as text when the run ends
  kLive,        // the screen drawn on the terminal as it changes
};

// The run's console: an 80 x 25 screen kept in memory and shown in one of
// two views. The phases only write to it; none of them knows the view.
struct Console {
  Screen screen;
  ConsoleView view = ConsoleView::kTranscript;
  platform::File output = platform::standardOutput();
  platform::File input = platform::standardInput();
  bool interactive = false;  // input and output both terminals: keys can be awaited
  bool cleared = false;      // the first clear has happened
  bool finished = false;
  // The transcript was written before a key wait; later text passes straight
  // through, as before the first clear.
  bool transcriptWritten = false;
  bool interruptsArmed = false;
  std::string* capture = nullptr;  // when set, output is kept here instead of written
  std::string out;                 // bytes not yet sent

  // Live view state.
  int terminalRows = kScreenRows;
  int viewOffset = 0;
  std::array<Cell, kScreenColumns * kScreenRows> drawn{};
  bool drawnColourKnown = false;
  Colour drawnColour = kOwnColours;
  bool terminalCursorKnown = false;
  int terminalRow = 0;
  int terminalColumn = 0;
  std::uint32_t writesSinceClock = 0;
  // Line ends and clears leave the terminal as it is until the draws are
  // let go, so that a screen made of a few lines goes out in one write.
  bool drawsHeld = false;
  std::int64_t lastDraw = 0;

  // The last count written by consoleWriteCount, so that the next one at the
  // same place only changes the digits that differ. It is known only while
  // countChanges equals screen.changes.
  std::uint64_t countChanges = ~std::uint64_t{0};
  std::uint64_t countAt = 0;       // the position asked for, as its bits
  std::uint16_t countColours = 0;  // its colour and the colour after it
  std::uint64_t lastCount = 0;
  int countDigits = 0;
  std::size_t countLastDigit = 0;  // index of the cell of its last digit
  int countEndColumn = 0;          // the cursor after it
  bool countEndWrap = false;
  std::uint32_t countsInline = 0;  // stepped inline since the last call out of line
};

struct CursorPosition {
  int row = 1;
  int column = 1;
};

// The console of this process, on standard output and input; the view is
// chosen from what standard output is.
void openConsole(Console& console);
// A console whose output is collected in capture, in the plain transcript.
void openCaptureConsole(Console& console, std::string* capture);

void consoleClear(Console& console);
void consoleWrite(Console& console, std::string_view text);
void consoleLineEnd(Console& console);
void consoleWriteLine(Console& console, std::string_view text);
void consoleSetColour(Console& console, Colour colour);
void consoleMoveTo(Console& console, CursorPosition position);
CursorPosition consoleCursor(const Console& console);
// The general case of consoleWriteCount.
void consoleStepCount(Console& console, CursorPosition position, std::uint64_t count, Colour colour,
                      Colour after);

// Writes " count " at position in colour, then sets colour after: the same
// as consoleMoveTo, consoleSetColour, consoleWrite and consoleSetColour, made
// cheap for a count one above or below the last one written at the place.
// Inline for the commonest cases, a countdown in whose count at most the two
// last digits change and a count up in whose count only the last one does:
// the listing writes a count for every record of every pass. The general
// case, met at least every hundredth count, looks for interrupts and draws.
inline void consoleWriteCount(Console& console, CursorPosition position, std::uint64_t count,
                              Colour colour, Colour after) {
  Screen& screen = console.screen;
  if (count + 1 == console.lastCount && console.countChanges == screen.changes &&
      console.countAt == std::bit_cast<std::uint64_t>(position) &&
      console.countColours == (colour | after << 8)) {
    Cell* digit = &screen.cells[console.countLastDigit];
    bool stepped = digit->byte != '0';
    if (stepped) {
      --digit->byte;
    } else if (console.countDigits > 1 && digit[-1].byte != '0' &&
               (console.countDigits > 2 || digit[-1].byte != '1')) {
      // Down from a multiple of ten: the two last digits change, the number
      // of digits does not.
      digit->byte = '9';
      --digit[-1].byte;
      stepped = true;
    }
    if (stepped) {
      // Nothing happened since the count above, so the cursor and the colour
      // are where it left them.
      console.lastCount = count;
      ++console.countsInline;
      return;
    }
  } else if (count == console.lastCount + 1 && console.countChanges == screen.changes &&
             console.countAt == std::bit_cast<std::uint64_t>(position) &&
             console.countColours == (colour | after << 8)) {
    // A count up in which only the last digit changes.
    Cell* digit = &screen.cells[console.countLastDigit];
    if (digit->byte != '9') {
      ++digit->byte;
      console.lastCount = count;
      ++console.countsInline;
      return;
    }
  }
  consoleStepCount(console, position, count, colour, after);
}
// Writes the counts first, first - 1, ..., last at position, as a call of
// consoleWriteCount for each would (first >= last). A run of counts of the
// same number of digits that stands in place is set at once.
void consoleWriteCountsDown(Console& console, CursorPosition position, std::uint64_t first,
                            std::uint64_t last, Colour colour, Colour after);
// Writes the counts first, first + 1, ..., last at position, as a call of
// consoleWriteCount for each would (first <= last). A run of counts of the
// same number of digits that stands in place is set at once.
void consoleWriteCountsUp(Console& console, CursorPosition position, std::uint64_t first,
                          std::uint64_t last, Colour colour, Colour after);
// Holds back the live view's draws at line ends and clears, until
// consoleReleaseDraws, a key wait or the end of the console; the text still
// goes to the screen model.
void consoleHoldDraws(Console& console);
// Draws what was held back.
void consoleReleaseDraws(Console& console);
void consoleBell(Console& console);
// Waits for one key when input and output are both terminals; else nothing.
void consoleWaitForKey(Console& console);
// Shows the final screen and leaves the terminal sane. Called once, by every
// way out of the run; interrupted puts the cursor below the last line.
void consoleFinish(Console& console, bool interrupted);

}  // namespace orvanel
