#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/leading_lines.h"
#include "platform/conventions.h"
#include "platform/files.h"
#include "program_version.h"
#include "screens/progress.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

using namespace std::string_literals;

// The label is 32 characters long, so what follows it on row 16 starts in column 33.
const std::string kValidating = "Validating Configuration File : ";
const std::vector<std::string> kLeading = {"Test Board", "Second line", "Third line"};
// Together with the three leading lines these entries are enough to take a run as far as the
// listing, though with no network to list.
const std::vector<std::string> kRequired = {"INPUT=CONFS.DAT", "OUTPUT=LIST.BBS", "SORT=A",
                                            "NUMCOL=LEFT"};

// The first list is taken by value, so the shared constants passed in stay as they are.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The rows 1 to 15 of every run that gets past its leading lines.
std::string startScreen() {
  // Four line ends put the name on row 5, four more the version on row 9, five the rule on row 14
  // and two the next text on row 16. Blanks after the centred texts are coloured on the screen but
  // do not stand in the transcript.
  return "\n\n\n\n" + std::string(34, ' ') + " Orvanel\n\n\n\n" + std::string(24, ' ') +
         "Version: 1.0   Date: 10/02/93\n\n\n\n\n" + std::string(79, '_') + "\n\n";
}

// Rows and columns count from 1, and the last column is included.
void expectColours(const Screen& screen, int row, int first, int last, Colour colour) {
  for (int column = first; column <= last; ++column) {
    EXPECT_EQ(cellAt(screen, row, column).colour, colour) << row << "," << column;
  }
}

// The configuration holds only its leading lines, so validation reports COMPLETE and the check for
// required entries then stops at SORT=, the first one it misses.
TEST(RunSequence, StartScreenAndFirstProgressLine) {
  ScratchDir dir;
  writeFile("BOARD.CFG", configLines(kLeading));
  CapturedRun run = runCaptured("BOARD.CFG");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, startScreen() + kValidating + "COMPLETE\n'SORT=' Entry Missing!\n");
  const Screen& screen = consoleScreen(*run.console);
  // The centred lines are coloured blanks and all: 34 + 9 + 34 and
  // 24 + 29 + 24 cells.
  expectColours(screen, 5, 1, 77, kTitleColour);
  expectColours(screen, 9, 1, 77, kVersionColour);
  expectColours(screen, 14, 1, 79, kRuleColour);
  // The label keeps the normal colour up to column 32; the eight letters of COMPLETE take columns
  // 33 to 40.
  expectColours(screen, 16, 1, 32, kNormal);
  expectColours(screen, 16, 33, 40, kCompleteColour);
  expectColours(screen, 17, 1, 22, kErrorColour);
  // Cells never written keep the console's own colours.
  EXPECT_EQ(cellAt(screen, 1, 1).colour, kOwnColours);
  // The rule is 79 characters wide, so column 80 of its row is not written.
  EXPECT_EQ(cellAt(screen, 14, 80).colour, kOwnColours);
  EXPECT_EQ(screen.colour, kNormal);
}

TEST(RunSequence, ProgressPositions) {
  Console console;
  std::string out;
  openCaptureConsole(console, &out);
  consoleClear(console);
  consoleMoveTo(console, {16, 1});
  // The position returned is the cell just after the label: 32 characters from column 1 lead to
  // column 33. Later calls write there, wherever the cursor has gone since.
  CursorPosition at = beginProgress(console, "Extracting Forum Names        : ");
  EXPECT_EQ(at.row, 16);
  EXPECT_EQ(at.column, 33);
  showProgress(console, at, 0, kCountColour);
  EXPECT_EQ(rowText(consoleScreen(console), 16), "Extracting Forum Names        :  0");
  // The 10 fills columns 33 to 36 as blank, 1, 0, blank. The 9 then fills 33 to 35 as blank, 9,
  // blank, so the closing blank wipes out the old 0 and no stale digit is left.
  showProgress(console, at, 10, kCountColour);
  showProgress(console, at, 9, kCountColour);
  // The shorter count leaves the blank that ended the longer one.
  EXPECT_EQ(rowText(consoleScreen(console), 16), "Extracting Forum Names        :  9");
  EXPECT_EQ(cellAt(consoleScreen(console), 16, 35), (Cell{' ', kCountColour}));
  EXPECT_EQ(consoleScreen(console).colour, kNormal);
  // COMPLETE goes over the count from the same position, and the cursor moves to the start of the
  // next row.
  endProgress(console, at);
  EXPECT_EQ(rowText(consoleScreen(console), 16), "Extracting Forum Names        : COMPLETE");
  expectColours(consoleScreen(console), 16, 33, 40, kCompleteColour);
  EXPECT_EQ(consoleCursor(console).row, 17);
  EXPECT_EQ(consoleCursor(console).column, 1);

  // Two positions on one line.
  CursorPosition pass = beginProgress(console, "Creating Forum Listing        : PASS #");
  CursorPosition record = beginProgress(console, "    READING Rcd:");
  // The first label has 38 characters and the second 16, which gives columns 39 and 55.
  EXPECT_EQ(pass.column, 39);
  EXPECT_EQ(record.column, 55);
  // The 12 with its two blanks takes columns 39 to 42, exactly the four blanks that open the
  // second label, and leaves READING in column 43 untouched.
  showProgress(console, pass, 12, kListingCountColour);
  showProgress(console, record, 12345, kListingCountColour);
  EXPECT_EQ(rowText(consoleScreen(console), 17),
            "Creating Forum Listing        : PASS # 12 READING Rcd: 12345");
}

TEST(RunSequence, LeadingLines) {
  struct Case {
    std::string bytes;
    std::string offending;  // shown on row 1 when the file has too few lines
  };
  // Three lines not beginning with ";" are needed, and the line shown is the last one read,
  // comment or not. An empty line counts, so two bare line ends are one line short; a last line
  // without a line end counts too. Byte 26 ends the file, so "Three" is not seen in the last case.
  const Case cases[] = {
      {"", ""},
      {"One\r\n", "One"},
      {"One\r\nTwo\r\n", "Two"},
      {"One\r\nTwo\r\n;last\r\n", ";last"},
      {";a\r\n;b\r\n", ";b"},
      {"One\r\n;x\r\nTwo", "Two"},
      {"\r\n\r\n", ""},
      {"One\r\nTwo\r\n\x1aThree\r\n", "Two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    ScratchDir dir;
    writeFile("BOARD.CFG", c.bytes);
    // A stale work file shows whether the clean-up has run: it must outlive a run stopped at its
    // leading lines.
    writeFile("THOLD", "stale");
    CapturedRun run = runCaptured("BOARD.CFG");
    EXPECT_EQ(run.exitCode, 1);
    // On the cleared screen: the line, an empty row, the messages in 15 on 4.
    EXPECT_EQ(run.output,
              c.offending + "\n\nInvalid Entry in Configuration File\nCorrect and Re-Run....\n");
    const Screen& screen = consoleScreen(*run.console);
    EXPECT_EQ(rowText(screen, 2), "");
    // The offending line is written without a colour of its own, so the whole row still has the
    // console's colours.
    expectColours(screen, 1, 1, 80, kOwnColours);
    expectColours(screen, 3, 1, 35, kErrorColour);
    expectColours(screen, 4, 1, 22, kErrorColour);
    EXPECT_EQ(screen.colour, kNormal);
    // The run stopped before its clean-up.
    EXPECT_EQ(readFile("THOLD"), "stale");
    EXPECT_FALSE(pathExists("TEMPHOLD"));
  }

  // Lines beginning with ";" are passed over; an empty line is a leading line.
  ScratchDir dir;
  writeFile("BOARD.CFG", ";one\r\n;two\r\nMy Board  \r\n\r\n;three\r\nThird\r\nSORT=A\r\n");
  Console console;
  openCaptureConsole(console, nullptr);
  // The name is qualified because the test body is a member of a class derived from the GoogleTest
  // class Test, which has a member called Run that would be found first.
  orvanel::Run run(console);
  readLeadingLines(run, readConfiguration("BOARD.CFG"));
  // Blanks at the end of a leading line are kept.
  EXPECT_EQ(run.settings.boardName, "My Board  ");
  EXPECT_EQ(run.settings.leadingLine2, "");
  EXPECT_EQ(run.settings.leadingLine3, "Third");
}

TEST(RunSequence, MissingArgument) {
  ScratchDir dir;
  writeFile("TEMP", "stale");
  // Arguments that are empty or blank count as none, even when there are several.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {""}, {" "}, {"  ", " "}}) {
    SCOPED_TRACE(arguments.size());
    ProgramResult result = runProgram(arguments, dir.path);
    // Exit code 2 stands for a command line that cannot be used, 1 for a rejected configuration
    // and 255 for a fatal error.
    EXPECT_EQ(result.exitCode, 2);
    // Bell, message, bell; no escape: the screen is neither cleared nor coloured.
    EXPECT_EQ(result.output, "\aCONFIGURATION FILE REQUIRED!!!\n\a");
    EXPECT_EQ(readFile("TEMP"), "stale");
  }
}

TEST(RunSequence, MissingConfigurationFileIsFatal) {
  ScratchDir dir;
  CapturedRun run = runCaptured("nothere.cfg");
  EXPECT_EQ(run.exitCode, 255);
  // The report begins on a line of its own, hence the line end in front; no start-up screen comes
  // before it.
  EXPECT_EQ(run.output, "\nFile not found in module MIRVALEK at address 0000:0010\n");

  // The real program, with work files left by an earlier run: no clean-up.
  writeFile("TEMPHOLD", "stale");
  std::filesystem::create_directory("sub");
  struct Case {
    std::string name;
    std::string report;
  };
  // The directory "sub" exists, so a missing file inside it gives "File not found", and the
  // backslash works as a separator. A missing directory gives "Path not found", and naming the
  // directory itself gives the access error.
  const Case cases[] = {
      {"nothere.cfg", "File not found in module MIRVALEK at address 0000:0010"},
      {"sub\\nothere.cfg", "File not found in module MIRVALEK at address 0000:0010"},
      {"nodir/board.cfg", "Path not found in module MIRVALEK at address 0000:0010"},
      {"sub", "Path/File access error in module MIRVALEK at address 0000:0010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramResult result = runProgram({c.name}, dir.path);
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_EQ(result.output, "\n" + c.report + "\n");
    EXPECT_EQ(readFile("TEMPHOLD"), "stale");
  }
}

TEST(RunSequence, NameInAnyLetterCase) {
  ScratchDir dir;
  std::filesystem::create_directory("Boards");
  writeFile("Boards/my.cfg", configLines(kLeading));
  // The names vary letter case, separator, leading blanks and a "./" in front, and all must lead
  // to the one file.
  for (const char* name :
       {"Boards/my.cfg", "boards/MY.CFG", "  BOARDS\\My.Cfg", "./boards/my.cfg"}) {
    SCOPED_TRACE(name);
    CapturedRun run = runCaptured(name);
    EXPECT_EQ(run.exitCode, 1);
    // This message can come only from a configuration that was opened and read; a file not found
    // would exit with 255.
    EXPECT_EQ(rowText(consoleScreen(*run.console), 17), "'SORT=' Entry Missing!");
  }
}

TEST(RunSequence, WorkFilesAreRemovedBeforeValidationAndAtTheEnd) {
  // Two of the names are in lower case because the clean-up must find work files in any letter
  // case.
  const std::vector<std::string> files = {"THOLD", "tempx", "TEMPHOLD", "temp", "CONFSEQ"};
#ifndef _WIN32
  // Two names that differ in case alone are one file on Windows.
  {
    ScratchDir dir;
    for (const std::string& name : files) writeFile(name, "stale " + name);
    std::filesystem::create_directory("TEMPX");  // a directory of a work file's name stays
    writeFile("TEMPX/inside", "kept");
    // The CONF= line is valid and comes before the rejected one, so its forum is already in
    // TEMPHOLD when the run stops. A stopped run does not clean up after itself, which lets the
    // test look at what is left.
    writeFile("BOARD.CFG", configLines(joined(kLeading, {"CONF=HOB:Chess Club:7:P", "BAD"})));
    CapturedRun run = runCaptured("BOARD.CFG");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(rowText(consoleScreen(*run.console), 16), kValidating + "BAD");
    // Only what the validation wrote is left: a new TEMPHOLD with the
    // configured forum read before the rejected line.
    EXPECT_FALSE(pathExists("THOLD"));
    EXPECT_FALSE(pathExists("temp"));
    EXPECT_FALSE(pathExists("CONFSEQ"));
    EXPECT_EQ(readFile("TEMPX/inside"), "kept");
    EXPECT_EQ(readFile("tempx"), "stale tempx");  // TEMPX, the directory, is the work file
    // Without the old text the file must have been made anew, not added to.
    EXPECT_EQ(readFile("TEMPHOLD").find("stale"), std::string::npos);
    EXPECT_NE(readFile("TEMPHOLD").find("Chess Club"), std::string::npos);
  }
#endif
  {
    ScratchDir dir;
    // In a completed run all five names must be gone at the end, both the stale files and those
    // the run made itself.
    for (const std::string& name : files) writeFile(name, "stale " + name);
    writeFile("CONFS.DAT", conferenceFile({"Alpha", "Beta"}));
    writeFile("BOARD.CFG", configLines(joined(joined(kLeading, kRequired),
                                              {"NDESC=HOB:Hobby Net", "NETCONF=HOB:1:40:P"})));
    CapturedRun run = runCaptured("BOARD.CFG");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(pathExists("LIST.BBS"));
    for (const std::string& name : files) EXPECT_FALSE(pathExists(name)) << name;
    EXPECT_NE(run.output.find("Forum Listing Generated ---- Thank You"), std::string::npos);
  }
}

TEST(RunSequence, HelpAndVersion) {
  ScratchDir dir;
  for (const char* flag : {"--help", "-h"}) {
    ProgramResult result = runProgram({std::string(flag)}, dir.path);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output.rfind("Usage: orvanel CONFIGURATION-FILE\n", 0), 0U) << result.output;
    for (const char* option : {"\n  --check FILE ", "\n  -h, --help ", "\n      --version "}) {
      EXPECT_NE(result.output.find(option), std::string::npos) << option;
    }
    EXPECT_NE(result.output.find("\nFull documentation: " + platform::manualReference("orvanel") +
                                 "\nReport bugs to: "),
              std::string::npos);
  }
  ProgramResult version = runProgram({"--version"}, dir.path);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(
      version.output.rfind(std::string("orvanel ")
                               .append(kProgramVersion)
                               .append("\nCopyright (C) 2026 the orvanel developers\n"
                                       "License MIT: <https://opensource.org/licenses/MIT>\n"),
                           0),
      0U)
      << version.output;

  // Only as the whole command line; otherwise they name a file.
  writeFile("--VERSION X", configLines(kLeading));
  ProgramResult named = runProgram({"--version", "x"}, dir.path);
  EXPECT_EQ(named.exitCode, 1);
  EXPECT_NE(named.output.find("'SORT=' Entry Missing!"), std::string::npos);
}

// The system's own words for what opening path in mode meets.
std::string systemWords(const std::string& path, platform::OpenMode mode) {
  // Performs the open itself and returns the system's message, so the expected text follows the
  // platform and its wording is not fixed here. An open that succeeds gives "opened", which would
  // then show up in the failed comparison.
  platform::File file;
  platform::SystemError error = platform::openFile(path, mode, file);
  platform::closeFile(file);
  return error ? platform::systemMessage(error) : "opened";
}

// Every way out of a run, each a whole run of the program: its exit code, the
// screen as the board has always shown it, the one line on standard error
// that names the file (and the line) and yesterday's listing in place.
TEST(RunSequence, WaysOut) {
  const std::string yesterday = "yesterday's listing\r\n";
  // A comment line first: lines are counted as the file holds them.
  const std::vector<std::string> board = {
      ";the board's own note", "Test Board",        "Second line", "Third line",
      "INPUT=CONFS.DAT",       "OUTPUT=FORUMS.BBS", "SORT=A",      "NUMCOL=LEFT",
      "NDESC=HOB:Hobby Net",   "NETCONF=HOB:1:40:P"};
  std::vector<std::string> withoutOutput = board;
  withoutOutput.erase(withoutOutput.begin() + 5);
  std::vector<std::string> otherInput = board;
  otherInput[4] = "INPUT=noconfs.dat";
  const std::string invalidEntry = "Invalid Entry in Configuration File\nCorrect and Re-Run....\n";
  const std::string notFound = systemWords("nothere.cfg", platform::OpenMode::kRead);
  const std::string usage =
      "Usage: orvanel CONFIGURATION-FILE\n"
      "  or:  orvanel --check CONFIGURATION-FILE\n"
      "  or:  orvanel --help | --version\n";
  struct Row {
    std::string name;
    std::vector<std::string> arguments;
    std::string configuration;
    int exitCode;
    std::string screen;  // the whole transcript, or its end after the start-up screen
    bool afterStartScreen;
    std::string errors;
    std::string directory = {};  // made first
    bool lockHeld = false;
  };
  const Row rows[] = {
      {"a completed run",
       {"board.cfg"},
       configLines(board),
       0,
       "\n                   Forum Listing Generated ---- Thank You\n",
       true,
       ""},
      {"a bad key",
       {"board.cfg"},
       configLines(joined(board, {"FROB=1"})),
       1,
       kValidating + "FROB=1\n\n" + invalidEntry,
       true,
       "orvanel: board.cfg:11:1: Invalid Entry in Configuration File: no key FROB=\n"},
      {"a bad value",
       {"board.cfg"},
       configLines(joined(board, {"NUMCOL=MIDDLE"})),
       1,
       kValidating + "NUMCOL=MIDDLE\n Valid Entries = LEFT or RIGHT\n",
       true,
       "orvanel: board.cfg:11:8: Valid Entries = LEFT or RIGHT: NUMCOL= takes LEFT or RIGHT, not "
       "'MIDDLE'\n"},
      {"a missing OUTPUT=",
       {"board.cfg"},
       configLines(withoutOutput),
       1,
       kValidating + "COMPLETE\n'OUTPUT=' Entry Missing!\n",
       true,
       "orvanel: board.cfg: 'OUTPUT=' Entry Missing!: no OUTPUT= line stands among the entries\n"},
      {"too few leading lines",
       {"board.cfg"},
       configLines({"Test Board", ";note", "Second line"}),
       1,
       "Second line\n\n" + invalidEntry,
       false,
       "orvanel: board.cfg:3:1: Invalid Entry in Configuration File: the file ends after 2 lines "
       "besides comments; its first three lines are the board's name and two header lines, and "
       "the entries follow them\n"},
      {"a missing argument",
       {},
       configLines(board),
       2,
       "\aCONFIGURATION FILE REQUIRED!!!\n\a",
       false,
       "orvanel: no configuration file named (see orvanel --help)\n"},
      {"an unknown option",
       {"--frobnicate"},
       configLines(board),
       2,
       "",
       false,
       "orvanel: unknown option '--frobnicate'\n" + usage},
      {"a missing configuration file",
       {"nothere.cfg"},
       configLines(board),
       255,
       "\nFile not found in module MIRVALEK at address 0000:0010\n",
       false,
       "orvanel: nothere.cfg: " + notFound + " (File not found at 0000:0010)\n"},
      {"a missing conference file",
       {"board.cfg"},
       configLines(otherInput),
       255,
       kValidating + "COMPLETE\nExtracting Forum Names        :\n"
                     "File not found in module MIRVALEK at address 0002:0020\n",
       true,
       "orvanel: noconfs.dat: " + notFound + " (File not found at 0002:0020)\n"},
      {"a directory where a work file goes",
       {"board.cfg"},
       configLines(board),
       255,
       "Validating Configuration File :\nPath/File access error in module MIRVALEK at address "
       "0001:0010\n",
       true,
       "",
       "TEMPHOLD"},
      {"a second run beside a held one",
       {"board.cfg"},
       configLines(board),
       255,
       "\nPath/File access error in module MIRVALEK at address 0000:0021\n",
       false,
       "",  // names the directory: below
       "",
       true},
      // An empty name is no file: the line names the key.
      {"an empty INPUT=",
       {"board.cfg"},
       configLines(joined(kLeading, {"INPUT=", "OUTPUT=LIST.BBS", "SORT=A", "NUMCOL=LEFT"})),
       255,
       "Bad file name in module MIRVALEK at address 0002:0020\n",
       true,
       "orvanel: INPUT= names no file (Bad file name at 0002:0020)\n"},
      {"an empty OUTPUT=",
       {"board.cfg"},
       configLines(joined(kLeading, {"INPUT=CONFS.DAT", "OUTPUT=", "SORT=A", "NUMCOL=LEFT"})),
       255,
       "Bad file name in module MIRVALEK at address 0005:0010\n",
       true,
       "orvanel: OUTPUT= names no file (Bad file name at 0005:0010)\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchDir dir;
    writeFile("BOARD.CFG", row.configuration);
    writeFile("CONFS.DAT", conferenceFile({"Alpha", "Beta"}));
    writeFile("FORUMS.BBS", yesterday);
    std::string errors = row.errors;
    if (!row.directory.empty()) {
      std::filesystem::create_directory(row.directory);
      errors = "orvanel: " + row.directory + ": " +
               systemWords(row.directory, platform::OpenMode::kCreateNew) +
               " (Path/File access error at 0001:0010)\n";
    }
    platform::File lock;
    if (row.lockHeld) {
      ASSERT_FALSE(platform::lockDirectory(dir.path, lock));
      // The directory by its name, in the system's own form: a nightly
      // job's log cannot tell which "." was meant.
      errors = "orvanel: " + platform::displayPath(dir.path) +
               ": held by another run in this directory (Path/File access error at 0000:0021)\n";
    }
    ProgramResult result = runProgram(row.arguments, dir.path);
    platform::closeFile(lock);
    EXPECT_EQ(result.exitCode, row.exitCode);
    EXPECT_EQ(result.errors, errors);
    if (row.afterStartScreen) {
      ASSERT_EQ(result.output.rfind(startScreen(), 0), 0U) << result.output;
      ASSERT_GE(result.output.size(), row.screen.size());
      EXPECT_EQ(result.output.substr(result.output.size() - row.screen.size()), row.screen);
    } else if (row.lockHeld) {
      // The start-up screen, without the rule: the lock comes before it.
      EXPECT_EQ(result.output.substr(result.output.size() - row.screen.size()), row.screen);
    } else {
      EXPECT_EQ(result.output, row.screen);
    }
    EXPECT_EQ(readFile("FORUMS.BBS") == yesterday, row.exitCode != 0);
  }
}

// A command line that begins with "-" is an option, a file that exists, or a
// usage error that touches nothing.
TEST(RunSequence, OptionsAndUsageErrors) {
  ScratchDir dir;
  writeFile("TEMP", "stale");
  writeFile("-ODD.CFG", configLines(kLeading));
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string errorsStart;
  };
  const Case cases[] = {
      {{"--frobnicate", "board.cfg"}, 2, "orvanel: unknown option '--frobnicate'\nUsage: orvanel "},
      {{"-x"}, 2, "orvanel: unknown option '-x'\nUsage: orvanel "},
      {{"--check"}, 2, "orvanel: option '--check' needs a configuration file\nUsage: orvanel "},
      {{"--help", "me"}, 2, "orvanel: option '--help' takes nothing after it\nUsage: orvanel "},
      // A file of that name is what it names, with or without "--".
      {{"-odd.cfg"}, 1, "orvanel: -odd.cfg: 'SORT=' Entry Missing!: "},
      {{"--", "-odd.cfg"}, 1, "orvanel: -odd.cfg: 'SORT=' Entry Missing!: "},
      {{"--", "-gone.cfg"}, 255, "orvanel: -gone.cfg: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    ProgramResult result = runProgram(c.arguments, dir.path);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.errors.rfind(c.errorsStart, 0), 0U) << result.errors;
    if (c.exitCode == 2) {
      EXPECT_EQ(result.output, "");
    }
    // A usage error ends before the start-up screen's clean-up.
    EXPECT_EQ(readFile("TEMP") == "stale", c.exitCode != 1);
    writeFile("TEMP", "stale");
  }
}

TEST(RunSequence, BadInputIsReportedNotCrashedOn) {
  std::string everyByte;
  for (int i = 0; i < 256; ++i) everyByte.push_back(static_cast<char>(i));
  const std::string leading = configLines(kLeading);
  const std::string huge(1 << 20, 'Q');
  const std::string tail = "Invalid Entry in Configuration File\nCorrect and Re-Run....\n";
  struct Case {
    std::string name;
    std::string bytes;
    std::string ending;
  };
  const Case cases[] = {
      // A Ctrl-Z (byte 26) ends the file after three lines.
      {"binary leading lines", everyByte + everyByte, "'SORT=' Entry Missing!\n"},
      {"binary entries", leading + everyByte + everyByte, tail},
      {"NUL bytes", leading + std::string(5000, '\0'), tail},
      {"NUL lines", std::string(4, '\0') + "\n" + std::string(4, '\0') + "\r" + "x\n" + "\0\n"s,
       tail},
      {"huge leading lines", huge + "\r\n" + huge + "\r\n" + huge + "\r\n",
       "'SORT=' Entry Missing!\n"},
      {"huge entry line", leading + huge + "\r\n", tail},
      {"huge BLINE", leading + "BLINE=" + huge, " Too Long! Maximum = 70 Characters\n"},
      {"only line ends", std::string(100000, '\r'), tail},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("BOARD.CFG", c.bytes);
    ProgramResult result = runProgram({"BOARD.CFG"}, dir.path);
    EXPECT_EQ(result.exitCode, 1);
    ASSERT_GE(result.output.size(), c.ending.size());
    EXPECT_EQ(result.output.substr(result.output.size() - c.ending.size()), c.ending);
  }
  // A huge line is shown whole, run on over as many rows as it needs.
  writeFile("BOARD.CFG", leading + huge + "\r\n");
  ProgramResult result = runProgram({"BOARD.CFG"}, dir.path);
  EXPECT_EQ(result.output.size(), startScreen().size() + kValidating.size() + huge.size() +
                                      (kValidating.size() + huge.size()) / 80 + 2 + tail.size());
}

// Signals and FIFOs are POSIX; the Windows console events are tested there.
#ifndef _WIN32
// The program as a child that waits on a pipe named as its configuration
// file, opened by the test but never written. It waits until the signal
// comes. (A display file FIFO that no one reads is refused at once; signals
// at every call of the listing's last step are the interrupt sweep's.)
TEST(RunSequence, InterruptsEndTheRun) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    ScratchDir dir;
    ASSERT_EQ(::mkfifo("BOARD.CFG", 0600), 0);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ::dup2(out[1], 1);
      ::dup2(out[1], 2);
      ::close(out[0]);
      ::close(out[1]);
      std::string program = programPath();
      char name[] = "BOARD.CFG";
      char* argv[] = {program.data(), name, nullptr};
      ::execv(program.c_str(), argv);
      ::_exit(121);
    }
    ::close(out[1]);
    int writer = ::open("BOARD.CFG", O_WRONLY);  // returns once the program has opened it
    ASSERT_GE(writer, 0);
    // Wait until the program sleeps in its read or open of the pipe.
    std::string wchan;
    for (int i = 0; i < 500 && wchan.find("pipe") == std::string::npos &&
                    wchan.find("partner") == std::string::npos;
         ++i) {
      ::usleep(10000);
      std::ifstream in("/proc/" + std::to_string(child) + "/wchan");
      std::getline(in, wchan);
    }
    ::kill(child, signal);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 1000 && done == 0; ++i) {
      done = ::waitpid(child, &status, WNOHANG);
      if (done == 0) ::usleep(10000);
    }
    ::close(writer);
    if (done == 0) {
      ADD_FAILURE() << "the run went on after the signal";
      ::waitpid(child, &status, 0);
    }
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) {
      output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    // The screen was cleared and nothing else written.
    EXPECT_EQ(output, "");
  }
}
#endif

}  // namespace
}  // namespace orvanel::testing
