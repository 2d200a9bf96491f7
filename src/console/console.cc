#include "console/console.h"

#include <algorithm>

#include "base/run_end.h"
#include "platform/clock.h"
#include "platform/conventions.h"
#include "platform/interrupts.h"
#include "platform/terminal.h"

namespace orvanel {

namespace {

constexpr std::int64_t kDrawInterval = 33 * 1000 * 1000;  // about 30 draws a second

// Pauses briefly, discards typed-ahead input, then reads one key without
// echo and restores the terminal's input mode. The key mode comes before the
// pause: keys typed meanwhile are not echoed over the screen, and a Windows
// console has its own output mode back for all of the wait, so a run ended
// hard during the pause leaves it as it was.
void waitForKey(platform::File input) {
  if (!platform::beginRawKeys(input)) return;
  platform::pauseFor(300);
  if (platform::pendingInterrupt() != 0) {
    platform::endRawKeys(input);
    return;
  }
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

void Console::send() {
  if (out_.empty()) return;
  if (capture_ != nullptr) {
    capture_->append(out_);
  } else {
    // A console that cannot be written must not stop the job.
    platform::writeFile(output_, out_.data(), out_.size());
  }
  out_.clear();
}

void Console::endOnInterrupt(int signal) {
  interruptsPolled_ = false;
  endRun(128 + signal);
}

void Console::draw() {
  if (mode_ != ConsoleMode::kLive || !cleared_) return;
  live_.drawChanges(screen_, out_);
  send();
  lastDraw_ = platform::monotonicNanos();
  writesSinceClock_ = 0;
}

void Console::drawWhenDue() {
  writesSinceClock_ = 0;
  if (platform::monotonicNanos() - lastDraw_ >= kDrawInterval) draw();
}

// The plain view's screen: the rows that scrolled off the top, then rows 1
// to the last that holds a non-blank character, each without its trailing
// blanks.
void Console::writeTranscript() {
  for (const std::string& row : screen_.scrolledOff) {
    out_.append(row);
    out_.append(transcriptLineEnd_);
  }
  int last = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (!rowText(screen_, row).empty()) last = row;
  }
  for (int row = 1; row <= last; ++row) {
    out_.append(rowText(screen_, row));
    out_.append(transcriptLineEnd_);
  }
}

void openConsole(Console& console) {
  console.output_ = platform::standardOutput();
  console.input_ = platform::standardInput();
  int rows = 0;
  int columns = 0;
  const bool live = platform::isTerminal(console.output_) &&
                    platform::terminalSize(console.output_, rows, columns) &&
                    columns >= kScreenColumns && rows >= kScreenRows - 1 &&
                    platform::beginEscapeOutput(console.output_);
  console.mode_ = live ? ConsoleMode::kLive : ConsoleMode::kTranscript;
  if (live) console.live_.start(rows);
  if (!live) console.transcriptLineEnd_ = platform::textLineEnd();
  console.interactive_ =
      platform::isTerminal(console.input_) && platform::isTerminal(console.output_);
  platform::installInterruptHandlers(live);
  console.interruptsPolled_ = true;
}

void openConsoleWith(Console& console, const ConsoleSetup& setup) {
  console.mode_ = setup.mode;
  console.live_.start(setup.terminalRows);
  console.capture_ = setup.capture;
  console.output_ = setup.output;
  console.interactive_ = false;
}

void openCaptureConsole(Console& console, std::string* capture) {
  openConsoleWith(console, ConsoleSetup{.capture = capture});
}

void consoleClear(Console& console) {
  console.pollInterrupt();
  if (!console.cleared_) {
    console.cleared_ = true;
    // What scrolled before now has already been written straight through.
    console.screen_.scrolledOff.clear();
    if (console.mode_ == ConsoleMode::kLive) console.live_.erase(console.out_);
  }
  clearScreen(console.screen_);
  if (!console.drawsHeld_) console.draw();
}

void consoleWrite(Console& console, std::string_view text) {
  console.pollInterrupt();
  putText(console.screen_, text);
  if (!console.cleared_ || console.transcriptWritten_) {
    console.out_.append(text);
    console.send();
    return;
  }
  console.maybeDraw();
}

void consoleLineEnd(Console& console) {
  console.pollInterrupt();
  lineEnd(console.screen_);
  if (!console.cleared_ || console.transcriptWritten_) {
    console.out_.append(console.transcriptLineEnd_);
    console.send();
    return;
  }
  if (!console.drawsHeld_) console.draw();
}

void consoleWriteLine(Console& console, std::string_view text) {
  consoleWrite(console, text);
  consoleLineEnd(console);
}

CursorPosition consoleCursor(const Console& console) {
  return CursorPosition{console.screen_.row, cursorColumn(console.screen_)};
}

const Screen& consoleScreen(const Console& console) {
  return console.screen_;
}

void consoleHoldDraws(Console& console) {
  console.drawsHeld_ = true;
}

void consoleReleaseDraws(Console& console) {
  if (!console.drawsHeld_) return;
  console.drawsHeld_ = false;
  console.draw();
}

void consoleBell(Console& console) {
  console.out_.push_back('\a');
  console.send();
}

bool consoleCanWaitForKey(const Console& console) {
  return console.interactive_ && console.capture_ == nullptr;
}

void consoleWaitForKey(Console& console) {
  if (!consoleCanWaitForKey(console)) return;
  if (console.mode_ == ConsoleMode::kTranscript && console.cleared_ &&
      !console.transcriptWritten_) {
    // A terminal without the live view: what the key answers must be on it
    // before the wait.
    console.writeTranscript();
    console.send();
    console.transcriptWritten_ = true;
  }
  console.drawsHeld_ = false;
  console.draw();
  waitForKey(console.input_);
}

void consoleStopInterruptPolls(Console& console) {
  console.interruptsPolled_ = false;
}

void consoleFinish(Console& console, bool interrupted) {
  if (console.finished_) return;
  console.finished_ = true;
  console.interruptsPolled_ = false;
  console.drawsHeld_ = false;
  if (console.cleared_) {
    if (console.mode_ == ConsoleMode::kLive) {
      console.live_.leave(console.screen_, interrupted, console.out_);
    } else if (!console.transcriptWritten_) {
      console.writeTranscript();
    }
  }
  console.send();
  if (console.mode_ == ConsoleMode::kLive) platform::endEscapeOutput();
}

const LiveTerminal& consoleLiveView(const Console& console) {
  return console.live_;
}

}  // namespace orvanel
