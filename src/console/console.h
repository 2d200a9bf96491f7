#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/count_writer.h"
#include "console/live_terminal.h"
#include "platform/interrupts.h"
#include "platform/terminal.h"
#include "terminal/colour.h"
#include "terminal/screen.h"

namespace orvanel {

enum class ConsoleMode {
  kTranscript,  // no escapes; the screen is written as text when the run ends
  kLive,        // the screen drawn on the terminal as it changes
};

// Where a console that is not the process's own shows its screen: the
// seam of tests and benchmarks.
struct ConsoleSetup {
  ConsoleMode mode = ConsoleMode::kTranscript;
  int terminalRows = kScreenRows;  // of the live view's terminal: 24 or 25
  std::string* capture = nullptr;  // when set, what would be written is kept here
  platform::File output = platform::standardOutput();
};

// The run's console: an 80 x 25 screen kept in memory, shown in one of two
// views chosen in one place, openConsole. The phases only write to it; none
// of them knows the view. Its calls are the friends below, found through
// their Console argument; its state is its own.
//
// Any console call may end the run: one that finds an interrupt pending
// ends it from there, through endRun with 128 + the signal, until
// consoleStopInterruptPolls or consoleFinish.
struct Console {
  // The console of this process, on standard output and input; the view is
  // chosen from what standard output is, and interrupts are polled.
  friend void openConsole(Console& console);
  // A console shown as setup says, that never waits for a key.
  friend void openConsoleWith(Console& console, const ConsoleSetup& setup);

  // The cleared screen in the colour in force, the cursor at row 1 column 1.
  // The first clear starts the screen proper: text before it passes
  // straight through, in both views.
  friend void consoleClear(Console& console);
  // Text at the cursor, wrapping at column 80 and scrolling below row 25.
  friend void consoleWrite(Console& console, std::string_view text);
  // Column 1 of the next row, scrolling below row 25.
  friend void consoleLineEnd(Console& console);
  // The colour of the text written from now on.
  friend void consoleSetColour(Console& console, Colour colour);
  // The cursor at position, clamped to the screen.
  friend void consoleMoveTo(Console& console, CursorPosition position);
  // The cursor as a program on the console reads it back.
  friend CursorPosition consoleCursor(const Console& console);
  friend const Screen& consoleScreen(const Console& console);

  // Writes " count " at position in colour, then sets colour after: what
  // writeCountPlainly writes, made cheap for a count one above or below
  // the last one written at the place. Inline for the commonest cases.
  friend void consoleWriteCount(Console& console, CursorPosition position, std::uint64_t count,
                                Colour colour, Colour after);
  // The general case of consoleWriteCount.
  friend void consoleStepCount(Console& console, CursorPosition position, std::uint64_t count,
                               Colour colour, Colour after);
  // Writes the counts first, first - 1, ..., last at position, as a call of
  // consoleWriteCount for each would (first >= last). A run of counts of the
  // same number of digits that stands in place is set at once.
  friend void consoleWriteCountsDown(Console& console, CursorPosition position, std::uint64_t first,
                                     std::uint64_t last, Colour colour, Colour after);
  // The same for the counts first, first + 1, ..., last (first <= last).
  friend void consoleWriteCountsUp(Console& console, CursorPosition position, std::uint64_t first,
                                   std::uint64_t last, Colour colour, Colour after);

  // Holds back the live view's draws at line ends and clears, until
  // consoleReleaseDraws, a key wait or the end of the console; the text still
  // goes to the screen model.
  friend void consoleHoldDraws(Console& console);
  // Draws what was held back.
  friend void consoleReleaseDraws(Console& console);
  // Byte 7, in both views.
  friend void consoleBell(Console& console);
  // True when input and output are both terminals: a key can be awaited.
  friend bool consoleCanWaitForKey(const Console& console);
  // Shows the screen, then waits for one key when consoleCanWaitForKey;
  // else nothing.
  friend void consoleWaitForKey(Console& console);
  // From now on no console call ends the run on an interrupt: a way out has
  // begun. The interrupt stays pending for the caller to see.
  friend void consoleStopInterruptPolls(Console& console);
  // Shows the final screen and leaves the terminal sane. Called once, by
  // every way out of the run; interrupted puts the cursor below the last
  // line.
  friend void consoleFinish(Console& console, bool interrupted);

  // The live view's record of the terminal, for tests.
  friend const LiveTerminal& consoleLiveView(const Console& console);

 private:
  // A look at the clock costs about as much as a few hundred counts stepped.
  static constexpr std::uint32_t kWritesPerClockLook = 256;

  void send();
  // Inline, as are maybeDraw and consoleMoveTo: every console call and every
  // count left to the general case makes them.
  void pollInterrupt() {
    if (!interruptsPolled_) return;
    if (const int signal = platform::pendingInterrupt(); signal != 0) endOnInterrupt(signal);
  }
  [[noreturn]] void endOnInterrupt(int signal);
  void draw();
  // A look at the clock after every so many writes, a draw when it is time.
  void maybeDraw() {
    if (mode_ != ConsoleMode::kLive || drawsHeld_) return;
    if (++writesSinceClock_ < kWritesPerClockLook) return;
    drawWhenDue();
  }
  void drawWhenDue();
  void writeTranscript();
  // The counts stepped inline count as writes for the draw clock; then the
  // interrupt poll they left out.
  void takeCountSteps();
  template <bool up>
  void writeCountRun(CursorPosition position, std::uint64_t first, std::uint64_t last,
                     Colour colour, Colour after);

  Screen screen_;
  ConsoleMode mode_ = ConsoleMode::kTranscript;
  platform::File output_ = platform::standardOutput();
  platform::File input_ = platform::standardInput();
  std::string* capture_ = nullptr;  // when set, output is kept here instead of written
  std::string out_;                 // bytes not yet sent
  // The plain transcript's line end: the system's own in the program's
  // output, "\n" in a console a test opens.
  std::string_view transcriptLineEnd_ = "\n";
  bool interactive_ = false;  // input and output both terminals
  bool cleared_ = false;      // the first clear has happened
  bool finished_ = false;
  // The transcript was written before a key wait; later text passes straight
  // through, as before the first clear.
  bool transcriptWritten_ = false;
  bool interruptsPolled_ = false;

  LiveTerminal live_;
  // Line ends and clears leave the terminal as it is until the draws are
  // let go, so that a screen made of a few lines goes out in one write.
  bool drawsHeld_ = false;
  std::int64_t lastDraw_ = 0;
  std::uint32_t writesSinceClock_ = 0;

  CountWriter counts_;
};

// A console whose output is collected in capture, in the plain transcript.
void openCaptureConsole(Console& console, std::string* capture);
void consoleWriteLine(Console& console, std::string_view text);

inline void consoleMoveTo(Console& console, CursorPosition position) {
  moveCursor(console.screen_, position.row, position.column);
}

inline void consoleSetColour(Console& console, Colour colour) {
  ++console.screen_.changes;
  console.screen_.colour = colour;
}

inline void consoleWriteCount(Console& console, CursorPosition position, std::uint64_t count,
                              Colour colour, Colour after) {
  // Nothing else happened since the count above, so the cursor and the
  // colour stay where it left them.
  if (console.counts_.stepInline(console.screen_, position, count, colour, after)) return;
  consoleStepCount(console, position, count, colour, after);
}

}  // namespace orvanel
