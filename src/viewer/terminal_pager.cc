/*
 * Turns decoded display pages into terminal text and writes them out, stopping where a page asks
 * for a pause. showOnTerminal encodes rows into the text of one Output, which flush sends with a
 * prompt, at the end of a page and once more on leaving. pause takes its answer from readAnswer.
 * The first failed write stays in Output and decides the exit code over quitting and interrupts.
 */
#include "viewer/terminal_pager.h"

#include "platform/interrupts.h"
#include "terminal/ansi_colours.h"
#include "terminal/cp437.h"

namespace orvanel {

namespace {

enum class PauseAnswer { kGoOn, kQuit, kInterrupted };

// Reads keys without echo until one that answers the prompt. Keys typed
// ahead count: a caller who knows the way may press on before the prompt.
PauseAnswer readAnswer(const platform::File& input) {
  // Where raw keys cannot be had, the pause passes as answered, and there is nothing for
  // endRawKeys to undo.
  if (!platform::beginRawKeys(input)) return PauseAnswer::kGoOn;
  // Stands unless a key or an interrupt changes it, so a read error and q both quit.
  PauseAnswer answer = PauseAnswer::kQuit;
  for (;;) {
    char key = 0;
    platform::SystemError error = platform::readKey(input, key);
    if (error.kind == platform::ErrorKind::kInterrupted) {
      if (platform::pendingInterrupt() != 0) {
        answer = PauseAnswer::kInterrupted;
        break;
      }
      continue;
    }
    if (error) break;  // the terminal went away
    if (key == '\r' || key == '\n' || key == ' ') {
      answer = PauseAnswer::kGoOn;
      break;
    }
    if (key == 'q' || key == 'Q') break;
  }
  platform::endRawKeys(input);
  return answer;
}

struct Output {
  const TerminalPager& pager;
  std::string text;
  platform::SystemError failure;  // the first failed write
};

// After a failure the text is dropped unsent, so nothing follows a gap in the output.
bool flush(Output& out) {
  if (!out.failure && !out.text.empty()) {
    out.failure = platform::writeFile(out.pager.output, out.text.data(), out.text.size());
  }
  out.text.clear();
  return !out.failure;
}

// Shows the prompt and waits; the prompt is erased again whatever the answer.
PauseAnswer pause(Output& out) {
  if (out.pager.colours) out.text.append("\x1b[0m");
  out.text.append(kPausePrompt);
  if (!flush(out)) return PauseAnswer::kQuit;
  PauseAnswer answer = readAnswer(out.pager.input);
  // Queued, not sent: it goes out with the next flush.
  out.text.append("\r\x1b[K");
  return answer;
}

}  // namespace

void appendRowAnsi(std::string& out, const DisplayRow& row) {
  bool coloured = false;
  DisplayColour drawn{};
  for (const DisplayCell& cell : row.cells) {
    // drawn means nothing until coloured is set, so the first cell gets a code whatever its
    // colour.
    if (!coloured || !(cell.colour == drawn)) {
      appendColourPair(out, cell.colour.foreground & 0xF, cell.colour.background & 0xF);
      drawn = cell.colour;
      coloured = true;
    }
    out.append(cp437Utf8(cell.byte));
  }
  if (coloured) out.append("\x1b[0m");
  out.push_back('\n');
}

void appendRowText(std::string& out, const DisplayRow& row) {
  for (const DisplayCell& cell : row.cells) out.append(cp437Utf8(cell.byte));
  out.push_back('\n');
}

int showOnTerminal(const DecodedPages& file, std::size_t first, std::size_t count,
                   const TerminalPager& pager, std::string& error) {
  Output out{pager, {}, {}};
  const std::size_t end = first + count;
  int exitCode = 0;
  for (std::size_t p = first; p < end && p < file.pages.size() && exitCode == 0; ++p) {
    const DisplayPage& page = file.pages[p];
    if (pager.clearPages) out.text.append(pager.colours ? "\x1b[0m\x1b[H\x1b[2J" : "\x1b[H\x1b[2J");
    std::size_t nextPause = 0;
    // shown counts the rows drawn and runs up to the row count itself: with 25 rows, a pause at 25
    // comes after the last row.
    for (std::size_t shown = 0; shown <= page.rows.size() && exitCode == 0; ++shown) {
      // The pauses must ascend, as one below shown would hold up those behind it; equal ones each
      // prompt.
      while (nextPause < page.pauses.size() && page.pauses[nextPause] == shown) {
        ++nextPause;
        bool last = shown == page.rows.size() && p + 1 == end;
        if (!pager.waitAtPauses || last) continue;
        PauseAnswer answer = pause(out);
        if (answer == PauseAnswer::kQuit) {
          // Ends the loops as an error code would, and becomes 0 on return.
          exitCode = -1;
        } else if (answer == PauseAnswer::kInterrupted) {
          exitCode = 128 + platform::pendingInterrupt();
        }
        if (exitCode != 0) break;
      }
      if (exitCode != 0 || shown == page.rows.size()) break;
      if (pager.colours) {
        appendRowAnsi(out.text, page.rows[shown]);
      } else {
        appendRowText(out.text, page.rows[shown]);
      }
      if (platform::pendingInterrupt() != 0) exitCode = 128 + platform::pendingInterrupt();
    }
    if (!flush(out)) break;
  }
  if (pager.colours) out.text.append("\x1b[0m");
  flush(out);
  if (out.failure) {
    error = "cannot write to standard output: " + platform::systemMessage(out.failure);
    return 2;
  }
  return exitCode < 0 ? 0 : exitCode;
}

}  // namespace orvanel
