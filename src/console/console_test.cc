#include "console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "terminal/ansi_colours.h"
#include "terminal/cp437.h"
#include "terminal/escape_reader.h"

namespace orvanel {
namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(ConsoleTranscript, TextBeforeTheFirstClearPassesStraightThrough) {
  Console console;
  std::string out;
  openCaptureConsole(console, &out);
  consoleBell(console);
  consoleWriteLine(console, "CONFIGURATION FILE REQUIRED!!!");
  consoleBell(console);
  EXPECT_EQ(out, "\aCONFIGURATION FILE REQUIRED!!!\n\a");
  consoleFinish(console, false);
  EXPECT_EQ(out, "\aCONFIGURATION FILE REQUIRED!!!\n\a");
}

TEST(ConsoleTranscript, ScreenIsWrittenOnlyAtTheEnd) {
  Console console;
  std::string out;
  openCaptureConsole(console, &out);
  // Many lines before the first clear: they pass through once and are not
  // repeated as scrolled-off rows.
  for (int i = 0; i < 30; ++i) consoleWriteLine(console, "early");
  out.clear();

  consoleClear(console);
  consoleMoveTo(console, {3, 1});
  consoleSetColour(console, kErrorColour);
  consoleWrite(console, "row three   ");
  consoleMoveTo(console, {7, 5});
  consoleWrite(console, std::string("\x01\xc4\x82", 3));
  consoleMoveTo(console, {12, 1});
  consoleWrite(console, "      ");  // blanks only: not the last row
  EXPECT_EQ(out, "");
  consoleFinish(console, false);
  EXPECT_EQ(out, "\n\nrow three\n\n\n\n    \x01\xc4\x82\n");
  // Finishing twice writes nothing more.
  consoleFinish(console, false);
  EXPECT_EQ(out, "\n\nrow three\n\n\n\n    \x01\xc4\x82\n");
}

TEST(ConsoleTranscript, ScrolledOffRowsComeFirst) {
  Console console;
  std::string out;
  openCaptureConsole(console, &out);
  consoleClear(console);
  std::string expected;
  for (int i = 1; i <= 30; ++i) {
    consoleWriteLine(console, "row " + std::to_string(i));
    expected += "row " + std::to_string(i) + "\n";
  }
  consoleFinish(console, false);
  EXPECT_EQ(out, expected);
}

TEST(ConsoleTranscript, EmptyScreenWritesNothing) {
  Console console;
  std::string out;
  openCaptureConsole(console, &out);
  consoleClear(console);
  consoleLineEnd(console);
  consoleFinish(console, false);
  EXPECT_EQ(out, "");
}

struct LiveConsole {
  Console console;
  std::string out;
  explicit LiveConsole(int terminalRows = kScreenRows) {
    openConsoleWith(
        console,
        ConsoleSetup{.mode = ConsoleMode::kLive, .terminalRows = terminalRows, .capture = &out});
  }
};

TEST(ConsoleLive, FirstClearErasesTheTerminal) {
  LiveConsole live;
  consoleWriteLine(live.console, "before");
  EXPECT_EQ(live.out, "before\n");
  consoleClear(live.console);
  EXPECT_EQ(live.out, "before\n\x1b[0m\x1b[H\x1b[2J\x1b[1;1H");
}

TEST(ConsoleLive, SendsOnlyChangedCells) {
  LiveConsole live;
  Console& c = live.console;
  consoleClear(c);
  live.out.clear();
  consoleWriteLine(c, "AB");
  EXPECT_EQ(live.out, "AB\x1b[2;1H");

  live.out.clear();
  consoleMoveTo(c, {1, 1});
  consoleWrite(c, "ABC");  // A and B are on the terminal already
  consoleMoveTo(c, {4, 1});
  consoleLineEnd(c);
  EXPECT_EQ(live.out, "\x1b[1;3HC\x1b[5;1H");

  // Nothing changed: only the cursor moves.
  live.out.clear();
  consoleMoveTo(c, {1, 1});
  consoleWrite(c, "A");
  consoleLineEnd(c);
  EXPECT_EQ(live.out, "\x1b[2;1H");
}

TEST(ConsoleLive, DosColoursBecomeAnsiColours) {
  struct Case {
    Colour colour;
    std::string escape;
  };
  const Case cases[] = {
      {colourPair(7, 0), "\x1b[0;37;40m"},  {colourPair(15, 4), "\x1b[0;97;41m"},
      {colourPair(11, 0), "\x1b[0;96;40m"}, {colourPair(12, 0), "\x1b[0;91;40m"},
      {colourPair(9, 0), "\x1b[0;94;40m"},  {colourPair(14, 0), "\x1b[0;93;40m"},
      {colourPair(13, 0), "\x1b[0;95;40m"}, {colourPair(6, 1), "\x1b[0;33;44m"},
      {colourPair(1, 3), "\x1b[0;34;46m"},  {colourPair(4, 6), "\x1b[0;31;43m"},
      {colourPair(3, 5), "\x1b[0;36;45m"},  {colourPair(8, 2), "\x1b[0;90;42m"},
      {colourPair(0, 7), "\x1b[0;30;47m"},  {colourPair(10, 0), "\x1b[0;92;40m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escape.substr(1));
    LiveConsole live;
    consoleClear(live.console);
    live.out.clear();
    consoleSetColour(live.console, c.colour);
    consoleWriteLine(live.console, "x");
    EXPECT_EQ(live.out, c.escape + "x\x1b[2;1H");
  }

  // A colour is sent once for a stretch of cells, and again on a change.
  LiveConsole live;
  consoleClear(live.console);
  live.out.clear();
  consoleSetColour(live.console, kErrorColour);
  consoleWrite(live.console, "ab");
  consoleSetColour(live.console, kNormal);
  consoleWriteLine(live.console, "cd");
  EXPECT_EQ(live.out, "\x1b[0;97;41mab\x1b[0;37;40mcd\x1b[2;1H");
}

TEST(ConsoleLive, BytesAreShownAsCodePage437) {
  struct Case {
    std::string byte;
    std::string shown;
  };
  const Case cases[] = {
      {std::string(1, '\0'), " "}, {"\x01", "\xe2\x98\xba"}, {"\x1b", "\xe2\x86\x90"},
      {"\x7f", "\xe2\x8c\x82"},    {"\x82", "\xc3\xa9"},     {"\xc4", "\xe2\x94\x80"},
      {"\xdb", "\xe2\x96\x88"},    {"\xff", "\xc2\xa0"},     {"~", "~"},
  };
  for (const Case& c : cases) {
    LiveConsole live;
    consoleClear(live.console);
    live.out.clear();
    consoleWriteLine(live.console, "<" + c.byte + ">");
    EXPECT_EQ(live.out, "<" + c.shown + ">\x1b[2;1H") << static_cast<int>(c.byte[0] & 0xFF);
  }
}

TEST(ConsoleLive, FinishLeavesCursorAndColoursSane) {
  LiveConsole live;
  Console& c = live.console;
  consoleClear(c);
  consoleMoveTo(c, {16, 1});
  consoleSetColour(c, kCompleteColour);
  consoleWrite(c, "COMPLETE");
  live.out.clear();
  consoleFinish(c, false);
  // The last text is drawn, the cursor stands where the screen's does and
  // the colours are reset.
  EXPECT_EQ(live.out, "\x1b[16;1H\x1b[0;93;40mCOMPLETE\x1b[0m");

  LiveConsole interrupted;
  consoleClear(interrupted.console);
  consoleMoveTo(interrupted.console, {16, 1});
  consoleWrite(interrupted.console, "Extracting");
  consoleMoveTo(interrupted.console, {3, 1});
  interrupted.out.clear();
  consoleFinish(interrupted.console, true);
  // Interrupted: the cursor goes below the last line written.
  EXPECT_EQ(interrupted.out, "\x1b[16;1HExtracting\x1b[3;1H\x1b[17;1H\x1b[0m");
}

TEST(ConsoleLive, CountsAreThrottled) {
  LiveConsole live;
  Console& c = live.console;
  consoleClear(c);
  consoleMoveTo(c, {16, 1});
  consoleWrite(c, "Extracting Forum Names        : ");
  CursorPosition at = consoleCursor(c);
  live.out.clear();
  constexpr int kCounts = 20000;
  for (int count = 1; count <= kCounts; ++count) {
    consoleMoveTo(c, at);
    std::string text(1, ' ');
    text += std::to_string(count);
    text += ' ';
    consoleWrite(c, text);
  }
  consoleFinish(c, false);
  // Each draw moves the cursor to the count; a draw per count would send
  // kCounts of them.
  EXPECT_LT(occurrences(live.out, "\x1b[16;33H"), static_cast<std::size_t>(kCounts / 16));
  // The last count reached the terminal all the same.
  EXPECT_EQ(rowText(consoleScreen(c), 16), "Extracting Forum Names        :  20000");
  EXPECT_TRUE(consoleLiveView(c).drawn() == consoleScreen(c).cells);
}

TEST(ConsoleLive, TwentyFourRowTerminalScrollsWhenRow25IsUsed) {
  LiveConsole live(24);
  Console& c = live.console;
  consoleClear(c);
  consoleMoveTo(c, {1, 1});
  consoleWriteLine(c, "top");
  consoleMoveTo(c, {24, 1});
  consoleWriteLine(c, "row 24");
  EXPECT_EQ(live.out.find("\x1b[2J", 20), std::string::npos);
  live.out.clear();
  consoleWrite(c, "row 25");
  consoleFinish(c, false);
  // The terminal is redrawn one row up: row 25 of the screen on row 24.
  EXPECT_NE(live.out.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(live.out.find("top"), std::string::npos);
  EXPECT_NE(live.out.find("\x1b[23;1Hrow\x1b[23;5H24"), std::string::npos);
  EXPECT_NE(live.out.find("\x1b[24;1Hrow\x1b[24;5H25"), std::string::npos);
}

// A small terminal that carries out what the escape reader reads: cursor
// addressing, colours, erase, line ends and a VT-style deferred wrap,
// enough to replay what the live view sends.
struct Terminal {
  struct Shown {
    std::string glyph = " ";
    int fg = -1;  // -1: the terminal's own
    int bg = -1;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> cells = std::vector<Shown>(kScreenColumns * kScreenRows);
  int row = 1;
  int column = 1;
  bool wrapPending = false;
  EscapeReader reader;

  Shown& at(int r, int c) {
    return cells[static_cast<std::size_t>((r - 1) * kScreenColumns + c - 1)];
  }
  void lineFeed() {
    if (row < kScreenRows) {
      ++row;
      return;
    }
    cells.erase(cells.begin(), cells.begin() + kScreenColumns);
    cells.resize(kScreenColumns * kScreenRows);
  }
  void show(const EscapeStep& step) {
    if (wrapPending) {
      column = 1;
      lineFeed();
      wrapPending = false;
    }
    at(row, column) = Shown{std::string(step.utf8, step.utf8Length), reader.colours.foreground,
                            reader.colours.background};
    if (column == kScreenColumns) {
      wrapPending = true;
    } else {
      ++column;
    }
  }
  void feed(const std::string& bytes) {
    std::string_view input(bytes);
    EscapeStep step;
    while (readEscapeStep(reader, input, step)) {
      switch (step.kind) {
        case EscapeStepKind::kCharacter:
          show(step);
          break;
        case EscapeStepKind::kControl:
          if (step.character == '\r') {
            column = 1;
          } else if (step.character == '\n') {
            lineFeed();
          } else {
            ADD_FAILURE() << "control byte " << static_cast<int>(step.character)
                          << " sent to the terminal";
          }
          wrapPending = false;
          break;
        case EscapeStepKind::kMoveTo:
          row = std::clamp(step.row, 1, kScreenRows);
          column = std::clamp(step.column, 1, kScreenColumns);
          wrapPending = false;
          break;
        case EscapeStepKind::kEraseScreen:
          EXPECT_EQ(step.erase, 2);
          std::fill(cells.begin(), cells.end(), Shown{" ", -1, -1});
          break;
        case EscapeStepKind::kColours:
          EXPECT_FALSE(step.colours.bold);
          break;
        default:
          ADD_FAILURE() << "an escape the live view does not send, kind "
                        << static_cast<int>(step.kind);
      }
    }
    // The live view sends whole sequences.
    EXPECT_TRUE(reader.held.empty());
  }
};

// The terminal shows the screen cell for cell, in its colours, with the
// cursor where the screen's stands.
void expectTerminalShows(const Terminal& terminal, const Screen& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = cellAt(screen, row, column);
      Terminal::Shown expected{std::string(cp437Utf8(cell.byte)), -1, -1};
      if (cell.colour != kOwnColours) {
        // The reader numbers the colours as ANSI does, bright ones 8 to 15.
        const int fg = foregroundOf(cell.colour);
        expected.fg = (fg & 8) | ansiColourOf(fg);
        expected.bg = ansiColourOf(backgroundOf(cell.colour));
      }
      const Terminal::Shown& shown =
          terminal.cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
      ASSERT_EQ(shown, expected) << row << "," << column;
    }
  }
  EXPECT_EQ(terminal.row, screen.row);
  EXPECT_EQ(terminal.wrapPending ? kScreenColumns : terminal.column, cursorColumn(screen));
}

// Whatever a run writes, the live view leaves the terminal showing the
// screen, cell for cell, in its colours, with the cursor where the
// screen's stands; so does every draw that a line end or a release of held
// draws makes, and while draws are held nothing reaches the terminal.
TEST(ConsoleLive, TerminalShowsTheScreen) {
  const Colour colours[] = {kOwnColours,  kNormal,     kTitleColour,     kErrorColour,
                            kCountColour, kRuleColour, colourPair(6, 1), colourPair(0, 7)};
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    LiveConsole live;
    Console& c = live.console;
    consoleClear(c);
    Terminal terminal;
    bool held = false;
    for (int step = 0; step < 3000; ++step) {
      SCOPED_TRACE(step);
      const std::size_t sent = live.out.size();
      bool drawn = false;  // the terminal must show the screen now
      switch (below(14)) {
        case 0:
          consoleMoveTo(c, {1 + below(25), 1 + below(80)});
          break;
        case 1:
          consoleSetColour(c, colours[below(8)]);
          break;
        case 2:
        case 3: {
          std::string text(static_cast<std::size_t>(below(below(4) == 0 ? 200 : 12)), ' ');
          for (char& byte : text) {
            byte = static_cast<char>(below(4) == 0 ? below(256) : 'a' + below(26));
          }
          consoleWrite(c, text);
          break;
        }
        case 4:
          consoleLineEnd(c);
          drawn = !held;
          break;
        case 5:
          if (below(40) == 0) {
            consoleClear(c);
            drawn = !held;
          }
          break;
        case 6:
          // A screen built with the draws held goes out in one write.
          if (below(4) == 0) {
            consoleHoldDraws(c);
            held = true;
          } else if (held) {
            consoleReleaseDraws(c);
            held = false;
            drawn = true;
          }
          break;
        case 7: {
          // A run of counts set at once, as the listing writes them.
          CursorPosition at{1 + below(25), 1 + below(70)};
          const auto first = static_cast<std::uint64_t>(below(4) == 0 ? below(100000) : below(300));
          const auto steps = static_cast<std::uint64_t>(below(2000));
          if (below(2) == 0) {
            consoleWriteCountsDown(c, at, first, first - std::min(first, steps), kCountColour,
                                   kNormal);
          } else {
            consoleWriteCountsUp(c, at, first, first + steps, kCountColour, kNormal);
          }
          break;
        }
        default: {
          // A run of counts at one place, one by one, as a phase writes them.
          CursorPosition at{1 + below(25), 1 + below(70)};
          int count = below(4) == 0 ? below(100000) : below(300);
          bool up = below(2) == 0;
          for (int n = below(150); n > 0 && count >= 0; --n) {
            consoleWriteCount(c, at, static_cast<std::uint64_t>(count), colours[below(2) + 4],
                              kNormal);
            count += up ? 1 : -1;
          }
          break;
        }
      }
      if (held) {
        ASSERT_EQ(live.out.size(), sent) << "sent while the draws were held";
      }
      if (drawn) {
        terminal.feed(live.out);
        live.out.clear();
        expectTerminalShows(terminal, consoleScreen(c));
        if (testing::Test::HasFatalFailure()) return;
      } else if (below(50) == 0) {
        // The terminal may be looked at any time: what it shows now is
        // checked at the next draw.
        terminal.feed(live.out);
        live.out.clear();
      }
    }
    consoleFinish(c, false);
    terminal.feed(live.out);
    expectTerminalShows(terminal, consoleScreen(c));
    // The colours were reset at the end.
    EXPECT_EQ(terminal.reader.colours, EscapeColours{});
  }
}

}  // namespace
}  // namespace orvanel
