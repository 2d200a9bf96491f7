// The viewer in a real terminal: tmux runs it in an 80 x 25 window on a
// private server, and the test reads the screen back with its colours.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "terminal/ansi_colours.h"
#include "terminal/cp437.h"
#include "tests/support/command_output.h"
#include "tests/support/test_support.h"
#include "viewer/display_decoder.h"

namespace orvanel::testing {
namespace {

// These sizes have to agree with the "-x 80 -y 25" given to tmux when the session is started.
constexpr int kColumns = 80;
constexpr int kRows = 25;
// Below every palette number, so it cannot be mistaken for black, which is 0.
constexpr int kDefault = -1;  // the terminal's own colour

// One screen position. The glyph is a string because a character may take several bytes in UTF-8.
// A fresh cell is a space in the terminal's own colours, which is what a position nobody wrote to
// should compare as.
struct TermCell {
  std::string glyph = " ";
  int foreground = kDefault;
  int background = kDefault;
};
using TermScreen = std::vector<std::vector<TermCell>>;

// Applies one colour sequence to the running colours. ansiColourOf turns the terminal's numbering
// into the palette numbers that DisplayColour holds, and 8 is added for the bright half: in
// "0;91;100" the foreground becomes 8 + ansiColourOf(1).
void applyGraphics(const std::string& parameters, int& fg, int& bg) {
  std::vector<int> codes;
  std::size_t start = 0;
  // The "<=" lets an empty parameter string pass through once and yield a single 0, because
  // "\x1b[m" means a reset. At the last code, end is the string's size, so start moves one beyond
  // it and the loop ends.
  while (start <= parameters.size()) {
    std::size_t end = parameters.find(';', start);
    if (end == std::string::npos) end = parameters.size();
    std::string code = parameters.substr(start, end - start);
    codes.push_back(code.empty() ? 0 : std::stoi(code));
    start = end + 1;
  }
  // Codes take effect from left to right, so in "0;91" the reset comes first and the new colour
  // survives it. Numbers outside the listed ranges leave both colours alone.
  for (int code : codes) {
    if (code == 0) fg = bg = kDefault;
    if (code >= 30 && code <= 37) fg = ansiColourOf(code - 30);
    if (code >= 90 && code <= 97) fg = 8 + ansiColourOf(code - 90);
    if (code == 39) fg = kDefault;
    if (code >= 40 && code <= 47) bg = ansiColourOf(code - 40);
    if (code >= 100 && code <= 107) bg = 8 + ansiColourOf(code - 100);
    if (code == 49) bg = kDefault;
  }
}

// The cells of "capture-pane -p -e -N": one line a row, colours carried on.
TermScreen parseCapture(const std::string& captured, int rows = kRows) {
  // Every cell starts out blank, so lines that are short or absent in the capture need no filling
  // in later.
  TermScreen screen(static_cast<std::size_t>(rows), std::vector<TermCell>(kColumns));
  int fg = kDefault;
  int bg = kDefault;
  int row = 0;
  int column = 0;
  for (std::size_t i = 0; i < captured.size() && row < rows;) {
    char c = captured[i];
    if (c == '\n') {
      ++row;
      column = 0;
      ++i;
      continue;
    }
    if (c == '\x1b' && i + 1 < captured.size() && captured[i + 1] == '[') {
      std::size_t end = captured.find_first_not_of("0123456789;", i + 2);
      // A sequence cut off by the end of the text has no final byte to act on, so reading stops
      // there.
      if (end == std::string::npos) break;
      // Sequences other than colours are stepped over without taking up a column.
      if (captured[end] == 'm') applyGraphics(captured.substr(i + 2, end - i - 2), fg, bg);
      i = end + 1;
      continue;
    }
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are gathered with the byte
    // before them: E2 95 94 is one cell holding U+2554. Each character counts as one column.
    std::size_t length = 1;
    while (i + length < captured.size() &&
           (static_cast<unsigned char>(captured[i + length]) & 0xC0) == 0x80) {
      ++length;
    }
    // Characters past column 80 are counted but not stored, which keeps the write inside the row.
    if (column < kColumns) screen[row][column] = TermCell{captured.substr(i, length), fg, bg};
    ++column;
    i += length;
  }
  return screen;
}

// Rows count from 1, as in the messages of the tests, hence the minus one.
std::string rowText(const TermScreen& screen, int row) {
  std::string text;
  for (const TermCell& cell : screen[row - 1]) text += cell.glyph;
  // On an all-blank row find_last_not_of returns npos, and adding 1 wraps it to 0, so the result
  // is an empty string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// What the page should leave on the screen, row by row, from row 1.
std::vector<std::string> expectedRows(const DisplayPage& page) {
  std::vector<std::string> rows;
  for (const DisplayRow& row : page.rows) {
    std::string text;
    for (const DisplayCell& cell : row.cells) text += cp437Utf8(cell.byte);
    // Trailing spaces go here just as in rowText, so that the two can be compared directly.
    rows.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
  }
  return rows;
}

// Looks at the text alone, and only at the rows the page has; a prompt below them does not matter.
// The screen must have at least as many rows as the page, since rowText does not check its index.
bool screenShows(const TermScreen& screen, const DisplayPage& page) {
  std::vector<std::string> rows = expectedRows(page);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rowText(screen, static_cast<int>(r + 1)) != rows[r]) return false;
  }
  return true;
}

// A colour code of the example board's configuration, or its default.
DisplayColour configuredColour(const std::string& config, const std::string& key,
                               const std::string& fallback) {
  std::string code = fallback;
  std::size_t at = config.find("\n" + key + "=");
  // Skips the newline, the key and the equals sign, then takes the four characters of a code such
  // as "@X1A".
  if (at != std::string::npos) code = config.substr(at + key.size() + 2, 4);
  // The letter gives the decoder a cell to colour; its colour is the answer.
  DecodedPages file = decodeDisplayFile(code + "x");
  return file.pages.at(0).rows.at(0).cells.at(0).colour;
}

// Both sides are palette numbers. A cell left in the terminal's own colours holds kDefault, which
// is none of them, and so fails.
void expectColour(const TermCell& cell, DisplayColour colour, const std::string& where) {
  EXPECT_EQ(cell.foreground, int{colour.foreground}) << where;
  EXPECT_EQ(cell.background, int{colour.background}) << where;
}

// A tmux server of the test's own, ended with it.
struct Tmux {
  // The process id in the name keeps test processes running side by side from sharing a server,
  // and keeps the user's own tmux out of it.
  std::string socket = "orvanel-view-test-" + std::to_string(::getpid());
  // Must be filled in before the first run(): each command passes it with -f, and the server reads
  // it when it starts.
  std::string config;
  CommandOutput run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"tmux", "-L", socket, "-f", config});
    return runCommand(arguments);
  }
  // The flags print the pane to standard output, keep its colour sequences and keep trailing
  // spaces. Without the last, coloured blanks at the end of a row would be lost.
  TermScreen capture(const std::string& session = "view", int rows = kRows) const {
    return parseCapture(run({"capture-pane", "-p", "-e", "-N", "-t", session}).out, rows);
  }
  // Ending the server here also covers a test that leaves early through an ASSERT. The tests
  // declare this object after their ScratchDir, so the server is gone before the directory object
  // is destroyed.
  ~Tmux() { run({"kill-server"}); }
};

// Reads the screen until it shows what is awaited, for at most ten seconds.
template <typename Test>
TermScreen awaitScreen(const Tmux& tmux, Test shows, const std::string& session = "view",
                       int rows = kRows) {
  // The last screen is returned even if the wait ran out, 200 looks 50 milliseconds apart, so the
  // caller has to check it again. That way a failure can show what was really on the screen.
  TermScreen screen;
  for (int look = 0; look < 200; ++look) {
    screen = tmux.capture(session, rows);
    if (shows(screen)) break;
    ::usleep(50 * 1000);
  }
  return screen;
}

TEST(ViewerTerminalTest, ShowsTheExampleBoardPageByPageInItsColours) {
  if (viewerPath().empty()) GTEST_SKIP() << "orvanel-view is not built";
  if (findOnPath("tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  const std::string golden = readFile(sourceDir() + "/tests/golden/example_board.bbs");
  const std::string config = readFile(sourceDir() + "/examples/example.cfg");
  DecodedPages file = decodeDisplayFile(golden);
  ASSERT_GE(file.pages.size(), 2u);

  ScratchDir dir;
  writeFile("FORUMS.BBS", golden);
  // Turning the status line off leaves all 25 rows to the viewer, and remain-on-exit keeps the
  // pane readable after its command ends.
  writeFile("tmux.conf", "set -g status off\nset -g remain-on-exit on\n");
  Tmux tmux;
  tmux.config = dir.path + "/tmux.conf";
  // tmux hands this text to a shell, so the path is quoted in case it holds spaces. The exit code
  // goes into a file in the session's directory, because tmux itself does not pass it on to the
  // test.
  std::string command = "'";
  command += viewerPath();
  command += "' FORUMS.BBS; echo $? >viewer-status";
  CommandOutput started = tmux.run(
      {"new-session", "-d", "-x", "80", "-y", "25", "-s", "view", "-c", dir.path, command});
  ASSERT_EQ(started.exitCode, 0) << started.err;

  const std::string prompt = "-- More --  Enter or space: go on   q: quit";
  const DisplayPage& first = file.pages[0];
  TermScreen screen = awaitScreen(tmux, [&](const TermScreen& s) {
    // The prompt is expected on the row just below the page, so the first page may have at most 24
    // rows on this screen. Seeing it also means that the page above it is complete.
    return rowText(s, static_cast<int>(first.rows.size()) + 1) == prompt;
  });
  ASSERT_EQ(rowText(screen, static_cast<int>(first.rows.size()) + 1), prompt);

  // The first page, cell by cell, as the board would draw it.
  for (std::size_t r = 0; r < first.rows.size(); ++r) {
    const DisplayRow& row = first.rows[r];
    for (int c = 0; c < kColumns; ++c) {
      const TermCell& cell = screen[r][static_cast<std::size_t>(c)];
      std::string where = "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1);
      // A row may end before column 80. Beyond its end only the glyph and background are checked,
      // as the foreground does not show on a space.
      if (static_cast<std::size_t>(c) < row.cells.size()) {
        EXPECT_EQ(cell.glyph, cp437Utf8(row.cells[static_cast<std::size_t>(c)].byte)) << where;
        expectColour(cell, row.cells[static_cast<std::size_t>(c)].colour, where);
      } else {
        EXPECT_EQ(cell.glyph, " ") << where;
        EXPECT_EQ(cell.background, kDefault) << where;
      }
    }
  }

  // And in the terms of the configuration: the title box in its colours.
  const DisplayColour frame = configuredColour(config, "XHDB", "@X1A");
  const DisplayColour title = configuredColour(config, "XBBS", "@X1F");
  // The board's name is the first line of the configuration file, whichever line end it uses.
  const std::string boardName = config.substr(0, config.find_first_of("\r\n"));
  EXPECT_EQ(rowText(screen, 1), "");
  EXPECT_EQ(
      rowText(screen, 2), "\u2554" + [] {
        std::string line;
        // 77 line characters between two corners make the box 79 columns wide.
        for (int i = 0; i < 77; ++i) line += "\u2550";
        return line;
      }() + "\u2557");
  std::string titleRow = rowText(screen, 3);
  std::size_t at = titleRow.find(boardName + " Forum List (By Network)");
  ASSERT_NE(at, std::string::npos) << titleRow;
  // These indexes count from 0: columns 0 and 78 are the box's edges, and screen[1] to screen[3]
  // are rows 2 to 4.
  for (int c : {0, 78}) {  // the box is 79 columns wide
    expectColour(screen[1][static_cast<std::size_t>(c)], frame, "box top");
    expectColour(screen[2][static_cast<std::size_t>(c)], frame, "box side");
    expectColour(screen[3][static_cast<std::size_t>(c)], frame, "box bottom");
  }
  // The title colour fills the whole inside of the box, the blanks around the text included.
  for (int c = 1; c < 78; ++c) expectColour(screen[2][static_cast<std::size_t>(c)], title, "title");

  // Space goes on to the next page; q ends the viewer there.
  tmux.run({"send-keys", "-t", "view", "Space"});
  screen = awaitScreen(tmux, [&](const TermScreen& s) { return screenShows(s, file.pages[1]); });
  EXPECT_TRUE(screenShows(screen, file.pages[1])) << rowText(screen, 6);
  tmux.run({"send-keys", "-t", "view", "q"});
  // The shell in the pane notes the viewer's exit code when it ends.
  std::string status;
  // The shell creates the file before echo writes to it, so its mere presence proves nothing; the
  // newline shows that the code has been written in full.
  for (int look = 0; look < 200 && status.find('\n') == std::string::npos; ++look) {
    if (pathExists("viewer-status")) status = readFile("viewer-status");
    if (status.find('\n') == std::string::npos) ::usleep(50 * 1000);
  }
  // Leaving with q before the last page is an ordinary end, not an error.
  EXPECT_EQ(status, "0\n");
}

// The ANSI art, shown by a terminal through a code page 437 conversion, and
// the terminal view written into a pipe draw the same cells, page by page.
TEST(ViewerTerminalTest, AnsiArtShowsTheCellsOfTheTerminalView) {
  if (viewerPath().empty()) GTEST_SKIP() << "orvanel-view is not built";
  if (findOnPath("tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  if (findOnPath("iconv").empty()) GTEST_SKIP() << "iconv is not installed";
  const std::string golden = readFile(sourceDir() + "/tests/golden/example_board.bbs");
  DecodedPages file = decodeDisplayFile(golden);
  // Both sessions show all pages one below the other, so the screens need the sum of the rows.
  int rows = 0;
  for (const DisplayPage& page : file.pages) rows += static_cast<int>(page.rows.size());

  ScratchDir dir;
  writeFile("FORUMS.BBS", golden);
  writeFile("tmux.conf", "set -g status off\nset -g remain-on-exit on\n");
  // No directory is passed: the scratch directory is already the current one. The art has to exist
  // before the session that converts it starts.
  CommandOutput art = runCommand({viewerPath(), "--ansi", "-o", "forums.ans", "FORUMS.BBS"});
  ASSERT_EQ(art.exitCode, 0) << art.err;
  Tmux tmux;
  tmux.config = dir.path + "/tmux.conf";
  // Room below the pages for the record's text, so nothing scrolls; the
  // shell stays, so tmux writes no note of its own on the screen.
  const int height = rows + 10;
  // The pipe into cat keeps the viewer from treating its output as a terminal, so it does not stop
  // for keys; the colours then have to be asked for. The sleep holds each pane open through both
  // waits below.
  for (const auto& [session, command] :
       {std::pair<std::string, std::string>{"ansi", "iconv -f CP437 -t UTF-8 forums.ans"},
        {"term", "'" + viewerPath() + "' --color=always FORUMS.BBS </dev/null | cat"}}) {
    CommandOutput started = tmux.run({"new-session", "-d", "-x", "80", "-y", std::to_string(height),
                                      "-s", session, "-c", dir.path, command + "; exec sleep 60"});
    ASSERT_EQ(started.exitCode, 0) << started.err;
  }
  // Output arrives from top to bottom, so text in the last page's last row means the rows above
  // have been drawn. This needs that row not to be blank.
  auto lastRowShown = [&](const TermScreen& s) { return !rowText(s, rows).empty(); };
  TermScreen ansi = awaitScreen(tmux, lastRowShown, "ansi", height);
  TermScreen term = awaitScreen(tmux, lastRowShown, "term", height);
  ASSERT_TRUE(lastRowShown(ansi) && lastRowShown(term));

  // Rows taken up by the pages already checked: after a first page of 23 rows, the second starts
  // at index 23.
  int top = 0;
  for (std::size_t p = 0; p < file.pages.size(); ++p) {
    const DisplayPage& page = file.pages[p];
    for (std::size_t r = 0; r < page.rows.size(); ++r) {
      const auto& ansiRow = ansi[static_cast<std::size_t>(top) + r];
      const auto& termRow = term[static_cast<std::size_t>(top) + r];
      // All 80 columns are compared, so the two forms must also agree on what lies behind the end
      // of a short row.
      for (std::size_t c = 0; c < kColumns; ++c) {
        std::string where = "page " + std::to_string(p + 1) + " row " + std::to_string(r + 1) +
                            " column " + std::to_string(c + 1);
        EXPECT_EQ(ansiRow[c].glyph, termRow[c].glyph) << where;
        EXPECT_EQ(ansiRow[c].foreground, termRow[c].foreground) << where;
        EXPECT_EQ(ansiRow[c].background, termRow[c].background) << where;
      }
    }
    // And the terminal view's cells are the page's own.
    std::vector<std::string> expected = expectedRows(page);
    for (std::size_t r = 0; r < expected.size(); ++r) {
      // The text is read from the ANSI screen, whose glyphs were just matched to the terminal
      // view's, so one check serves both. The added 1 turns the index into rowText's row number.
      EXPECT_EQ(rowText(ansi, top + static_cast<int>(r) + 1), expected[r])
          << "page " << p + 1 << " row " << r + 1;
    }
    // Moved on only after both loops, which count their rows from this page's top.
    top += static_cast<int>(page.rows.size());
  }
}

}  // namespace
}  // namespace orvanel::testing
