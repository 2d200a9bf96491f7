// The program run in a real terminal (tmux, 80 x 25): what the terminal shows
// must be what the plain transcript of the same run says, in the colours of
// the run.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "terminal/ansi_colours.h"
#include "terminal/cp437.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

std::string shellQuoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

std::string commandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  ::pclose(pipe);
  return output;
}

// A tmux server of its own, so that nothing else on the machine is touched;
// killed at the end.
struct Tmux {
  std::string socket;
  std::string directory;

  explicit Tmux(const std::string& dir) : directory(dir) {
    static int serial = 0;
    socket = "orvanel-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    writeFile(directory + "/tmux.conf", "set -g status off\n");
  }
  ~Tmux() { commandOutput(tmux("kill-server") + " 2>/dev/null"); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  std::string tmux(const std::string& arguments) const {
    return "env -u TMUX tmux -u -L " + socket + " -f " + shellQuoted(directory + "/tmux.conf") +
           " " + arguments;
  }

  // Runs the shell command in an 80 x 25 pane; the pane stays after it.
  void start(const std::string& shellCommand, int rows = 25) const {
    std::string command =
        "cd " + shellQuoted(directory) + " || exit; " + shellCommand + "; sleep 600";
    commandOutput(tmux("new-session -d -x 80 -y " + std::to_string(rows) + " -s run " +
                       shellQuoted(command)));
  }
  std::string capture(bool escapes) const {
    return commandOutput(tmux(std::string("capture-pane -p ") + (escapes ? "-e " : "") + "-t run"));
  }
  std::string cursor() const {
    return commandOutput(tmux("display-message -p -t run '#{cursor_y},#{cursor_x}'"));
  }
};

// Waits for a file that the pane's shell writes; empty if it never comes.
std::string awaitFile(const std::string& path) {
  for (int i = 0; i < 2000; ++i) {
    std::string text = readFile(path);
    if (!text.empty() && text.back() == '\n') return text;
    ::usleep(10000);
  }
  return {};
}

// One cell as the terminal shows it: the character in UTF-8 and its ANSI
// colours, -1 for the terminal's own.
struct Shown {
  std::string glyph = " ";
  int fg = -1;
  int bg = -1;
};
using Grid = std::vector<std::vector<Shown>>;

// Reads capture-pane -e output: text with colour escapes that hold from
// where they stand on, across line ends.
Grid parseCapture(const std::string& text) {
  Grid grid(1);
  int fg = -1;
  int bg = -1;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t end =
          text.find_first_of("@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
      if (end == std::string::npos) break;
      if (text[end] == 'm') {
        std::vector<int> codes;
        std::string params = text.substr(i + 2, end - i - 2);
        std::size_t start = 0;
        for (;;) {
          std::size_t semi = params.find(';', start);
          std::string part = params.substr(start, semi - start);
          codes.push_back(part.empty() ? 0 : std::stoi(part));
          if (semi == std::string::npos) break;
          start = semi + 1;
        }
        for (int code : codes) {
          if (code == 0) fg = bg = -1;
          if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) fg = code;
          if (code == 39) fg = -1;
          if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) bg = code;
          if (code == 49) bg = -1;
        }
      }
      i = end + 1;
      continue;
    }
    if (c == '\n') {
      grid.emplace_back();
      ++i;
      continue;
    }
    std::size_t length = c < 0x80 ? 1 : (c < 0xE0 ? 2 : (c < 0xF0 ? 3 : 4));
    grid.back().push_back(Shown{text.substr(i, length), fg, bg});
    i += length;
  }
  return grid;
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> rowsOf(const Grid& grid) {
  std::vector<std::string> rows;
  for (const std::vector<Shown>& row : grid) {
    std::string text;
    for (const Shown& cell : row) text += cell.glyph;
    rows.push_back(trimmed(text));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// The pane's rows once the last of them is last, or as they stand after
// about five seconds.
std::vector<std::string> rowsEndingWith(const Tmux& tmux, const std::string& last) {
  std::vector<std::string> rows;
  for (int i = 0; i < 500 && (rows.empty() || rows.back() != last); ++i) {
    ::usleep(10000);
    rows = rowsOf(parseCapture(tmux.capture(true)));
  }
  return rows;
}

// The transcript's lines as the terminal draws their bytes.
std::vector<std::string> transcriptRows(const std::string& transcript) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = transcript.find('\n', start)) != std::string::npos;
       start = end + 1) {
    std::string row;
    appendCp437(row, std::string_view(transcript).substr(start, end - start));
    rows.push_back(trimmed(row));
  }
  return rows;
}

struct Ansi {
  int fg;
  int bg;
};
Ansi ansiOf(Colour colour) {
  return Ansi{ansiForeground(foregroundOf(colour)), ansiBackground(backgroundOf(colour))};
}

void expectColour(const Grid& grid, int row, int column, Colour colour) {
  SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
  ASSERT_LT(static_cast<std::size_t>(row - 1), grid.size());
  ASSERT_LT(static_cast<std::size_t>(column - 1), grid[row - 1].size());
  const Shown& cell = grid[row - 1][column - 1];
  EXPECT_EQ(cell.fg, ansiOf(colour).fg) << cell.glyph;
  EXPECT_EQ(cell.bg, ansiOf(colour).bg) << cell.glyph;
}

bool haveTmux() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

const std::vector<std::string> kLeading = {"Test Board", "Second line", "Third line"};

TEST(LiveTerminal, ShowsTheTranscriptInColour) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    std::string name;
    std::vector<std::string> entries;
    int messageRow;  // the first row in 15 on 4
    int messageColumn;
  };
  const Case cases[] = {
      {"missing key", {}, 17, 1},
      {"rejected colour", {"SORT=A", "XCNF=@X1g"}, 17, 2},
      {"invalid entry", {"SORT=A", "Bad \xc4\xb3\x82\x01 line \xdb"}, 18, 1},
      {"line filling the row", {"NUMCOL=" + std::string(41, 'x')}, 17, 2},
      {"long line", {"BLINE=" + std::string(100, 'b')}, 18, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    std::vector<std::string> lines = kLeading;
    lines.insert(lines.end(), c.entries.begin(), c.entries.end());
    writeFile("BOARD.CFG", configLines(lines));
    ProgramResult plain = runProgram({"board.cfg"}, dir.path);
    ASSERT_EQ(plain.exitCode, 1);
    std::vector<std::string> expected = transcriptRows(plain.output);

    Tmux tmux(dir.path);
    // The shell prints a mark where the program leaves the cursor.
    tmux.start(shellQuoted(programPath()) + " board.cfg 2>err; echo $? > rc; printf PROMPT");
    ASSERT_EQ(awaitFile(dir.path + "/rc"), "1\n");
    EXPECT_EQ(readFile(dir.path + "/err"), plain.errors);
    std::string mark;
    for (int i = 0; i < 500 && mark.find("PROMPT") == std::string::npos; ++i) {
      ::usleep(10000);
      mark = tmux.capture(false);
    }
    Grid grid = parseCapture(tmux.capture(true));
    std::vector<std::string> shown = rowsOf(grid);

    // The shell's mark follows the last line, in the terminal's own colours.
    ASSERT_EQ(shown.size(), expected.size() + 1);
    EXPECT_EQ(shown.back(), "PROMPT");
    EXPECT_EQ(grid[shown.size() - 1][0].fg, -1);
    EXPECT_EQ(grid[shown.size() - 1][0].bg, -1);
    shown.pop_back();
    EXPECT_EQ(shown, expected);

    expectColour(grid, 5, 36, kTitleColour);
    expectColour(grid, 9, 25, kVersionColour);
    expectColour(grid, 14, 1, kRuleColour);
    expectColour(grid, 14, 79, kRuleColour);
    expectColour(grid, 16, 1, kNormal);
    expectColour(grid, c.messageRow, c.messageColumn, kErrorColour);
    if (c.entries.empty()) expectColour(grid, 16, 33, kCompleteColour);
  }
}

TEST(LiveTerminal, TwentyFourRows) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  // Offending lines that bring the messages down to rows 23 and 24 (the
  // cursor ends on row 25, which holds no text), and to rows 24 and 25.
  for (std::size_t length : {std::size_t{420}, std::size_t{500}}) {
    SCOPED_TRACE(length);
    ScratchDir dir;
    std::vector<std::string> lines = kLeading;
    lines.push_back(std::string(length, 'q'));
    writeFile("BOARD.CFG", configLines(lines));
    std::vector<std::string> expected = transcriptRows(runProgram({"board.cfg"}, dir.path).output);
    ASSERT_GE(expected.size(), 24U);
    // The terminal holds the last 23 rows of the run and the prompt after them.
    expected.erase(expected.begin(), expected.end() - 23);
    expected.push_back("PROMPT");

    Tmux tmux(dir.path);
    tmux.start(shellQuoted(programPath()) + " board.cfg 2>err; echo $? > rc; printf PROMPT", 24);
    ASSERT_EQ(awaitFile(dir.path + "/rc"), "1\n");
    std::vector<std::string> shown = rowsEndingWith(tmux, "PROMPT");
    EXPECT_EQ(shown, expected);
  }
}

// The program the pane's shell is running, or empty.
std::string programPid(const Tmux& tmux) {
  std::string shell = commandOutput(tmux.tmux("display-message -p -t run '#{pane_pid}'"));
  while (!shell.empty() && (shell.back() == '\n' || shell.back() == ' ')) shell.pop_back();
  std::string children = readFile("/proc/" + shell + "/task/" + shell + "/children");
  return children.substr(0, children.find(' '));
}

// Waits until the program sleeps in its read of the key: a key typed before
// that is discarded. Where the kernel does not tell (no wchan), a while after
// the report shows is taken instead, well past the pause before the read.
// Returns the program's process id, or empty.
std::string awaitKeyRead(const Tmux& tmux) {
  std::string pid;
  int shownFor = 0;
  for (int i = 0; i < 1000; ++i) {
    ::usleep(10000);
    pid = programPid(tmux);
    if (pid.empty()) continue;
    std::string wchan = readFile("/proc/" + pid + "/wchan");
    if (wchan == "wait_woken" || wchan.find("tty") != std::string::npos) return pid;
    if (tmux.capture(false).find("Hit any key") != std::string::npos && ++shownFor > 100) {
      return pid;
    }
  }
  return {};
}

TEST(LiveTerminal, FatalReportWaitsForAKeyWithTheReportShown) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    std::string environment;
    std::vector<std::string> rows;
  };
  const std::string report = "File not found in module MIRVALEK at address 0000:0010";
  const Case cases[] = {
      {"", {"", report, "", "Hit any key to return to system", "PROMPT"}},
      // No live view: the transcript so far is written before the wait.
      {"TERM=dumb ", {"", report, "", "Hit any key to return to system", "", "PROMPT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    ScratchDir dir;
    Tmux tmux(dir.path);
    tmux.start(c.environment + shellQuoted(programPath()) +
               " missing.cfg 2>err; echo $? > rc; printf PROMPT");
    ASSERT_FALSE(awaitKeyRead(tmux).empty());
    std::vector<std::string> before = rowsOf(parseCapture(tmux.capture(true)));
    EXPECT_EQ(before, std::vector<std::string>(c.rows.begin(), c.rows.begin() + 4));
    commandOutput(tmux.tmux("send-keys -t run x"));
    EXPECT_EQ(awaitFile(dir.path + "/rc"), "255\n");
    std::vector<std::string> after = rowsEndingWith(tmux, "PROMPT");
    // The key was not echoed.
    EXPECT_EQ(after, c.rows);
  }
}

// The line on standard error comes once the live view is finished: below the
// screen's last row, in the terminal's own colours, and the prompt below it.
TEST(LiveTerminal, ErrorLineFollowsTheFinishedScreen) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  {
    ScratchDir dir;
    std::vector<std::string> lines = kLeading;
    // A line short enough for one row of the terminal.
    lines.push_back("FROB=1");
    writeFile("BOARD.CFG", configLines(lines));
    ProgramResult plain = runProgram({"board.cfg"}, dir.path);
    const std::string error =
        "orvanel: board.cfg:4:1: Invalid Entry in Configuration File: no key FROB=";
    ASSERT_EQ(plain.errors, error + "\n");
    std::vector<std::string> expected = transcriptRows(plain.output);
    expected.push_back(error);
    expected.push_back("PROMPT");
    Tmux tmux(dir.path);
    tmux.start(shellQuoted(programPath()) + " board.cfg; echo $? > rc; printf PROMPT");
    EXPECT_EQ(awaitFile(dir.path + "/rc"), "1\n");
    std::vector<std::string> shown = rowsEndingWith(tmux, "PROMPT");
    EXPECT_EQ(shown, expected);
  }
  ScratchDir dir;
  Tmux tmux(dir.path);
  tmux.start(shellQuoted(programPath()) + " missing.cfg; echo $? > rc; printf PROMPT");
  ASSERT_FALSE(awaitKeyRead(tmux).empty());
  // Not while the report waits for its key.
  EXPECT_EQ(tmux.capture(false).find("orvanel:"), std::string::npos);
  commandOutput(tmux.tmux("send-keys -t run x"));
  EXPECT_EQ(awaitFile(dir.path + "/rc"), "255\n");
  std::vector<std::string> after = rowsEndingWith(tmux, "PROMPT");
  EXPECT_EQ(after,
            (std::vector<std::string>{
                "", "File not found in module MIRVALEK at address 0000:0010", "",
                "Hit any key to return to system",
                "orvanel: missing.cfg: No such file or directory (File not found at 0000:0010)",
                "PROMPT"}));
}

TEST(LiveTerminal, AKeyOfSeveralBytesIsOneKey) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  Tmux tmux(dir.path);
  // After the run the shell collects whatever input is left over.
  tmux.start(shellQuoted(programPath()) +
             " missing.cfg; echo $? > rc; stty -icanon min 0 time 5; cat > left; echo done > end");
  ASSERT_FALSE(awaitKeyRead(tmux).empty());
  commandOutput(tmux.tmux("send-keys -t run Up"));
  EXPECT_EQ(awaitFile(dir.path + "/rc"), "255\n");
  ASSERT_EQ(awaitFile(dir.path + "/end"), "done\n");
  EXPECT_EQ(readFile(dir.path + "/left"), "");
}

TEST(LiveTerminal, InterruptDuringTheKeyWaitRestoresTheInputMode) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  Tmux tmux(dir.path);
  tmux.start(shellQuoted(programPath()) + " missing.cfg; echo $? > rc; printf PROMPT");
  std::string pid = awaitKeyRead(tmux);
  ASSERT_FALSE(pid.empty());
  ::kill(std::stoi(pid), SIGINT);
  EXPECT_EQ(awaitFile(dir.path + "/rc"), "130\n");
  // Echo is on again: keys typed now show after the shell's mark.
  commandOutput(tmux.tmux("send-keys -t run typed"));
  std::vector<std::string> rows = rowsEndingWith(tmux, "PROMPTtyped");
  EXPECT_EQ(rows,
            (std::vector<std::string>{"", "File not found in module MIRVALEK at address 0000:0010",
                                      "", "Hit any key to return to system", "PROMPTtyped"}));
}

TEST(LiveTerminal, InterruptLeavesTheTerminalSane) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  ASSERT_EQ(::mkfifo("BOARD.CFG", 0600), 0);
  Tmux tmux(dir.path);
  tmux.start(shellQuoted(programPath()) +
             " board.cfg & echo $! > pid; wait $!; echo $? > rc; printf PROMPT");
  // The leading lines, then nothing: the one reading of the configuration
  // waits in its read of the pipe, on the cleared screen.
  int writer = ::open("BOARD.CFG", O_WRONLY);
  ASSERT_GE(writer, 0);
  std::string leading = configLines(kLeading);
  ASSERT_EQ(::write(writer, leading.data(), leading.size()), static_cast<ssize_t>(leading.size()));
  std::string pid = awaitFile(dir.path + "/pid");
  ASSERT_FALSE(pid.empty());
  for (int i = 0; i < 500; ++i) {
    ::usleep(10000);
    std::string status = readFile("/proc/" + pid.substr(0, pid.size() - 1) + "/wchan");
    if (status.find("pipe_read") != std::string::npos) break;
  }
  ::kill(std::stoi(pid), SIGTERM);
  EXPECT_EQ(awaitFile(dir.path + "/rc"), "143\n");
  ::close(writer);
  std::string shown;
  for (int i = 0; i < 500 && shown.find("PROMPT") == std::string::npos; ++i) {
    ::usleep(10000);
    shown = tmux.capture(false);
  }
  Grid grid = parseCapture(tmux.capture(true));
  std::vector<std::string> rows = rowsOf(grid);
  // The screen was cleared and nothing more written; the cursor stands below
  // it and the colours were reset.
  ASSERT_EQ(rows, std::vector<std::string>{"PROMPT"});
  EXPECT_EQ(grid[0][0].fg, -1);
  EXPECT_EQ(grid[0][0].bg, -1);
}

}  // namespace
}  // namespace orvanel::testing
