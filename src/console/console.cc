#include "console/console.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

#include "base/ansi_colours.h"
#include "base/cp437.h"
#include "base/run_end.h"
#include "platform/clock.h"
#include "platform/interrupts.h"
#include "platform/terminal.h"

namespace orvanel {

namespace {

// Rows of cells are compared by their bytes.
static_assert(std::has_unique_object_representations_v<Cell>);

constexpr std::int64_t kDrawInterval = 33 * 1000 * 1000;  // about 30 draws a second
// A look at the clock costs about as much as a few hundred counts stepped.
constexpr std::uint32_t kWritesPerClockLook = 256;

void send(Console& console) {
  if (console.out.empty()) return;
  if (console.capture != nullptr) {
    console.capture->append(console.out);
  } else {
    // A console that cannot be written must not stop the job.
    platform::writeFile(console.output, console.out.data(), console.out.size());
  }
  console.out.clear();
}

void pollInterrupt(Console& console) {
  if (!console.interruptsArmed) return;
  int signal = platform::pendingInterrupt();
  if (signal == 0) return;
  console.interruptsArmed = false;
  endRun(128 + signal);
}

void appendNumber(std::string& out, int value) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (n > 0) out.push_back(digits[--n]);
}

void moveTerminalCursor(Console& console, int row, int column) {
  console.out.append("\x1b[");
  appendNumber(console.out, row);
  console.out.push_back(';');
  appendNumber(console.out, column);
  console.out.push_back('H');
  console.terminalCursorKnown = true;
  console.terminalRow = row;
  console.terminalColumn = column;
}

void setTerminalColour(Console& console, Colour colour) {
  if (console.drawnColourKnown && console.drawnColour == colour) return;
  if (colour == kOwnColours) {
    console.out.append("\x1b[0m");
  } else {
    appendColourPair(console.out, foregroundOf(colour), backgroundOf(colour));
  }
  console.drawnColourKnown = true;
  console.drawnColour = colour;
}

void eraseTerminal(Console& console) {
  console.out.append("\x1b[0m\x1b[H\x1b[2J");
  console.drawn.fill(Cell{' ', kOwnColours});
  console.drawnColourKnown = true;
  console.drawnColour = kOwnColours;
  console.terminalCursorKnown = false;
}

// Puts what changed on the screen model since the last draw into the bytes
// to send, the cursor last.
void drawChanges(Console& console) {
  if (console.terminalRows < kScreenRows && console.viewOffset == 0 &&
      console.screen.lowestWritten >= kScreenRows) {
    console.viewOffset = kScreenRows - console.terminalRows;
    eraseTerminal(console);
  }
  const int offset = console.viewOffset;
  // Nothing is drawn below the terminal's last row: a 24-row terminal shows
  // row 25 only once the view has moved up.
  for (int row = 1 + offset; row <= kScreenRows && row - offset <= console.terminalRows; ++row) {
    int terminalRow = row - offset;
    // Most rows are as drawn: a row is compared whole before cell by cell.
    const std::size_t rowStart = static_cast<std::size_t>(row - 1) * kScreenColumns;
    if (std::memcmp(&console.screen.cells[rowStart], &console.drawn[rowStart],
                    kScreenColumns * sizeof(Cell)) == 0) {
      continue;
    }
    for (int column = 1; column <= kScreenColumns; ++column) {
      std::size_t index = static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1);
      const Cell& cell = console.screen.cells[index];
      if (cell == console.drawn[index]) continue;
      if (!console.terminalCursorKnown || console.terminalRow != terminalRow ||
          console.terminalColumn != column) {
        moveTerminalCursor(console, terminalRow, column);
      }
      setTerminalColour(console, cell.colour);
      console.out.append(cp437Utf8(cell.byte));
      console.drawn[index] = cell;
      if (column == kScreenColumns) {
        console.terminalCursorKnown = false;
      } else {
        ++console.terminalColumn;
      }
    }
  }
  int row = std::clamp(console.screen.row - offset, 1, console.terminalRows);
  int column = console.screen.wrapPending ? kScreenColumns : console.screen.column;
  if (!console.terminalCursorKnown || console.terminalRow != row ||
      console.terminalColumn != column) {
    moveTerminalCursor(console, row, column);
  }
}

void draw(Console& console) {
  if (console.view != ConsoleView::kLive || !console.cleared) return;
  drawChanges(console);
  send(console);
  console.lastDraw = platform::monotonicNanos();
  console.writesSinceClock = 0;
}

void maybeDraw(Console& console) {
  if (console.view != ConsoleView::kLive || console.drawsHeld) return;
  if (++console.writesSinceClock < kWritesPerClockLook) return;
  console.writesSinceClock = 0;
  if (platform::monotonicNanos() - console.lastDraw >= kDrawInterval) draw(console);
}

void writeTranscript(Console& console) {
  for (const std::string& row : console.screen.scrolledOff) {
    console.out.append(row);
    console.out.push_back('\n');
  }
  int last = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (!rowText(console.screen, row).empty()) last = row;
  }
  for (int row = 1; row <= last; ++row) {
    console.out.append(rowText(console.screen, row));
    console.out.push_back('\n');
  }
}

// Pauses briefly, discards typed-ahead input, then reads one key without
// echo and restores the terminal's input mode.
void waitForKey(platform::File input) {
  platform::pauseFor(300);
  if (platform::pendingInterrupt() != 0) return;
  if (!platform::beginRawKeys(input)) return;
  platform::discardTypedKeys(input);
  char key = 0;
  while (platform::readKey(input, key).kind == platform::ErrorKind::kInterrupted &&
         platform::pendingInterrupt() == 0) {
  }
  // A key that sends several bytes (an arrow, a function key) is one key:
  // the rest of it must not reach the shell.
  platform::discardTypedKeys(input);
  platform::endRawKeys(input);
}

}  // namespace

void openConsole(Console& console) {
  console.output = platform::standardOutput();
  console.input = platform::standardInput();
  int rows = 0;
  int columns = 0;
  bool live = platform::isTerminal(console.output) &&
              platform::terminalSize(console.output, rows, columns) && columns >= kScreenColumns &&
              rows >= kScreenRows - 1 && platform::beginEscapeOutput(console.output);
  console.view = live ? ConsoleView::kLive : ConsoleView::kTranscript;
  console.terminalRows = live ? std::min(rows, kScreenRows) : kScreenRows;
  console.interactive = platform::isTerminal(console.input) && platform::isTerminal(console.output);
  platform::installInterruptHandlers(live);
  console.interruptsArmed = true;
}

void openCaptureConsole(Console& console, std::string* capture) {
  console.view = ConsoleView::kTranscript;
  console.capture = capture;
  console.interactive = false;
}

void consoleClear(Console& console) {
  pollInterrupt(console);
  if (!console.cleared) {
    console.cleared = true;
    // What scrolled before now has already been written straight through.
    console.screen.scrolledOff.clear();
    if (console.view == ConsoleView::kLive) eraseTerminal(console);
  }
  clearScreen(console.screen);
  if (!console.drawsHeld) draw(console);
}

void consoleWrite(Console& console, std::string_view text) {
  pollInterrupt(console);
  putText(console.screen, text);
  if (!console.cleared || console.transcriptWritten) {
    console.out.append(text);
    send(console);
    return;
  }
  maybeDraw(console);
}

void consoleLineEnd(Console& console) {
  pollInterrupt(console);
  lineEnd(console.screen);
  if (!console.cleared || console.transcriptWritten) {
    console.out.push_back('\n');
    send(console);
    return;
  }
  if (!console.drawsHeld) draw(console);
}

void consoleWriteLine(Console& console, std::string_view text) {
  consoleWrite(console, text);
  consoleLineEnd(console);
}

void consoleSetColour(Console& console, Colour colour) {
  ++console.screen.changes;
  console.screen.colour = colour;
}

void consoleMoveTo(Console& console, CursorPosition position) {
  moveCursor(console.screen, position.row, position.column);
}

CursorPosition consoleCursor(const Console& console) {
  return CursorPosition{console.screen.row, cursorColumn(console.screen)};
}

namespace {

// Steps the digits of a count in the cells by one; false, with the cells
// untouched, when the number of digits would change.
bool stepDigits(Cell* first, int digits, bool up) {
  const std::uint8_t from = up ? '9' : '0';
  const std::uint8_t to = up ? '0' : '9';
  int i = digits - 1;
  while (i >= 0 && first[i].byte == from) --i;
  if (i < 0) return false;
  if (!up && i == 0 && digits > 1 && first[0].byte == '1') return false;
  first[i].byte = static_cast<std::uint8_t>(up ? first[i].byte + 1 : first[i].byte - 1);
  for (int j = i + 1; j < digits; ++j) first[j].byte = to;
  return true;
}

}  // namespace

void consoleStepCount(Console& console, CursorPosition position, std::uint64_t count, Colour colour,
                      Colour after) {
  Screen& screen = console.screen;
  // The counts stepped inline count as writes for the draw clock.
  console.writesSinceClock += console.countsInline;
  console.countsInline = 0;
  pollInterrupt(console);
  if (console.countChanges == screen.changes &&
      console.countAt == std::bit_cast<std::uint64_t>(position) &&
      console.countColours == (colour | after << 8)) {
    // Nothing has written to the screen since the last count, which stands
    // here: only its changed digits are written.
    const std::uint64_t last = console.lastCount;
    bool up = count == last + 1;
    bool down = last > 0 && count == last - 1;
    Cell* first =
        &screen.cells[console.countLastDigit + 1 - static_cast<std::size_t>(console.countDigits)];
    if (count == last || ((up || down) && stepDigits(first, console.countDigits, up))) {
      screen.row = position.row;
      screen.column = console.countEndColumn;
      screen.wrapPending = console.countEndWrap;
      screen.colour = after;
      console.lastCount = count;
      maybeDraw(console);
      return;
    }
  }

  char text[24];
  char* end = text + sizeof text;
  char* p = end;
  *--p = ' ';
  std::uint64_t value = count;
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  *--p = ' ';
  const int length = static_cast<int>(end - p);
  consoleMoveTo(console, position);
  consoleSetColour(console, colour);
  // Only a count on one row, all of whose cells are on the screen model and
  // which is not also written straight through, is stepped in place next time.
  const bool inPlace = console.cleared && !console.transcriptWritten &&
                       screen.row == position.row && screen.column == position.column &&
                       position.column + length - 1 <= kScreenColumns;
  consoleWrite(console, std::string_view(p, static_cast<std::size_t>(length)));
  consoleSetColour(console, after);
  // Unknown unless set below: no count of screen.changes is ever this.
  console.countChanges = ~std::uint64_t{0};
  if (inPlace) {
    console.countChanges = screen.changes;
    console.countAt = std::bit_cast<std::uint64_t>(position);
    console.countColours = static_cast<std::uint16_t>(colour | after << 8);
    console.lastCount = count;
    console.countDigits = length - 2;
    console.countLastDigit = static_cast<std::size_t>((position.row - 1) * kScreenColumns +
                                                      position.column - 1 + length - 2);
    console.countEndColumn = screen.column;
    console.countEndWrap = screen.wrapPending;
  }
}

namespace {

// Sets the count standing in place to to, of as many digits, in place of
// the steps counts between: only its digits change.
void jumpCount(Console& console, std::uint64_t to, std::uint64_t steps) {
  Cell* digit = &console.screen.cells[console.countLastDigit];
  std::uint64_t value = to;
  for (int i = 0; i < console.countDigits; ++i, value /= 10) {
    digit[-i].byte = static_cast<std::uint8_t>('0' + value % 10);
  }
  // They count as writes for the draw clock, which only asks whether there
  // were enough.
  console.countsInline +=
      static_cast<std::uint32_t>(std::min<std::uint64_t>(steps, kWritesPerClockLook));
  console.lastCount = to;
}

// The counts from first on to last, one by one the way to last; a run of
// them that stands in place with as many digits is set at once.
template <bool up>
void writeCountRun(Console& console, CursorPosition position, std::uint64_t first,
                   std::uint64_t last, Colour colour, Colour after) {
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
  Screen& screen = console.screen;
  std::uint64_t count = first;
  consoleWriteCount(console, position, count, colour, after);
  bool jumped = false;
  while (up ? count < last : count > last) {
    if (console.countChanges == screen.changes &&
        console.countAt == std::bit_cast<std::uint64_t>(position) &&
        console.countColours == (colour | after << 8) && console.lastCount == count) {
      // The count stands in place: the counts on to the lowest or highest
      // one of as many digits would each change only digits, so the last of
      // them is what they leave.
      std::uint64_t bound = 0;
      if constexpr (up) {
        bound = 9;
        for (int i = 1; i < console.countDigits; ++i) {
          bound = bound > kMost / 10 ? kMost : bound * 10 + 9;
        }
      } else if (console.countDigits > 1) {
        bound = 1;
        for (int i = 1; i < console.countDigits; ++i) bound *= 10;
      }
      const std::uint64_t to = up ? std::min(bound, last) : std::max(bound, last);
      if (to != count) {
        jumpCount(console, to, up ? to - count : count - to);
        count = to;
        jumped = true;
        continue;
      }
    }
    count = up ? count + 1 : count - 1;
    consoleWriteCount(console, position, count, colour, after);
  }
  if (jumped) {
    console.writesSinceClock += console.countsInline;
    console.countsInline = 0;
    pollInterrupt(console);
    maybeDraw(console);
  }
}

}  // namespace

void consoleWriteCountsDown(Console& console, CursorPosition position, std::uint64_t first,
                            std::uint64_t last, Colour colour, Colour after) {
  writeCountRun<false>(console, position, first, last, colour, after);
}

void consoleWriteCountsUp(Console& console, CursorPosition position, std::uint64_t first,
                          std::uint64_t last, Colour colour, Colour after) {
  writeCountRun<true>(console, position, first, last, colour, after);
}

void consoleHoldDraws(Console& console) {
  console.drawsHeld = true;
}

void consoleReleaseDraws(Console& console) {
  if (!console.drawsHeld) return;
  console.drawsHeld = false;
  draw(console);
}

void consoleBell(Console& console) {
  console.out.push_back('\a');
  send(console);
}

void consoleWaitForKey(Console& console) {
  if (!console.interactive || console.capture != nullptr) return;
  if (console.view == ConsoleView::kTranscript && console.cleared && !console.transcriptWritten) {
    // A terminal without the live view: what the key answers must be on it
    // before the wait.
    writeTranscript(console);
    send(console);
    console.transcriptWritten = true;
  }
  console.drawsHeld = false;
  draw(console);
  waitForKey(console.input);
}

void consoleFinish(Console& console, bool interrupted) {
  if (console.finished) return;
  console.finished = true;
  console.interruptsArmed = false;
  console.drawsHeld = false;
  if (console.cleared) {
    if (console.view == ConsoleView::kLive) {
      // The last changes go out with the reset of the colours, in one write.
      drawChanges(console);
      if (interrupted) {
        int below = console.screen.lowestWritten - console.viewOffset + 1;
        if (below > console.terminalRows) {
          moveTerminalCursor(console, console.terminalRows, 1);
          console.out.append("\r\n");
        } else {
          moveTerminalCursor(console, std::max(1, below), 1);
        }
      } else if (console.screen.row - console.viewOffset > console.terminalRows) {
        // A line end on the last row of a 24-row terminal: the terminal
        // scrolls too, so the prompt that follows covers no text.
        moveTerminalCursor(console, console.terminalRows, 1);
        console.out.append("\r\n");
      }
      console.out.append("\x1b[0m");
    } else if (!console.transcriptWritten) {
      writeTranscript(console);
    }
  }
  send(console);
  if (console.view == ConsoleView::kLive) platform::endEscapeOutput();
}

}  // namespace orvanel
