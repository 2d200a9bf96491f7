/*
 * Keeps the screen in memory and decides when bytes reach the output. Until the first
 * consoleClear, text is passed on as it comes; after it, writes change the screen, which the live
 * view sends as differences from what was last drawn and the transcript view writes out in
 * consoleFinish. Both gather bytes in out and hand them over through send. Writing, ending a line
 * and clearing also look for a pending interrupt, which leaves by an exception, so consoleFinish
 * is still needed on that way out.
 */
#include "common/console.h"

#include <algorithm>

#include "common/cp437.h"
#include "common/run_end.h"
#include "common/terminal.h"
#include "common/text_file.h"

namespace orvanel {

namespace {

constexpr std::int64_t kDrawInterval = 33 * 1000 * 1000;  // about 30 draws a second
constexpr std::uint32_t kWritesPerClockLook = 32;

void send(Console& console) {
  if (console.out.empty()) return;
  if (console.capture != nullptr) {
    console.capture->append(console.out);
  } else {
    // A console that cannot be written must not stop the job.
    writeAll(console.outFd, console.out.data(), console.out.size());
  }
  console.out.clear();
}

// Disarmed before endRun throws, so console calls made on the way out do not throw again. SIGINT,
// number 2, gives exit code 128 + 2 = 130.
void pollInterrupt(Console& console) {
  if (!console.interruptsArmed) return;
  int signal = pendingInterrupt();
  if (signal == 0) return;
  console.interruptsArmed = false;
  endRun(128 + signal);
}

// value must not be negative. Digits are found lowest first and appended in reverse: 25 is stored
// as 5, 2. The loop runs once even for 0, which gives "0".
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

// DOS colour numbers to ANSI: the two orders of red and blue differ.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The leading 0 resets what was set before. Foregrounds 8 to 15 use the bright codes: 12 gives 90
// + kAnsiOf[4] = 91. The background is not masked, so it must be 0 to 7.
void setTerminalColour(Console& console, Colour colour) {
  if (console.drawnColourKnown && console.drawnColour == colour) return;
  if (colour == kOwnColours) {
    console.out.append("\x1b[0m");
  } else {
    int fg = foregroundOf(colour);
    int bg = backgroundOf(colour);
    console.out.append("\x1b[0;");
    appendNumber(console.out, (fg >= 8 ? 90 : 30) + kAnsiOf[fg & 7]);
    console.out.push_back(';');
    appendNumber(console.out, 40 + kAnsiOf[bg]);
    console.out.push_back('m');
  }
  console.drawnColourKnown = true;
  console.drawnColour = colour;
}

void eraseTerminal(Console& console) {
  console.out.append("\x1b[0m\x1b[H\x1b[2J");
  // drawn must match the blank terminal, or draw would skip cells that the erase removed.
  console.drawn.fill(Cell{' ', kOwnColours});
  console.drawnColourKnown = true;
  console.drawnColour = kOwnColours;
  console.terminalCursorKnown = false;
}

void draw(Console& console) {
  if (console.view != ConsoleView::kLive || !console.cleared) return;
  // On a terminal of 24 rows the view moves down by one once row 25 is written. Erasing resets
  // drawn, so the cells that are not blank are sent again, one row higher.
  if (console.terminalRows < kScreenRows && console.viewOffset == 0 &&
      console.screen.lowestWritten >= kScreenRows) {
    console.viewOffset = kScreenRows - console.terminalRows;
    eraseTerminal(console);
  }
  const int offset = console.viewOffset;
  for (int row = 1 + offset; row <= kScreenRows; ++row) {
    int terminalRow = row - offset;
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
      // Terminals differ in where the cursor stands after the last column, so the next cell is
      // placed by an explicit move.
      if (column == kScreenColumns) {
        console.terminalCursorKnown = false;
      } else {
        ++console.terminalColumn;
      }
    }
  }
  // With an offset of 1, screen row 1 lies above the view; the cursor then stays on terminal row
  // 1.
  int row = std::max(1, console.screen.row - offset);
  int column = console.screen.wrapPending ? kScreenColumns : console.screen.column;
  if (!console.terminalCursorKnown || console.terminalRow != row ||
      console.terminalColumn != column) {
    moveTerminalCursor(console, row, column);
  }
  send(console);
  console.lastDraw = monotonicNanos();
  console.writesSinceClock = 0;
}

// Looks at the clock once in 32 writes, to keep small writes cheap. Text held back here appears
// with the next draw, such as the one at a line end.
void maybeDraw(Console& console) {
  if (console.view != ConsoleView::kLive) return;
  if (++console.writesSinceClock < kWritesPerClockLook) return;
  console.writesSinceClock = 0;
  if (monotonicNanos() - console.lastDraw >= kDrawInterval) draw(console);
}

void writeTranscript(Console& console) {
  for (const std::string& row : console.screen.scrolledOff) {
    console.out.append(row);
    console.out.push_back('\n');
  }
  // Blank rows between lines are kept; those below the last row with text are dropped.
  int last = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (!rowText(console.screen, row).empty()) last = row;
  }
  for (int row = 1; row <= last; ++row) {
    console.out.append(rowText(console.screen, row));
    console.out.push_back('\n');
  }
}

}  // namespace

void openConsole(Console& console) {
  console.outFd = 1;
  console.inFd = 0;
  int rows = 0;
  int columns = 0;
  // One row less than the screen is enough, since draw can shift the view.
  bool live = isTerminal(1) && terminalTypeUsable() && terminalSize(1, rows, columns) &&
              columns >= kScreenColumns && rows >= kScreenRows - 1;
  console.view = live ? ConsoleView::kLive : ConsoleView::kTranscript;
  console.terminalRows = live ? std::min(rows, kScreenRows) : kScreenRows;
  console.interactive = isTerminal(0) && isTerminal(1);
  installInterruptHandlers(live);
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
    if (console.view == ConsoleView::kLive) eraseTerminal(console);
  }
  clearScreen(console.screen);
  draw(console);
}

void consoleWrite(Console& console, std::string_view text) {
  pollInterrupt(console);
  // The screen follows the text even before the first clear, so consoleCursor works in both
  // stages.
  putText(console.screen, text);
  if (!console.cleared) {
    console.out.append(text);
    send(console);
    return;
  }
  maybeDraw(console);
}

void consoleLineEnd(Console& console) {
  pollInterrupt(console);
  lineEnd(console.screen);
  if (!console.cleared) {
    console.out.push_back('\n');
    send(console);
    return;
  }
  draw(console);
}

void consoleWriteLine(Console& console, std::string_view text) {
  consoleWrite(console, text);
  consoleLineEnd(console);
}

void consoleSetColour(Console& console, Colour colour) { console.screen.colour = colour; }

void consoleMoveTo(Console& console, CursorPosition position) {
  moveCursor(console.screen, position.row, position.column);
}

CursorPosition consoleCursor(const Console& console) {
  return CursorPosition{console.screen.row, cursorColumn(console.screen)};
}

void consoleBell(Console& console) {
  console.out.push_back('\a');
  send(console);
}

void consoleWaitForKey(Console& console) {
  if (!console.interactive || console.capture != nullptr) return;
  // maybeDraw may have held back the prompt, so it is shown before the wait.
  draw(console);
  waitForKey(console.inFd);
}

void consoleFinish(Console& console, bool interrupted) {
  if (console.finished) return;
  console.finished = true;
  console.interruptsArmed = false;
  if (console.cleared) {
    if (console.view == ConsoleView::kLive) {
      draw(console);
      if (interrupted) {
        // The row after the last one written: 10 gives 11 without an offset. Screen row 25 on a
        // 24-row terminal gives 25 - 1 + 1 = 25, past the bottom, so a line feed there scrolls up
        // a free row.
        int below = console.screen.lowestWritten - console.viewOffset + 1;
        if (below > console.terminalRows) {
          moveTerminalCursor(console, console.terminalRows, 1);
          console.out.append("\r\n");
        } else {
          moveTerminalCursor(console, std::max(1, below), 1);
        }
      }
      console.out.append("\x1b[0m");
    } else {
      writeTranscript(console);
    }
  }
  send(console);
}

}  // namespace orvanel
