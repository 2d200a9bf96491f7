// The mistakes a new operator makes in a configuration, each named where it
// stands: by a run on standard error, beside a screen that stays as it always
// was, and by --check.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

const std::string kValidating = "Validating Configuration File : ";
const std::vector<std::string> kLeading = {"Test Board", "Second line", "Third line"};

// The findings of --check's standard error, without the line and caret
// shown under each.
std::string findingLines(const std::string& errors) {
  std::string lines;
  std::size_t start = 0;
  while (start < errors.size()) {
    std::size_t end = errors.find('\n', start);
    std::string line = errors.substr(start, end + 1 - start);
    // Searching backwards from position 0 makes this a prefix test, so the file must be called
    // board.cfg. The newline is kept, and the expected findings end in one too.
    if (line.rfind("board.cfg:", 0) == 0) lines += line;
    start = end + 1;
  }
  return lines;
}

// The transcript's rows lose their trailing blanks.
std::string invalidEntry(const std::string& line) {
  std::string row = kValidating + line;
  // For an empty entry the blank after the colon goes as well, leaving "Validating Configuration
  // File :". Because of that colon, a character other than a blank is found whatever the entry.
  row.erase(row.find_last_not_of(' ') + 1);
  return row + "\n\nInvalid Entry in Configuration File\nCorrect and Re-Run....\n";
}

// For messages straight under the entry, with no empty line between. Nothing is trimmed here, so
// the caller passes the entry as the screen shows it: XCNF=@X1F for one that ends in a blank.
std::string shownWith(const std::string& line, const std::string& message) {
  return kValidating + line + "\n" + message + "\n";
}

// For a bad NETCONF= or CONF= entry: unlike shownWith, it has an empty line before the message.
std::string definition(const std::string& line) {
  return kValidating + line + "\n\n Invalid Entry !!......\n";
}

// Each row's file goes through a run and then through --check. The run is expected to name one
// mistake, while --check may name more: for NUMCLO=LEFT the missing NUMCOL= is a second finding at
// the same place.
TEST(ConfigurationMistakes, NamedByTheRunAndByCheck) {
  ScratchDir dir;
  writeFile("CONFS.DAT", conferenceFile({"One", "Two", "Three"}));
  struct Row {
    std::string name;
    std::vector<std::string> entries;  // after the three leading lines, from line 4
    std::string screenEnd;             // the transcript's end, as it always was
    // The whole standard error of a run, where checkFindings is what findingLines keeps of
    // --check's.
    std::string runError;
    std::string checkFindings;
  };
  // Line 4 to 8 of most rows; the mistake follows on line 9.
  const std::vector<std::string> base = {"INPUT=CONFS.DAT", "OUTPUT=LIST.BBS", "NUMCOL=LEFT",
                                         "NDESC=HOB:Hobby Net", "NETCONF=HOB:1:3:P"};
  auto with = [&base](std::vector<std::string> more, bool sort = true) {
    std::vector<std::string> lines = base;
    lines.insert(lines.end(), more.begin(), more.end());
    if (sort) lines.push_back("SORT=A");
    return lines;
  };
  // Columns count from 1. A text too long is named at its first character over the limit: in
  // CONF=HOB:Fifteen Letters:9:P the name begins in column 10 and may have 13 characters, so
  // column 23 is named. A missing part is named past the end: NETCONF=HOB:10-16:P has 19
  // characters, so column 20. The long BLINE= wraps on the screen at 80 columns: 32 of prefix, 6
  // of key and 42 of text, which leaves 29 of the 71 for the next row.
  const Row rows[] = {
      {"a misspelt key",
       {"INPUT=CONFS.DAT", "OUTPUT=LIST.BBS", "SORT=A", "NUMCLO=LEFT"},
       invalidEntry("NUMCLO=LEFT"),
       "orvanel: board.cfg:7:1: Invalid Entry in Configuration File: no key NUMCLO=; did you "
       "mean NUMCOL=?\n",
       "board.cfg:7:1: Invalid Entry in Configuration File: no key NUMCLO=; did you mean "
       "NUMCOL=?\n"
       "board.cfg:7:1: 'NUMCOL=' Entry Missing!: no NUMCOL= line stands among the entries; "
       "line 7 may be meant for it\n"},
      {"SORT= in small letters", with({"SORT=a"}, false), invalidEntry("SORT=a"),
       "orvanel: board.cfg:9:6: Invalid Entry in Configuration File: SORT= takes A or N, not "
       "'a'; the letters are capitals\n",
       "board.cfg:9:6: Invalid Entry in Configuration File: SORT= takes A or N, not 'a'; the "
       "letters are capitals\n"},
      {"SORT= with a trailing blank", with({"SORT=A "}, false), invalidEntry("SORT=A"),
       "orvanel: board.cfg:9:7: Invalid Entry in Configuration File: SORT= takes A or N, not "
       "'A ' (a trailing blank)\n",
       "board.cfg:9:7: Invalid Entry in Configuration File: SORT= takes A or N, not 'A ' (a "
       "trailing blank)\n"},
      {"NUMCOL= in small letters",
       {"INPUT=CONFS.DAT", "OUTPUT=LIST.BBS", "SORT=A", "NUMCOL=left"},
       shownWith("NUMCOL=left", " Valid Entries = LEFT or RIGHT"),
       "orvanel: board.cfg:7:8: Valid Entries = LEFT or RIGHT: NUMCOL= takes LEFT or RIGHT, not "
       "'left'; the letters are capitals\n",
       "board.cfg:7:8: Valid Entries = LEFT or RIGHT: NUMCOL= takes LEFT or RIGHT, not 'left'; "
       "the letters are capitals\n"},
      // Its network's range draws no warning that the network is undescribed.
      {"a description without its colon", with({"NDESC=TEC Tech Exchange", "NETCONF=TEC:4:9:P"}),
       kValidating + "NDESC=TEC Tech Exchange\n\n Entry too long!!......\n",
       "orvanel: board.cfg:9:7: Entry too long!!......: NDESC= needs ID:DESCRIPTION, and 'TEC "
       "Tech Exchange' has no ':'\n",
       "board.cfg:9:7: Entry too long!!......: NDESC= needs ID:DESCRIPTION, and 'TEC Tech "
       "Exchange' has no ':'\n"},
      {"reversed bounds", with({"NETCONF=HOB:16:10:P"}), definition("NETCONF=HOB:16:10:P"),
       "orvanel: board.cfg:9:13: Invalid Entry !!......: the bounds are reversed: low '16' is "
       "above high '10'\n",
       "board.cfg:9:13: Invalid Entry !!......: the bounds are reversed: low '16' is above high "
       "'10'\n"},
      {"bounds parted by a dash", with({"NETCONF=HOB:10-16:P"}), definition("NETCONF=HOB:10-16:P"),
       "orvanel: board.cfg:9:20: Invalid Entry !!......: NETCONF= needs ID:LOW:HIGH:TYPE, and "
       "'HOB:10-16:P' has two ':' of three: TYPE is missing (bounds are parted by ':', not "
       "'-')\n",
       "board.cfg:9:20: Invalid Entry !!......: NETCONF= needs ID:LOW:HIGH:TYPE, and "
       "'HOB:10-16:P' has two ':' of three: TYPE is missing (bounds are parted by ':', not "
       "'-')\n"},
      {"a type letter not allowed", with({"NETCONF=HOB:4:10:X"}), definition("NETCONF=HOB:4:10:X"),
       "orvanel: board.cfg:9:18: Invalid Entry !!......: NETCONF= takes the type P, R or S, not "
       "'X'\n",
       "board.cfg:9:18: Invalid Entry !!......: NETCONF= takes the type P, R or S, not 'X'\n"},
      {"a forum name too long", with({"CONF=HOB:Fifteen Letters:9:P"}),
       definition("CONF=HOB:Fifteen Letters:9:P"),
       "orvanel: board.cfg:9:23: Invalid Entry !!......: the name 'Fifteen Letters' has 15 "
       "characters; CONF= takes 3 to 13\n",
       "board.cfg:9:23: Invalid Entry !!......: the name 'Fifteen Letters' has 15 characters; "
       "CONF= takes 3 to 13\n"},
      {"a number of five digits", with({"CONF=HOB:Chess:12345:P"}),
       definition("CONF=HOB:Chess:12345:P"),
       "orvanel: board.cfg:9:20: Invalid Entry !!......: the number '12345' has 5 characters; "
       "CONF= takes at most 4 digits\n",
       "board.cfg:9:20: Invalid Entry !!......: the number '12345' has 5 characters; CONF= "
       "takes at most 4 digits\n"},
      {"a colour code with an invisible blank", with({"XCNF=@X1F "}),
       shownWith("XCNF=@X1F", " Invalid Color Codes..."),
       "orvanel: board.cfg:9:10: Invalid Color Codes...: XCNF= takes a colour code, @X and two "
       "hexadecimal digits (as @X1F); in '@X1F ' (a trailing blank) a blank follows the code's "
       "four characters\n",
       "board.cfg:9:10: Invalid Color Codes...: XCNF= takes a colour code, @X and two "
       "hexadecimal digits (as @X1F); in '@X1F ' (a trailing blank) a blank follows the code's "
       "four characters\n"},
      {"an empty line", with({""}), invalidEntry(""),
       "orvanel: board.cfg:9:1: Invalid Entry in Configuration File: an empty line; no empty "
       "line may stand among the entries\n",
       "board.cfg:9:1: Invalid Entry in Configuration File: an empty line; no empty line may "
       "stand among the entries\n"},
      {"a comment among the entries", with({"; the hobby net"}), invalidEntry("; the hobby net"),
       "orvanel: board.cfg:9:1: Invalid Entry in Configuration File: a comment line; comments "
       "may stand only before or among the first three lines\n",
       "board.cfg:9:1: Invalid Entry in Configuration File: a comment line; comments may stand "
       "only before or among the first three lines\n"},
      // What the line quotes cannot reach the terminal as a control.
      {"a value with an escape sequence", with({"SORT=\x1b[2J"}, false),
       invalidEntry("SORT=\x1b[2J"),
       "orvanel: board.cfg:9:6: Invalid Entry in Configuration File: SORT= takes A or N, not "
       "'\\x1B[2J' (with a control byte)\n",
       "board.cfg:9:6: Invalid Entry in Configuration File: SORT= takes A or N, not '\\x1B[2J' "
       "(with a control byte)\n"},
      {"a text too long", with({"BLINE=" + std::string(71, 'b')}),
       kValidating + "BLINE=" + std::string(42, 'b') + "\n" + std::string(29, 'b') +
           "\n Too Long! Maximum = 70 Characters\n",
       "orvanel: board.cfg:9:77: Too Long! Maximum = 70 Characters: BLINE= takes at most 70 "
       "characters, and this one has 71\n",
       "board.cfg:9:77: Too Long! Maximum = 70 Characters: BLINE= takes at most 70 characters, "
       "and this one has 71\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> lines = kLeading;
    lines.insert(lines.end(), row.entries.begin(), row.entries.end());
    writeFile("board.cfg", configLines(lines));
    ProgramResult run = runProgram({"board.cfg"}, dir.path);
    EXPECT_EQ(run.exitCode, 1);
    // The subtraction below would wrap on a shorter output, so the test ends here in that case.
    ASSERT_GE(run.output.size(), row.screenEnd.size());
    EXPECT_EQ(run.output.substr(run.output.size() - row.screenEnd.size()), row.screenEnd);
    // Compared whole: a second message on standard error fails the row.
    EXPECT_EQ(run.errors, row.runError);
    ProgramResult check = runProgram({"--check", "board.cfg"}, dir.path);
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(findingLines(check.errors), row.checkFindings);
  }
}

// Entries where the three leading lines belong: the lines taken as the
// board's name and header lines are named, each where it stands.
TEST(ConfigurationMistakes, LeadingLinesLeftOut) {
  ScratchDir dir;
  writeFile("CONFS.DAT", conferenceFile({"One"}));
  // The first three entries are taken as leading lines, which leaves NUMCOL=LEFT as the one entry
  // and INPUT=, OUTPUT= and SORT= missing.
  writeFile("board.cfg",
            configLines({"INPUT=CONFS.DAT", "OUTPUT=LIST.BBS", "SORT=A", "NUMCOL=LEFT"}));
  ProgramResult run = runProgram({"board.cfg"}, dir.path);
  EXPECT_EQ(run.exitCode, 1);
  const std::string rule = "the first three lines are the board's name and two header lines\n";
  EXPECT_EQ(run.errors,
            "orvanel: board.cfg:3:1: 'SORT=' Entry Missing!: line 3 is taken as the second "
            "header line, not as SORT=; " +
                rule);
  // No line is wrong in itself, so validation reaches COMPLETE and the missing key is reported
  // after it.
  const std::string screenEnd = kValidating + "COMPLETE\n'SORT=' Entry Missing!\n";
  EXPECT_EQ(run.output.substr(run.output.size() - screenEnd.size()), screenEnd);
  ProgramResult check = runProgram({"--check", "board.cfg"}, dir.path);
  EXPECT_EQ(check.exitCode, 1);
  // Compared whole, not through findingLines, so the quoted lines, the carets and the order of the
  // findings are tested too.
  EXPECT_EQ(check.errors,
            "board.cfg:1:1: 'INPUT=' Entry Missing!: line 1 is taken as the board's name, not as "
            "INPUT=; " +
                rule +
                "INPUT=CONFS.DAT\n"
                "^\n"
                "board.cfg:2:1: 'OUTPUT=' Entry Missing!: line 2 is taken as the first header "
                "line, not as OUTPUT=; " +
                rule +
                "OUTPUT=LIST.BBS\n"
                "^\n"
                "board.cfg:3:1: 'SORT=' Entry Missing!: line 3 is taken as the second header "
                "line, not as SORT=; " +
                rule + "SORT=A\n^\n");

  // Another key missing, while a leading line holds an entry: that line is
  // named as the likely slip.
  writeFile("board.cfg", configLines({"SORT=A", "Two", "Three", "NUMCOL=LEFT", "INPUT=CONFS.DAT",
                                      "OUTPUT=LIST.BBS"}));
  run = runProgram({"board.cfg"}, dir.path);
  EXPECT_EQ(run.errors,
            "orvanel: board.cfg:1:1: 'SORT=' Entry Missing!: line 1 is taken as the board's name, "
            "not as SORT=; " +
                rule);
  writeFile("board.cfg",
            configLines({"Board", "BLINE=x", "Three", "NUMCOL=LEFT", "SORT=A", "OUTPUT=LIST.BBS"}));
  run = runProgram({"board.cfg"}, dir.path);
  EXPECT_EQ(run.errors,
            "orvanel: board.cfg:2:1: 'INPUT=' Entry Missing!: no INPUT= line stands among the "
            "entries; line 2 is taken as the first header line; " +
                rule);
}

// Under each finding, the line with what cannot be seen written out, and the
// caret under the column: past the end for a part that is missing.
TEST(ConfigurationMistakes, CheckShowsTheLineAndTheCaret) {
  ScratchDir dir;
  writeFile("CONFS.DAT", conferenceFile({"One"}));
  writeFile("board.cfg", configLines({"Board", "Two", "Three", "INPUT=CONFS.DAT", "OUTPUT=LIST.BBS",
                                      "NUMCOL=LEFT", "SORT=A  ", "\tBLINE=x", "NETCONF=HOB:1:3", "",
                                      "XCNF=@X\x01"}));
  ProgramResult check = runProgram({"--check", "board.cfg"}, dir.path);
  EXPECT_EQ(check.exitCode, 1);
  const std::string errors = check.errors;
  // Column 7 is the first of the two blanks, so the caret comes after six columns, the width of
  // SORT=A.
  EXPECT_NE(errors.find("board.cfg:7:7: Invalid Entry in Configuration File: SORT= takes A or "
                        "N, not 'A  ' (a trailing blank)\n"
                        "SORT=A\\x20\\x20\n"
                        "      ^\n"),
            std::string::npos)
      << errors;
  // The tab is one character shown as two, which cannot move a caret that stands in column 1.
  EXPECT_NE(errors.find("a tab before the key; a key begins in the first column (BLINE=)\n"
                        "\\tBLINE=x\n"
                        "^\n"),
            std::string::npos)
      << errors;
  // The line has 15 characters, so the caret comes after 15 blanks, where the missing ":TYPE"
  // would begin.
  EXPECT_NE(errors.find("TYPE is missing\n"
                        "NETCONF=HOB:1:3\n"
                        "               ^\n"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("stand among the entries\n\n^\n"), std::string::npos) << errors;
  // Column and caret part here. The column counts the file's characters: XCNF=@X is seven, the
  // control byte the eighth, and the end is column 9. The caret follows the line as shown, where
  // that byte takes four characters, so 11 blanks stand before it.
  EXPECT_NE(errors.find("board.cfg:11:9: Invalid Color Codes...: XCNF= takes a colour code, @X "
                        "and two hexadecimal digits (as @X1F); in '@X\\x01' (with a control "
                        "byte) the code ends after 3 characters of 4\n"
                        "XCNF=@X\\x01\n"
                        "           ^\n"),
            std::string::npos)
      << errors;
}

// A name the run refuses, --check refuses too, in the run's own words.
TEST(ConfigurationMistakes, CheckRefusesTheNamesARunRefuses) {
  ScratchDir dir;
  writeFile("CONFS.DAT", conferenceFile({"One"}));
  std::filesystem::create_directory("FOLDER");
  struct Row {
    std::string input;
    std::string output;
    std::size_t line;  // of the name refused
  };
  // Each row pairs one bad name with one that would do, so the refusal can be laid to the bad one.
  // board.cfg is the configuration being read, and TEMPX is the name of one of a run's own work
  // files.
  std::vector<Row> rows = {
      {"NOCONFS.DAT", "LIST.BBS", 4}, {"", "LIST.BBS", 4},
      {"CONFS.DAT", "", 5},           {"FOLDER", "LIST.BBS", 4},
      {"CONFS.DAT", "FOLDER", 5},     {"CONFS.DAT", "nodir/LIST.BBS", 5},
      {"CONFS.DAT", "board.cfg", 5},  {"CONFS.DAT", "TEMPX", 5},
  };
  // A device's name opens the device on Windows: the run refuses it.
  if (platform::systemHasDriveLetters()) {
    // The device is meant in either case and with an extension too, hence prn.bbs.
    rows.push_back({"CONFS.DAT", "CON", 5});
    rows.push_back({"CONFS.DAT", "prn.bbs", 5});
  }
#ifndef _WIN32
  // A link to itself cannot be resolved, so opening it fails both as the input and as the output.
  std::filesystem::create_symlink("loop", "loop");
  rows.push_back({"loop", "LIST.BBS", 4});
  rows.push_back({"CONFS.DAT", "loop", 5});
  rows.push_back({"CONFS.DAT", "/proc/self/fd/99", 5});
  // A file system that takes no new file beside the listing.
  rows.push_back({"CONFS.DAT", "/proc/version", 5});
#endif
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input + " " + row.output);
    writeFile("board.cfg",
              configLines({"Board", "Two", "Three", "INPUT=" + row.input, "OUTPUT=" + row.output,
                           "SORT=A", "NUMCOL=LEFT", "NDESC=HOB:Hobby", "NETCONF=HOB:1:3:P"}));
    ProgramResult run = runProgram({"board.cfg"}, dir.path);
    // A refused name ends the run with 255, where --check exits with 1. The cutting below needs
    // the message, so the test stops here if there was no refusal.
    ASSERT_EQ(run.exitCode, 255) << run.errors;
    // "orvanel: NAME: CAUSE (TEXT at PPPP:OOOO)" without its site.
    std::string words = run.errors.substr(std::string("orvanel: ").size());
    // Cuts 13 characters from the last " at " on, since a name or cause may hold an earlier one;
    // the zeros only give the length. The closing bracket and the newline remain, as --check ends
    // its finding the same way.
    words.erase(words.rfind(" at "), std::string(" at 0000:0000").size());
    ProgramResult check = runProgram({"--check", "board.cfg"}, dir.path);
    EXPECT_EQ(check.exitCode, 1);
    // The name begins after its key: INPUT= fills six columns and OUTPUT= seven.
    const std::size_t column = row.line == 4 ? 7 : 8;
    EXPECT_EQ(findingLines(check.errors), "board.cfg:" + std::to_string(row.line) + ":" +
                                              std::to_string(column) + ": " + words);
  }
  // Neither made anything: no listing, no temporary.
  EXPECT_FALSE(pathExists("LIST.BBS"));
}

// A file saved in UTF-8 is named in UTF-8: the cause quotes what was
// written, the column counts characters, and the caret stands under them.
TEST(ConfigurationMistakes, NamedInTheCharactersWritten) {
  ScratchDir dir;
  writeFile("CONFS.DAT", conferenceFile({"One"}));
  // The description starts in column 11 and may have 17 characters, so the eighteenth, column 28,
  // is named. Three accented letters of two bytes each come before it: counted in bytes, the
  // column would be 31 and the length 23.
  const std::string line = "NDESC=CAF:Caf\xc3\xa9 Soci\xc3\xa9t\xc3\xa9 du Nord";
  const std::string lines = configLines({"Board", "Two", "Three", "INPUT=CONFS.DAT",
                                         "OUTPUT=LIST.BBS", "SORT=A", "NUMCOL=LEFT", line});
  // The second file begins with the UTF-8 byte-order mark, which must change nothing in the
  // findings.
  for (const std::string& bytes : {lines, "\xef\xbb\xbf" + lines}) {
    writeFile("board.cfg", bytes);
    ProgramResult run = runProgram({"board.cfg"}, dir.path);
    EXPECT_EQ(run.errors,
              "orvanel: board.cfg:8:28: Entry too long!!......: the description 'Caf\xc3\xa9 "
              "Soci\xc3\xa9t\xc3\xa9 du Nord' has 20 characters; NDESC= takes 2 to 17\n");
    ProgramResult check = runProgram({"--check", "board.cfg"}, dir.path);
    // The accented letters are quoted as they are, not written out as control bytes are, and each
    // takes one of the 27 columns before the caret.
    EXPECT_NE(check.errors.find("board.cfg:8:28: Entry too long!!......: the description "
                                "'Caf\xc3\xa9 Soci\xc3\xa9t\xc3\xa9 du Nord' has 20 characters; "
                                "NDESC= takes 2 to 17\n" +
                                line + "\n" + std::string(27, ' ') + "^\n"),
              std::string::npos)
        << check.errors;
  }
}

}  // namespace
}  // namespace orvanel::testing
