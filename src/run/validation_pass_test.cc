/*
 * Runs validateConfiguration over small configuration files and checks what it leaves behind: the
 * screen from row 16 on, the settings and tables, the TEMPHOLD file and the RunEnd of a refused
 * file. Each test builds a list of lines (or raw bytes) and hands it to Validation, whose
 * constructor does the whole pass; the test then only inspects the result. The files use fixed
 * relative names, so each test that runs a pass creates its ScratchDir first. An accepted run
 * leaves TEMPHOLD open, which is why tests close it before reading forum lines back or starting
 * another pass.
 */
#include "run/validation_pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace std::string_literals;

#include "screens/progress.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using namespace testing;

// 32 characters with the final blank, so the entry shown after it starts in column 33 and has 48
// columns left in row 16. The layouts below are worked out from these two numbers.
const std::string kLabel = "Validating Configuration File : ";
const std::vector<std::string> kLeading = {"My Board", "Second line", "Third line"};
// One accepted value for each of the four keys without which the pass ends in a "Missing!"
// message; a test that expects success starts from these.
const std::vector<std::string> kRequired = {"SORT=A", "NUMCOL=LEFT", "INPUT=CONFS.DAT",
                                            "OUTPUT=LIST.BBS"};

// Takes a by value and appends to that copy, so the shared constants above stay as they are from
// one case to the next.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One validation pass over a file of the lines, on a console that stands
// where the run leaves it: row 16, column 1, colour 7 on 0.
struct Validation {
  // Held by pointer so that its address stays fixed for the Run built on it. run is declared later
  // and so is destroyed before the console.
  std::unique_ptr<Console> console = std::make_unique<Console>();
  std::string out;
  std::unique_ptr<Run> run;
  bool ended = false;
  RunEnd end;

  // Turns the lines into file bytes and hands over to the constructor below; tests of line ends or
  // of Ctrl-Z call that one directly with their own bytes.
  explicit Validation(const std::vector<std::string>& lines) : Validation(configLines(lines)) {}
  explicit Validation(const std::string& bytes) {
    // Written in capitals but read below as board.cfg, so each pass also depends on the file being
    // found under a name in another letter case.
    writeFile("BOARD.CFG", bytes);
    // As the run's clean-up does before validation.
    removeWorkFiles();
    openCaptureConsole(*console, &out);
    consoleClear(*console);
    consoleSetColour(*console, kNormal);
    consoleMoveTo(*console, {16, 1});
    run = std::make_unique<Run>(*console);
    // Only RunEnd is caught: it is how a refused file ends the run. Any other exception leaves the
    // constructor and fails the test. When nothing is thrown, ended stays false and end keeps its
    // initial values.
    try {
      validateConfiguration(*run, readConfiguration("board.cfg"));
    } catch (const RunEnd& e) {
      ended = true;
      end = e;
    }
  }
  const Screen& screen() const { return consoleScreen(*console); }
  const Settings& settings() const { return run->settings; }
};

// The screen's row text comes without trailing blanks, so the expected text must lose them too.
// For an empty entry the expected row is the label alone, and its last blank goes as well.
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Rows from 16 on: each row's text, and the colour of all of its cells up
// to the text's length (trailing blanks of a message included); the rows
// after them are empty.
void expectRows(const Validation& v, const std::vector<std::string>& rows,
                const std::set<int>& errorRows) {
  // An empty expected row has no cells to compare, so naming it in errorRows has no effect; only
  // its text is checked.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    int row = 16 + static_cast<int>(i);
    SCOPED_TRACE(row);
    EXPECT_EQ(rowText(v.screen(), row), trimmed(rows[i]));
    // The one row in two colours: columns 1 to 32 hold the label in the normal colour, columns 33
    // to 40 the end word in its own.
    bool complete = rows[i] == kLabel + "COMPLETE";
    for (std::size_t column = 1; column <= rows[i].size(); ++column) {
      Colour colour = errorRows.count(row) != 0 ? kErrorColour : kNormal;
      if (complete && column > kLabel.size()) colour = kCompleteColour;
      EXPECT_EQ(cellAt(v.screen(), row, static_cast<int>(column)).colour, colour)
          << "column " << column;
    }
  }
  // With two expected rows, rows 18 to the bottom must be empty, so an extra message or a stray
  // line fails here. The pass must also hand the console back in the normal colour.
  int after = 16 + static_cast<int>(rows.size());
  for (int row = after; row <= kScreenRows; ++row) EXPECT_EQ(rowText(v.screen(), row), "");
  EXPECT_EQ(v.screen().colour, kNormal);
}

// Each line here is refused, and the layout depends on the kind of refusal: an unknown entry gets
// an empty row and two error rows, while a bad value for a known key gets its one message directly
// below. Keys match in any letter case but values do not, so "numcol=RIGHT " fails for its
// trailing blank alone.
TEST(ValidateConfiguration, RejectionLayouts) {
  struct Case {
    std::string line;
    std::vector<std::string> rows;
    std::set<int> errorRows;
  };
  const std::string invalid = "Invalid Entry in Configuration File";
  const std::string rerun = "Correct and Re-Run....";
  const std::string numcol = " Valid Entries = LEFT or RIGHT ";
  const std::string colour = " Invalid Color Codes... ";
  // One character over the limit of 70. With its key the line has 77 characters: 48 fill row 16,
  // the other 29 go to row 17, and the message lands in row 18.
  const std::string bline71 = "BLINE=" + std::string(71, 'b');
  // One over the limit of 78. The line has 87 characters, split into 48 and 39.
  const std::string netline79 = "NETLINE=" + std::string(79, 'n');
  // 7 + 41 = 48 characters, which end exactly in column 80.
  const std::string fills = "NUMCOL=" + std::string(41, 'x');  // the rest of row 16 exactly
  const Case cases[] = {
      {"BOGUS", {kLabel + "BOGUS", "", invalid, rerun}, {18, 19}},
      {"", {kLabel, "", invalid, rerun}, {18, 19}},
      {";a comment", {kLabel + ";a comment", "", invalid, rerun}, {18, 19}},
      {" SORT=A", {kLabel + " SORT=A", "", invalid, rerun}, {18, 19}},
      {"SORT =A", {kLabel + "SORT =A", "", invalid, rerun}, {18, 19}},
      {"SORT", {kLabel + "SORT", "", invalid, rerun}, {18, 19}},
      {"SORT=a", {kLabel + "SORT=a", "", invalid, rerun}, {18, 19}},
      {"SORT=A ", {kLabel + "SORT=A ", "", invalid, rerun}, {18, 19}},
      {"sort=", {kLabel + "sort=", "", invalid, rerun}, {18, 19}},
      {"SORT=AN", {kLabel + "SORT=AN", "", invalid, rerun}, {18, 19}},
      {"NUMCOL=left", {kLabel + "NUMCOL=left", numcol}, {17}},
      {"NUMCOL=Left", {kLabel + "NUMCOL=Left", numcol}, {17}},
      {"numcol=RIGHT ", {kLabel + "numcol=RIGHT ", numcol}, {17}},
      {"NUMCOL=", {kLabel + "NUMCOL=", numcol}, {17}},
      // A line that fills the row to column 80 leaves no empty row.
      {fills, {kLabel + fills, numcol}, {17}},
      // Longer lines run on into the next row.
      {bline71,
       {kLabel + bline71.substr(0, 48), bline71.substr(48), " Too Long! Maximum = 70 Characters "},
       {18}},
      {netline79,
       {kLabel + netline79.substr(0, 48), netline79.substr(48),
        " Too Long! Maximum = 78 Characters "},
       {18}},
      {"XCNF=@x1F", {kLabel + "XCNF=@x1F", colour}, {17}},
      {"XCNF=@X1f", {kLabel + "XCNF=@X1f", colour}, {17}},
      {"XCNF=@X1G", {kLabel + "XCNF=@X1G", colour}, {17}},
      {"XCNF=@X1", {kLabel + "XCNF=@X1", colour}, {17}},
      {"XCNF=@X1FF", {kLabel + "XCNF=@X1FF", colour}, {17}},
      {"XCNF=", {kLabel + "XCNF=", colour}, {17}},
      {"XCNF=#X1F", {kLabel + "XCNF=#X1F", colour}, {17}},
      {"XCNF=@X1\x80", {kLabel + "XCNF=@X1\x80", colour}, {17}},
      {"xtyp=@X1a", {kLabel + "xtyp=@X1a", colour}, {17}},
      {"XCFN=@X1G", {kLabel + "XCFN=@X1G", colour}, {17}},
      {"XHDB=@X1G", {kLabel + "XHDB=@X1G", colour}, {17}},
      {"XBBS=@X1G", {kLabel + "XBBS=@X1G", colour}, {17}},
      {"XNET=@X1G", {kLabel + "XNET=@X1G", colour}, {17}},
      {"XBBG=@X1G", {kLabel + "XBBG=@X1G", colour}, {17}},
      {"XmRe=@X1G", {kLabel + "XmRe=@X1G", colour}, {17}},
  };
  // Must come before the first Validation, whose constructor writes and removes files by relative
  // names.
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The rejected line comes after accepted ones and before the required
    // keys; nothing after it is read.
    Validation v(
        joined(joined(kLeading, {"SORT=N", "BLINE=first"}), {c.line, "NUMCOL=BAD", "BLINE=after"}));
    // ASSERT leaves the whole test at once, so the cases after a failing one are not run; the
    // trace above names the case.
    ASSERT_TRUE(v.ended);
    EXPECT_FALSE(v.end.fatal);
    EXPECT_EQ(v.end.exitCode, 1);
    expectRows(v, c.rows, c.errorRows);
    // BLINE=first stands before the refused line and BLINE=after behind it. "first" shows both
    // that earlier entries stay in force and that reading stopped; for the overlong BLINE= it also
    // shows that the refused value was not stored.
    EXPECT_EQ(v.settings().bottomLine, "first");
    // TEMPHOLD was created at the start and is closed again.
    EXPECT_TRUE(pathExists("TEMPHOLD"));
    EXPECT_FALSE(isOpen(v.run->forumLines));
  }
}

// Each case adds lines behind the required keys, and a repeated key replaces the earlier value:
// SORT=A, then N, then A again ends as "A". Empty values are accepted for BLINE=, INPUT= and
// OUTPUT=.
TEST(ValidateConfiguration, AcceptedLines) {
  struct Case {
    std::vector<std::string> lines;
    Settings expected;
  };
  // Starts from default settings plus the values of kRequired, so a case states only what its own
  // lines change. If kRequired changes, these four values must change with it.
  auto with = [](auto change) {
    Settings s;
    s.sortOrder = "A";
    s.numberColumn = "LEFT";
    s.inputFile = "CONFS.DAT";
    s.outputFile = "LIST.BBS";
    change(s);
    return s;
  };
  // Exactly at the limits of 70 and 78; one character more is refused in the test above.
  const std::string bline70(70, 'b');
  const std::string netline78(78, 'n');
  const Case cases[] = {
      {{}, with([](Settings&) {})},
      // Keys in any letter case; values exactly as written.
      {{"sort=N", "Numcol=RIGHT", "input= My Board\\Confs.Dat ", "oUtPuT=x y"},
       with([](Settings& s) {
         s.sortOrder = "N";
         s.numberColumn = "RIGHT";
         s.inputFile = " My Board\\Confs.Dat ";
         s.outputFile = "x y";
       })},
      {{"bline=" + bline70, "NetLine=" + netline78}, with([&](Settings& s) {
         s.bottomLine = bline70;
         s.netLine = netline78;
       })},
      {{"BLINE="}, with([](Settings& s) { s.bottomLine = ""; })},
      {{"BLINE=one", "BLINE=two", "SORT=N", "SORT=A", "XCNF=@X01", "XCNF=@X02"},
       with([](Settings& s) {
         s.bottomLine = "two";
         s.nameColour = "@X02";
       })},
      {{"INPUT=", "OUTPUT="}, with([](Settings& s) {
         s.inputFile = "";
         s.outputFile = "";
       })},
      // The colour rule: the third character is not looked at, the fourth
      // only for being no higher than "F".
      {{"XCNF=@X1F", "xtyp=@XZ9", "XCFN=@X\3770", "XHDB=@X1 ", "XBBS=@X1@",
        "XNET=@X1:", "XBBG=@X00", "xmre=@X8C"},
       with([](Settings& s) {
         s.nameColour = "@X1F";
         s.typeColour = "@XZ9";
         // Split in two because a hex escape takes every hex digit that follows: "\xff0" would be
         // read as one escape. The octal form in the line above stops after three digits and needs
         // no split.
         s.numberColour =
             "@X\xff"
             "0";
         s.frameColour = "@X1 ";
         s.titleColour = "@X1@";
         s.networkColour = "@X1:";
         s.bottomLineColour = "@X00";
         s.moreColour = "@X8C";
       })},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.lines));
    // Leftover content from an earlier run; the empty read at the end of the loop shows that none
    // of it survives.
    writeFile("TEMPHOLD", "stale\r\n");
    Validation v(joined(joined(kLeading, kRequired), c.lines));
    ASSERT_FALSE(v.ended) << v.end.failureText;
    const Settings& s = v.settings();
    const Settings& e = c.expected;
    EXPECT_EQ(s.sortOrder, e.sortOrder);
    EXPECT_EQ(s.numberColumn, e.numberColumn);
    EXPECT_EQ(s.inputFile, e.inputFile);
    EXPECT_EQ(s.outputFile, e.outputFile);
    EXPECT_EQ(s.bottomLine, e.bottomLine);
    EXPECT_EQ(s.netLine, e.netLine);
    // Compared with a constant, since none of the lines in these cases sets it.
    EXPECT_EQ(s.resetColour, "@X07");
    EXPECT_EQ((std::vector<std::string>{s.nameColour, s.typeColour, s.numberColour, s.frameColour,
                                        s.titleColour, s.networkColour, s.bottomLineColour,
                                        s.moreColour}),
              (std::vector<std::string>{e.nameColour, e.typeColour, e.numberColour, e.frameColour,
                                        e.titleColour, e.networkColour, e.bottomLineColour,
                                        e.moreColour}));
    // "COMPLETE" in 14 on 0 right after the label; the next line starts in
    // column 1 of row 17 in 7 on 0; TEMPHOLD is new, empty and left open.
    EXPECT_EQ(rowText(v.screen(), 16), kLabel + "COMPLETE");
    // Columns 33 and 40 are the first and last letters of the eight in "COMPLETE".
    EXPECT_EQ(cellAt(v.screen(), 16, 33).colour, kCompleteColour);
    EXPECT_EQ(cellAt(v.screen(), 16, 40).colour, kCompleteColour);
    EXPECT_EQ(cellAt(v.screen(), 16, 1).colour, kNormal);
    EXPECT_EQ(consoleCursor(*v.console).row, 17);
    EXPECT_EQ(consoleCursor(*v.console).column, 1);
    EXPECT_EQ(v.screen().colour, kNormal);
    EXPECT_TRUE(isOpen(v.run->forumLines));
    EXPECT_EQ(readFile("TEMPHOLD"), "");
  }
}

// Fixes the values that hold when a key is not in the file. The four required settings start out
// unset rather than empty, which lets the check for missing keys tell INPUT= with no value from no
// INPUT= at all.
TEST(ValidateConfiguration, Defaults) {
  Settings s;
  EXPECT_EQ(s.bottomLine, "R = Restricted");
  EXPECT_EQ(s.netLine, "");
  EXPECT_FALSE(s.inputFile || s.outputFile || s.sortOrder || s.numberColumn);
  EXPECT_EQ((std::vector<std::string>{s.resetColour, s.nameColour, s.typeColour, s.numberColour,
                                      s.frameColour, s.titleColour, s.networkColour,
                                      s.bottomLineColour, s.moreColour}),
            (std::vector<std::string>{"@X07", "@X06", "@X07", "@X0A", "@X1A", "@X1F", "@X57",
                                      "@X1F", "@X8C"}));
  EXPECT_EQ(kForumLimit, 9999);
}

// The check goes through SORT, NUMCOL, INPUT and OUTPUT in that order and reports the first one
// missing, whatever the order in the file: with only OUTPUT, INPUT and SORT given, the message
// names NUMCOL. A key with an empty value counts as present, so after "INPUT=" it is OUTPUT that
// is missing.
TEST(ValidateConfiguration, RequiredKeysInOrder) {
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  const Case cases[] = {
      {{}, "'SORT=' Entry Missing!"},
      {{"NUMCOL=LEFT", "OUTPUT=x"}, "'SORT=' Entry Missing!"},
      {{"NUMCOL=LEFT", "INPUT=x", "OUTPUT=x"}, "'SORT=' Entry Missing!"},
      {{"SORT=A"}, "'NUMCOL=' Entry Missing!"},
      {{"OUTPUT=x", "INPUT=x", "SORT=N"}, "'NUMCOL=' Entry Missing!"},
      {{"SORT=A", "NUMCOL=RIGHT"}, "'INPUT=' Entry Missing!"},
      {{"SORT=A", "NUMCOL=RIGHT", "OUTPUT="}, "'INPUT=' Entry Missing!"},
      {{"SORT=A", "NUMCOL=RIGHT", "INPUT="}, "'OUTPUT=' Entry Missing!"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Validation v(joined(kLeading, c.lines));
    ASSERT_TRUE(v.ended);
    EXPECT_FALSE(v.end.fatal);
    EXPECT_EQ(v.end.exitCode, 1);
    // The message alone, on the row after "COMPLETE"; no line is shown.
    expectRows(v, {kLabel + "COMPLETE", c.message}, {17});
  }
}

// An empty line counts as a leading line but a line starting with ";" does not. In the first file
// the leading lines are therefore "My Board", the empty one and "Third line", and the required
// keys follow as entries.
TEST(ValidateConfiguration, CommentLinesAmongTheLeadingLines) {
  ScratchDir dir;
  // Both readings pass over the comment lines before and among the leading
  // lines, so no leading line is taken for an entry.
  Validation v(joined({";top", "My Board", ";", "", ";between", "Third line"}, kRequired));
  ASSERT_FALSE(v.ended) << rowText(v.screen(), 16);
  EXPECT_EQ(v.settings().sortOrder, "A");
  // Its TEMPHOLD goes before the next run's is made (on Windows an open file
  // stays until closed).
  closeAllFiles(*v.run);

  // After the leading lines a comment line is an entry like any other.
  Validation after(joined(joined({";top", "My Board", "two", "three"}, kRequired), {";late"}));
  ASSERT_TRUE(after.ended);
  EXPECT_EQ(rowText(after.screen(), 16), kLabel + ";late");
}

TEST(ValidateConfiguration, LineEndsAndOddBytes) {
  ScratchDir dir;
  // Lines ending in LF or CR alone read as lines; a NUL in a line is kept.
  Validation v("My Board\nSecond\rThird\r\nSORT=A\nNUMCOL=LEFT\rINPUT=a\0b\r\nOUTPUT=x"s);
  ASSERT_FALSE(v.ended);
  // The length is given because a string built from the bare literal would stop at the NUL and
  // hold just "a".
  EXPECT_EQ(v.settings().inputFile, std::string("a\0b", 3));
  // The last line has no line end and is still read whole.
  EXPECT_EQ(v.settings().outputFile, "x");
  closeAllFiles(*v.run);

  // A Ctrl-Z ends the file: what follows it is not read.
  Validation z(configLines(joined(kLeading, kRequired)) +
               "\x1a"
               "BOGUS\r\n");
  // BOGUS would be refused if it were read, so a run that is not ended shows that reading stopped
  // at the Ctrl-Z.
  EXPECT_FALSE(z.ended);
  closeAllFiles(*z.run);

  Validation binary(configLines(kLeading) + std::string("\x01\xfe\0\x1b[2J", 7) + "\r\n");
  ASSERT_TRUE(binary.ended);
  // The entry's last four bytes form the terminal sequence that clears a screen. Finding them as
  // text behind the label shows that they were stored as characters and not acted upon.
  EXPECT_EQ(rowText(binary.screen(), 16), kLabel + std::string("\x01\xfe\0\x1b[2J", 7));
  EXPECT_EQ(rowText(binary.screen(), 18), "Invalid Entry in Configuration File");
}

// Each configured forum becomes one forum line in TEMPHOLD, in the order of
// the lines; those before a refused line stay.
TEST(ValidateConfiguration, ConfiguredForumLines) {
  ScratchDir dir;
  const std::string blanks(40, ' ');
  auto b = [&](std::size_t n) { return blanks.substr(0, n); };
  struct Case {
    std::string line;
    std::string forumLine;
  };
  const Case cases[] = {
      {"CONF=ABC:Chess Club:12:p", "ABC-Chess Club" + b(15) + "12"},
      {"CONF=ABC:Chess Club:12:R", "ABC-Chess Club" + b(11) + "R" + b(3) + "12"},
      {"CONF=ABC:Chess Club:007:P", "ABC-Chess Club" + b(14) + "007"},
      {"CONF=ABC:Chess Club:1234:P", "ABC-Chess Club" + b(13) + "1234"},
      {"CONF=ABC:Chess Club::R", "ABC-Chess Club" + b(11) + "R" + b(5)},
      {"CONF=ABC:Chess Club:x7:P", "ABC-Chess Club" + b(15) + "x7"},
      {"CONF=ABC: Blanks: :P", "ABC- Blanks " + b(18) + " "},
      {"CONF=:No Id:12:P", "-No Id" + b(20) + "12"},
      {"conf=abc:chess:1:s", "abc-chess" + b(16) + "S" + b(4) + "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Validation v(joined(joined(kLeading, kRequired), {c.line}));
    ASSERT_FALSE(v.ended);
    // Closed first, so that the comparison does not hinge on writes still pending in the open
    // file.
    closeAllFiles(*v.run);
    EXPECT_EQ(readFile("TEMPHOLD"), c.forumLine + "\r\n");
    EXPECT_EQ(v.run->forumCount, 1);
  }
  Validation v(joined(kLeading, {"CONF=ABC:Zebra:2:P", "CONF=DEF:Alpha:1:R", "CONF=ABC:Ab:3:P",
                                 "CONF=ABC:Never:4:P"}));
  ASSERT_TRUE(v.ended);
  EXPECT_EQ(v.end.line, 6U);
  closeAllFiles(*v.run);
  EXPECT_EQ(readFile("TEMPHOLD"),
            "ABC-Zebra                     2\r\n"
            "DEF-Alpha                R    1\r\n");
  EXPECT_EQ(v.run->forumCount, 2);
}

// Fills each table exactly, which must be accepted, and then adds one entry more, which must be
// refused without growing the table. The ids run from N0 to N98 for the 99 networks; the 500
// ranges share one id and the low bound 0.
TEST(ValidateConfiguration, TablesStopAtTheirCapacity) {
  ScratchDir dir;
  std::vector<std::string> networks = kLeading;
  for (std::size_t i = 0; i < kNetworkCapacity; ++i) {
    networks.push_back("NDESC=N" + std::to_string(i) + ":Net");
  }
  networks.push_back("NDESC=ONE:Too Many");
  Validation v(networks);
  ASSERT_TRUE(v.ended);
  EXPECT_EQ(v.run->networks.size(), kNetworkCapacity);
  EXPECT_EQ(v.end.message, "Entry too long!!......");
  EXPECT_EQ(v.end.cause, "the listing holds at most 99 networks, and this NDESC= is one more");
  closeAllFiles(*v.run);

  std::vector<std::string> ranges = kLeading;
  for (std::size_t i = 0; i < kRangeCapacity; ++i) {
    ranges.push_back("NETCONF=ABC:0:" + std::to_string(i) + ":P");
  }
  ranges.push_back("NETCONF=ABC:1:2:P");
  Validation r(ranges);
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.run->ranges.size(), kRangeCapacity);
  // The message in the RunEnd has lost the blanks around it, while the screen row checked below
  // still has them.
  EXPECT_EQ(r.end.message, "Invalid Entry !!......");
  expectRows(r, {kLabel + "NETCONF=ABC:1:2:P", "", " Invalid Entry !!...... "}, {17, 18});
  closeAllFiles(*r.run);
}

}  // namespace
}  // namespace orvanel
