/*
 * Draws decoded pages on a terminal as UTF-8 text with ANSI colours, stopping at the pauses.
 * showOnTerminal collects rows in an Output buffer, which is written at each pause and at the end
 * of each page. A write failure stays recorded there and decides the exit code at the end.
 * Interrupts are noticed by polling, so the closing colour reset is still sent.
 */
#include "view/view_terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/cp437.h"
#include "common/terminal.h"
#include "common/text_file.h"

namespace orvanel {

namespace {

// DOS colour numbers to ANSI: the two orders of red and blue differ.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Each sequence starts with a reset, so it depends on nothing sent before. Foreground 12 on
// background 1 gives 90 + 1 and 40 + 4, hence "0;91;44".
void appendColour(std::string& out, DisplayColour colour) {
  int fg = colour.foreground & 0xF;
  int bg = colour.background & 0xF;
  out.append("\x1b[0;");
  out.append(std::to_string((fg >= 8 ? 90 : 30) + kAnsiOf[fg & 7]));
  out.push_back(';');
  out.append(std::to_string((bg >= 8 ? 100 : 40) + kAnsiOf[bg & 7]));
  out.push_back('m');
}

enum class PauseAnswer { kGoOn, kQuit, kInterrupted };

// Reads keys without echo until one that answers the prompt. Keys typed
// ahead count: a caller who knows the way may press on before the prompt.
PauseAnswer readAnswer(int fd) {
  struct termios mode {};
  // Without terminal modes there is no way to read single keys, so the pause passes on.
  if (::tcgetattr(fd, &mode) != 0) return PauseAnswer::kGoOn;
  struct termios raw = mode;
  // Leaving canonical mode delivers a key without waiting for Enter. ISIG is untouched, so the
  // interrupt key keeps raising its signal.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &raw);
  PauseAnswer answer = PauseAnswer::kQuit;
  for (;;) {
    char key = 0;
    ssize_t got = ::read(fd, &key, 1);
    if (got < 0 && errno == EINTR) {
      if (pendingInterrupt() != 0) {
        answer = PauseAnswer::kInterrupted;
        break;
      }
      continue;
    }
    if (got <= 0) break;  // the terminal went away
    if (key == '\r' || key == '\n' || key == ' ') {
      answer = PauseAnswer::kGoOn;
      break;
    }
    if (key == 'q' || key == 'Q') break;
  }
  ::tcsetattr(fd, TCSANOW, &mode);
  return answer;
}

struct Output {
  const TerminalView& view;
  std::string text;
  int failure = 0;  // errno of the first failed write
};

// After the first failure nothing more is written, but the text is still dropped so the buffer
// cannot keep growing.
bool flush(Output& out) {
  if (out.failure == 0 && !out.text.empty()) {
    out.failure = writeAll(out.view.outFd, out.text.data(), out.text.size());
  }
  out.text.clear();
  return out.failure == 0;
}

// Shows the prompt and waits; the prompt is erased again whatever the answer.
PauseAnswer pause(Output& out) {
  out.text.append("\x1b[0m");
  out.text.append(kPausePrompt);
  if (!flush(out)) return PauseAnswer::kQuit;
  PauseAnswer answer = readAnswer(out.view.inFd);
  // Only queued here; it goes out with the next flush, which showOnTerminal makes on every path.
  out.text.append("\r\x1b[K");
  return answer;
}

}  // namespace

void appendRowAnsi(std::string& out, const DisplayRow& row) {
  // Needed besides drawn, since the first cell's colour may equal the default value and must still
  // be sent.
  bool coloured = false;
  DisplayColour drawn{};
  for (const DisplayCell& cell : row.cells) {
    if (!coloured || !(cell.colour == drawn)) {
      appendColour(out, cell.colour);
      drawn = cell.colour;
      coloured = true;
    }
    out.append(cp437Utf8(cell.byte));
  }
  if (coloured) out.append("\x1b[0m");
  out.push_back('\n');
}

int showOnTerminal(const DisplayFile& file, std::size_t first, std::size_t count,
                   const TerminalView& view, std::string& error) {
  Output out{view, {}, 0};
  const std::size_t end = first + count;
  int exitCode = 0;
  for (std::size_t p = first; p < end && p < file.pages.size() && exitCode == 0; ++p) {
    const DisplayPage& page = file.pages[p];
    if (view.clearPages) out.text.append("\x1b[0m\x1b[H\x1b[2J");
    std::size_t nextPause = 0;
    // Runs one step past the last row so that pauses standing after it are reached too.
    for (std::size_t shown = 0; shown <= page.rows.size() && exitCode == 0; ++shown) {
      // Relies on pauses being in ascending order; several at the same place each get their own
      // prompt.
      while (nextPause < page.pauses.size() && page.pauses[nextPause] == shown) {
        ++nextPause;
        // A pause after the very last row shown is skipped, as nothing follows it.
        bool last = shown == page.rows.size() && p + 1 == end;
        if (!view.waitAtPauses || last) continue;
        PauseAnswer answer = pause(out);
        if (answer == PauseAnswer::kQuit) {
          exitCode = -1;
        } else if (answer == PauseAnswer::kInterrupted) {
          exitCode = 128 + pendingInterrupt();
        }
        if (exitCode != 0) break;
      }
      if (exitCode != 0 || shown == page.rows.size()) break;
      appendRowAnsi(out.text, page.rows[shown]);
      if (pendingInterrupt() != 0) exitCode = 128 + pendingInterrupt();
    }
    if (!flush(out)) break;
  }
  out.text.append("\x1b[0m");
  flush(out);
  if (out.failure != 0) {
    error = std::string("cannot write to standard output: ") + std::strerror(out.failure);
    return 2;
  }
  // -1 marks a quit by the caller inside this function and counts as success outside.
  return exitCode < 0 ? 0 : exitCode;
}

}  // namespace orvanel
