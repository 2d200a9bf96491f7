#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/colour.h"
#include "common/screen.h"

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
  int outFd = 1;
  int inFd = 0;
  bool interactive = false;  // input and output both terminals: keys can be awaited
  bool cleared = false;      // the first clear has happened
  bool finished = false;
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
  std::int64_t lastDraw = 0;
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
void consoleBell(Console& console);
// Waits for one key when input and output are both terminals; else nothing.
void consoleWaitForKey(Console& console);
// Shows the final screen and leaves the terminal sane. Called once, by every
// way out of the run; interrupted puts the cursor below the last line.
void consoleFinish(Console& console, bool interrupted);

}  // namespace orvanel
