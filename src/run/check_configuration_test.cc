/*
 * Runs checkConfiguration on small configuration files in a scratch directory and compares its
 * exit code, findings and summary with the text expected. Each test makes its directory first,
 * since all the file names used are relative, then writes its input files; the tests built on a
 * table write a new configuration for each row. findingLines cuts a report down to its message
 * lines where the shown line and the caret are not at issue. The expected line and column numbers
 * follow from where each entry stands, so a line added to a fixture shifts the numbers after it.
 */
#include "run/check_configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/system_failure.h"
#include "platform/conventions.h"
#include "platform/file_name_form.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using testing::configLines;
using testing::writeFile;

// Every problem and warning of the file, each with its line, in the order of
// the file; the required keys after them; nothing written.
TEST(CheckConfiguration, NamesEveryProblemInFileOrder) {
  testing::ScratchDir dir;
  // Expected columns count from 1 over the whole line, key included. In CONF=HOB:Announcements:7:P
  // the name fills columns 10 to 22, and the finding stands at 22, the 13th letter, because 12 are
  // listed. The 71 letters after the six characters of BLINE= end at column 77, the first one past
  // the 70 allowed, so its caret follows 76 blanks. In NETCONF=HOB:30:40:S the finding is about
  // the type, hence column 19.
  writeFile("board.cfg", configLines({
                             ";note",                       // 1
                             "Board",                       // 2
                             "Second",                      // 3
                             "Third",                       // 4
                             "INPUT=NOCONFS.DAT",           // 5
                             "OUTPUT=nodir/FORUMS.BBS",     // 6
                             "SORT=X",                      // 7
                             "NUMCOL=MIDDLE",               // 8
                             "NDESC=HOB:Hobby Net",         // 9
                             "NETCONF=HOB:1:50:P",          // 10
                             "NETCONF=DEF:10:20:R",         // 11
                             "CONF=HOB:Announcements:7:P",  // 12
                             "XCNF=@x1F",                   // 13
                             "BLINE=" + std::string(71, 'b'),
                             "NETCONF=AB:60:70:P",   // 15
                             "CONF=HOB:Ab:1:P",      // 16
                             "NETCONF=HOB:30:40:S",  // 17: inside a range of its own network
                         }));
  platform::File file;
  // The system's own words come from the same failing open, so the expected text fits whatever
  // platform the test runs on. A missing file and a missing folder are asked for separately
  // because their wording may differ. Both opens are for reading, so they leave nothing behind for
  // the directory listing at the end to find.
  const std::string missing =
      causeOf(platform::openFile("NOCONFS.DAT", platform::OpenMode::kRead, file));
  const std::string missingPath =
      causeOf(platform::openFile("nodir/FORUMS.BBS", platform::OpenMode::kRead, file));
  CheckResult result = checkConfiguration("board.cfg");
  EXPECT_EQ(result.exitCode, 1);
  // SORT= and NUMCOL= stand in the file, refused: never also "missing".
  EXPECT_EQ(result.problems,
            "board.cfg:5:7: NOCONFS.DAT: " + missing +
                " (File not found)\n"
                "INPUT=NOCONFS.DAT\n"
                "      ^\n"
                "board.cfg:6:8: " +
                platform::displayPath("nodir/FORUMS.BBS") + ": " + missingPath +
                " (Path not found)\n"
                "OUTPUT=nodir/FORUMS.BBS\n"
                "       ^\n"
                "board.cfg:7:6: Invalid Entry in Configuration File: SORT= takes A or N, not 'X'\n"
                "SORT=X\n"
                "     ^\n"
                "board.cfg:8:8: Valid Entries = LEFT or RIGHT: NUMCOL= takes LEFT or RIGHT, not "
                "'MIDDLE'\n"
                "NUMCOL=MIDDLE\n"
                "       ^\n"
                "board.cfg:11:9: warning: no NDESC= line for network 'DEF': its conferences are "
                "not listed\n"
                "NETCONF=DEF:10:20:R\n"
                "        ^\n"
                "board.cfg:11:13: warning: the range lies inside the range of 'HOB' on line 10: "
                "its conferences are listed under 'HOB'\n"
                "NETCONF=DEF:10:20:R\n"
                "            ^\n"
                "board.cfg:12:22: warning: 'Announcements' is listed as 'Announcement'\n"
                "CONF=HOB:Announcements:7:P\n"
                "                     ^\n"
                "board.cfg:13:7: Invalid Color Codes...: XCNF= takes a colour code, @X and two "
                "hexadecimal digits (as @X1F); in '@x1F' 'x' stands where 'X' (a capital) belongs\n"
                "XCNF=@x1F\n"
                "      ^\n"
                "board.cfg:14:77: Too Long! Maximum = 70 Characters: BLINE= takes at most 70 "
                "characters, and this one has 71\n"
                "BLINE=" +
                std::string(71, 'b') + "\n" + std::string(76, ' ') +
                "^\n"
                "board.cfg:15:9: warning: network id 'AB' is not 3 characters long: its forums "
                "are never listed\n"
                "NETCONF=AB:60:70:P\n"
                "        ^\n"
                "board.cfg:15:9: warning: no NDESC= line for network 'AB': its conferences are "
                "not listed\n"
                "NETCONF=AB:60:70:P\n"
                "        ^\n"
                "board.cfg:16:10: Invalid Entry !!......: the name 'Ab' has 2 characters; CONF= "
                "takes 3 to 13\n"
                "CONF=HOB:Ab:1:P\n"
                "         ^\n"
                "board.cfg:17:19: warning: the range lies inside the range on line 10 of the same "
                "network: its conferences keep the type P of that line, not S\n"
                "NETCONF=HOB:30:40:S\n"
                "                  ^\n");
  EXPECT_EQ(result.summary, "board.cfg: 7 problems, 6 warnings\n");
  // A lock, a work file or a listing left behind by the check would appear here as a second name.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"board.cfg"});
}

// The findings of problems without the line and caret shown under each.
std::string findingLines(const std::string& problems) {
  // A finding takes three rows, the message, the line of the file and the caret, so rows 0, 3, 6
  // and so on are kept. Every row, the last included, must end in a newline for end + 1 to be the
  // start of the next one. An empty report gives an empty result.
  std::string lines;
  std::size_t start = 0;
  int row = 0;
  while (start < problems.size()) {
    std::size_t end = problems.find('\n', start);
    if (row++ % 3 == 0) lines += problems.substr(start, end + 1 - start);
    start = end + 1;
  }
  return lines;
}

// The run's words for a name are the system's (tests/ compares them with a
// run's): here the place, the kind of refusal and the report's text.
TEST(CheckConfiguration, FilesTheRunWouldRefuse) {
  testing::ScratchDir dir;
  // CONFS stands for a directory given where a file belongs. TEMPX is a directory too, yet its row
  // expects the answer that it is a work file: the reserved name has to win over what stands on
  // the disk.
  std::filesystem::create_directory("CONFS");
  std::filesystem::create_directory("TEMPX");
  writeFile("CONF.DAT", testing::conferenceFile({"One", "Two", "Three"}));
  // A finding is matched in three pieces: where at its very start, what somewhere inside it, and
  // text in brackets at its end. Any words of the system between them are left unchecked.
  struct Case {
    std::string input;
    std::string output;
    std::string where;  // empty: no problem
    std::string what;
    std::string text;
  };
  const std::string access = "Path/File access error";
  // Names match whatever their case: conf.dat finds CONF.DAT, and b.CFG is the configuration file
  // itself. TEMP exists nowhere in the directory and is still refused as a work file, not as a
  // missing one. FORUMS.BBS does not exist either, but an output file still to be made is no
  // problem while its folder is there. Columns 7 and 8 are the first after INPUT= and OUTPUT=, and
  // serve for an empty name as well.
  const Case cases[] = {
      {"conf.dat", "FORUMS.BBS", "", "", ""},
      {"CONFS", "FORUMS.BBS", "b.cfg:4:7: ", "CONFS: ", access},
      {"tempx", "FORUMS.BBS", "b.cfg:4:7: ", "tempx: is a work file", access},
      {"TEMP", "FORUMS.BBS", "b.cfg:4:7: ", "TEMP: is a work file", access},
      {"", "FORUMS.BBS", "b.cfg:4:7: ", "INPUT= names no file", "Bad file name"},
      {"conf.dat", "", "b.cfg:5:8: ", "OUTPUT= names no file", "Bad file name"},
      {"conf.dat", "CONFS", "b.cfg:5:8: ", "CONFS: Is a directory", access},
      {"conf.dat", "b.CFG", "b.cfg:5:8: ", ": is the configuration file", access},
      {"conf.dat", "CONF.DAT", "b.cfg:5:8: ", ": is the conference file", access},
      {"conf.dat", "thold", "b.cfg:5:8: ", "thold: is a work file", access},
      {"conf.dat", "nodir/FORUMS.BBS",
       "b.cfg:5:8: ", platform::displayPath("nodir/FORUMS.BBS") + ": ", "Path not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input + " " + c.output);
    // Written as B.CFG but asked for as " b.cfg": the leading blank is dropped and the file is
    // found despite the other case, while the findings and the summary show the name as it was
    // typed.
    writeFile("B.CFG", configLines({"Board", "Second", "Third", "INPUT=" + c.input,
                                    "OUTPUT=" + c.output, "SORT=N", "NUMCOL=RIGHT"}));
    CheckResult result = checkConfiguration(" b.cfg");
    const std::string found = findingLines(result.problems);
    EXPECT_EQ(result.exitCode, c.where.empty() ? 0 : 1);
    if (c.where.empty()) {
      EXPECT_EQ(found, "");
    } else {
      // With position 0, rfind matches at the start alone, so an unexpected finding ahead of this
      // one fails the test.
      EXPECT_EQ(found.rfind(c.where, 0), 0U) << found;
      EXPECT_NE(found.find(c.what), std::string::npos) << found;
      const std::string end = " (" + c.text + ")\n";
      // The size is compared first because the subtraction is unsigned and would wrap if the
      // finding were shorter than its expected end.
      EXPECT_TRUE(found.size() > end.size() &&
                  found.compare(found.size() - end.size(), end.size(), end) == 0)
          << found;
    }
    // A readable INPUT= is counted even when OUTPUT= is refused, so the record line depends on the
    // input alone and the totals line on the outcome.
    const std::string records = "b.cfg: INPUT=conf.dat holds 3 conference records\n";
    EXPECT_EQ(result.summary, (c.input == "conf.dat" ? records : "") +
                                  (c.where.empty() ? "b.cfg: 0 problems, 0 warnings\n"
                                                   : "b.cfg: 1 problem, 0 warnings\n"));
  }
  // Without a configuration file there is no line to point at, so the cause follows the name
  // directly, with no line or column number.
  CheckResult missing = checkConfiguration("nothere.cfg");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.problems.rfind("nothere.cfg: ", 0), 0U);
  EXPECT_NE(missing.problems.find(" (File not found)\n"), std::string::npos);
}

// What a run takes without a word but an operator would not mean: each a
// warning at its line and column; nothing else is found in these files.
TEST(CheckConfiguration, WarnsOfWhatARunTakesSilently) {
  testing::ScratchDir dir;
  writeFile("CONF.DAT", testing::conferenceFile({"One", "Two", "Three"}));
  const std::vector<std::string> base = {
      "Board", "Second", "Third", "INPUT=CONF.DAT", "OUTPUT=OUT.BBS", "SORT=N", "NUMCOL=RIGHT"};
  struct Case {
    std::vector<std::string> lines;  // from line 8
    std::string warnings;
  };
  // Rows that expect nothing mark the edge of a warning. A blank before a number, a fraction and a
  // plus sign pass, while 9x does not. A range from 9999 passes and one from 10000 warns; the
  // CONF= line in both rows gives HOB a forum, so no other warning joins in. Of three conferences,
  // HOB with 1 to 3 leaves none for EMP, but HOB with 1 to 2 leaves it record 3. A range inside
  // one of its own network warns only when the types differ.
  const Case cases[] = {
      {{"NDESC=HOB:Hobby", "NETCONF=HOB:1:10:P"}, ""},
      {{"NDESC=HOB:Hobby", "NETCONF=HOB:ten:16:P"},
       "b.cfg:9:13: warning: 'ten' is not a number; it is taken as 0\n"},
      {{"NDESC=HOB:Hobby", "NETCONF=HOB:1:9x:P"},
       "b.cfg:9:15: warning: '9x' is not a number; it is taken as 9\n"},
      {{"NDESC=HOB:Hobby", "NETCONF=HOB: 1:2.5:P", "CONF=HOB:Chess:+7:P"}, ""},
      {{"NDESC=HOB:Hobby", "CONF=HOB:Chess:7:P", "NETCONF=HOB:9999:10000:P"}, ""},
      {{"NDESC=HOB:Hobby", "CONF=HOB:Chess:7:P", "NETCONF=HOB:10000:20000:P"},
       "b.cfg:10:13: warning: the range begins past 9999, the last conference a listing takes: "
       "it lists none\n"},
      {{"NDESC=HOB:Hobby", "CONF=HOB:Chess:x1:P"},
       "b.cfg:9:16: warning: 'x1' is not a number; it is taken as 0\n"},
      {{"NDESC=HOB:Hobby", "NETCONF=HOB:1:10:P", "NDESC=HOB:Hobby Again"},
       "b.cfg:10:7: warning: network 'HOB' is described again (first on line 8): its forums "
       "are listed twice\n"},
      {{"NDESC=HOB:Hobby", "NDESC=EMP:Empty", "NETCONF=HOB:1:10:P"},
       "b.cfg:9:7: warning: network 'EMP' has no NETCONF= range and no CONF= forum: its pages "
       "list no forum\n"},
      // Its ranges hold no conference of the file (of three), or only ones
      // an earlier range takes.
      {{"NDESC=HOB:Hobby", "NDESC=EMP:Empty", "NETCONF=HOB:1:3:P", "NETCONF=EMP:4:9:P"},
       "b.cfg:9:7: warning: network 'EMP' gets no forum: no conference of the conference file "
       "is listed in its ranges, and no CONF= names it\n"},
      {{"NDESC=HOB:Hobby", "NDESC=EMP:Empty", "NETCONF=HOB:1:2:P", "NETCONF=EMP:3:9:P"}, ""},
      {{"CONF=LOC:Chess:1:P", "NDESC=HOB:Hobby", "NETCONF=HOB:1:10:P"},
       "b.cfg:8:6: warning: no NDESC= line for network 'LOC': the forum is not listed\n"},
      // A range inside an earlier one of its own network: listed with the
      // earlier one's type.
      {{"NDESC=LOC:Local", "NETCONF=LOC:1:4:P", "NETCONF=LOC:2:2:R"},
       "b.cfg:10:17: warning: the range lies inside the range on line 9 of the same network: "
       "its conferences keep the type P of that line, not R\n"},
      {{"NDESC=LOC:Local", "NETCONF=LOC:1:4:P", "NETCONF=LOC:2:2:P"}, ""},
  };
  // An entry where the leading lines belong is a header line all the same.
  {
    writeFile("b.cfg", configLines({"Board", "NDESC=HOB:Hobby", "Third", "INPUT=CONF.DAT",
                                    "OUTPUT=OUT.BBS", "SORT=N", "NUMCOL=RIGHT"}));
    CheckResult result = checkConfiguration("b.cfg");
    EXPECT_EQ(findingLines(result.problems),
              "b.cfg:2:1: warning: line 2 is taken as the first header line, not as the NDESC= "
              "entry it reads as; the first three lines are the board's name and two header "
              "lines\n");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    // Each row starts from a fresh copy of base, so entries of earlier rows never shift the line
    // numbers.
    std::vector<std::string> lines = base;
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    writeFile("b.cfg", configLines(lines));
    CheckResult result = checkConfiguration("b.cfg");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(findingLines(result.problems), c.warnings);
  }

  // A quotation mark where a name may hold one is taken as part of it.
  writeFile("b.cfg",
            configLines({"Board", "Second", "Third", "INPUT=CONF.DAT", "OUTPUT=\"OUT.BBS\"",
                         "SORT=N", "NUMCOL=RIGHT", "NDESC=HOB:Hobby", "NETCONF=HOB:1:10:P"}));
  CheckResult quoted = checkConfiguration("b.cfg");
  // The warning is expected under kBytes alone; for any other form this test asserts nothing about
  // quotation marks.
  if (platform::fileNameForm() == platform::FileNameForm::kBytes) {
    EXPECT_EQ(findingLines(quoted.problems),
              "b.cfg:5:8: warning: the name holds quotation marks, which are taken as part of "
              "the file's name\n");
  }
}

// Conference names longer than the listing shows, among the conferences a
// range lists: one warning with their count and the first record numbers.
TEST(CheckConfiguration, WarnsOfConferenceNamesCut) {
  testing::ScratchDir dir;
  struct Case {
    std::vector<std::string> names;
    std::string range;
    std::string warnings;
  };
  const std::string at = "b.cfg:4:7: warning: ";
  // The names tell their own length: 12 characters fit, 13 and 14 are cut. Records count from 1,
  // and the range 1 to 2 leaves out record 3, although its name is too long as well. With seven
  // long names the count still says 7, but only the first five record numbers are written before
  // the dots.
  const Case cases[] = {
      {{"Twelve chars", "Thirteen char", "Fourteen chars"},
       "NETCONF=HOB:1:10:P",
       at + "2 conference names are cut to 12 characters in the listing (records 2, 3)\n"},
      {{"Twelve chars", "Thirteen char", "Fourteen chars"},
       "NETCONF=HOB:1:2:P",
       at + "1 conference name is cut to 12 characters in the listing (record 2)\n"},
      {{"Twelve chars", "Twelve  ", "Short"}, "NETCONF=HOB:1:10:P", ""},
      {std::vector<std::string>(7, "Fourteen chars"), "NETCONF=HOB:1:10:P",
       at + "7 conference names are cut to 12 characters in the listing (records 1, 2, 3, 4, 5, "
            "...)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    writeFile("CONF.DAT", testing::conferenceFile(c.names));
    writeFile("b.cfg", configLines({"Board", "Second", "Third", "INPUT=CONF.DAT", "OUTPUT=OUT.BBS",
                                    "SORT=N", "NUMCOL=RIGHT", "NDESC=HOB:Hobby", c.range}));
    CheckResult result = checkConfiguration("b.cfg");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(findingLines(result.problems), c.warnings);
  }
}

// A range wholly inside an earlier range of another network is kept, and
// its conferences go to the earlier one: both bounds count as inside.
TEST(CheckConfiguration, RangeInsideAnotherNetworksBounds) {
  testing::ScratchDir dir;
  // One conference only, so neither range holds any: the finding has to rest on the bounds alone.
  // Findings about networks left without a forum are passed over by the loop below.
  writeFile("CONF.DAT", testing::conferenceFile({"One"}));
  struct Case {
    std::string later;
    bool inside;
  };
  // 10:20 equals the earlier range, 10:10 and 20:20 sit on its bounds and 11:19 lies between them.
  // 9:20 and 10:21 reach one past a bound, and 9:9 and 21:21 lie just outside, so a comparison off
  // by one fails at least one row.
  const Case cases[] = {
      {"10:20", true}, {"10:10", true},  {"20:20", true}, {"11:19", true},
      {"9:20", false}, {"10:21", false}, {"9:9", false},  {"21:21", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.later);
    writeFile("b.cfg",
              configLines({"Board", "Second", "Third", "INPUT=CONF.DAT", "OUTPUT=OUT.BBS", "SORT=N",
                           "NUMCOL=RIGHT", "NDESC=HOB:Hobby", "NDESC=DEF:Default",
                           "NETCONF=HOB:10:20:P", "NETCONF=DEF:" + c.later + ":R"}));
    CheckResult result = checkConfiguration("b.cfg");
    std::string inside;
    // A finding starts with the file name and a colon, which neither the configuration lines shown
    // nor the caret rows contain. Searching on from at + 1 steps past the finding just read. All
    // matches are joined, so a range reported twice would fail too.
    for (std::size_t at = result.problems.find("b.cfg:"); at != std::string::npos;
         at = result.problems.find("b.cfg:", at + 1)) {
      std::string finding = result.problems.substr(at, result.problems.find('\n', at) + 1 - at);
      if (finding.find("lies inside") != std::string::npos) inside += finding;
    }
    EXPECT_EQ(inside,
              c.inside ? "b.cfg:11:13: warning: the range lies inside the range of 'HOB' on line "
                         "10: its conferences are listed under 'HOB'\n"
                       : "");
  }
}

}  // namespace
}  // namespace orvanel
