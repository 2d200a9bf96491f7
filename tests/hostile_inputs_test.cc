// Whole runs of the program on hostile input: odd bytes, odd line ends, huge
// lines and files, tables past their capacity, and paths that are not what
// they claim to be. Each row states the exit code and the text the operator
// sees; every row also checks that nothing is lost: the configuration and
// conference files are untouched, the previous display file is intact unless
// the run completed, and no temporary file is left beside it.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/command_output.h"
#include "tests/support/exec_program.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

// Starts from one well-formed board, spoils one thing at a time, runs the program on the result in
// a scratch directory and judges what is left there. Small builders make the configuration text,
// two case tables vary it, and runCase takes a row from set-up through the run to the checks. Rows
// that must match an undamaged board are compared with a listing that plainListing makes
// beforehand. Conditions a row cannot express, such as an unwritable console, a file-size or
// memory limit or an oversized configuration, have tests of their own. The constant here is
// planted as the old display file, so finding it again proves that the run left that file alone.
const std::string kPreviousListing = "previous listing\r\n";

// Position matters: laterCases overwrites element 0 to change the board name, so that line must
// stay first.
std::vector<std::string> leading() {
  return {"Hostile Board", "Second line", "Third line"};
}

// The two file names must match those that runCase and the other tests write, CONF.DAT and
// BOARD.LST; rows swap single entries by key through boardReplacing.
std::vector<std::string> required() {
  return {"INPUT=CONF.DAT", "OUTPUT=BOARD.LST", "SORT=A", "NUMCOL=LEFT"};
}

// The capacity rows count on the two NDESC and two NETCONF entries here: 97 generated networks
// make 99 and 498 generated ranges make 500. Adding or removing one here means changing those
// numbers too.
std::vector<std::string> networks() {
  return {"NDESC=HOB:Hobby Net", "NDESC=TST:Test Network", "NETCONF=HOB:1:40:P",
          "NETCONF=TST:41:9999:R", "CONF=TST:Chess Club:7:S"};
}

// The three leading lines are read by position, so they go in before the keyed entries.
std::vector<std::string> plainLines() {
  std::vector<std::string> lines = leading();
  for (const std::string& line : required()) lines.push_back(line);
  for (const std::string& line : networks()) lines.push_back(line);
  return lines;
}

// Puts end after the last line as well, so two results can be put one after the other without
// running lines together. Rows use it instead of configLines when they need a line end of their
// own, such as a lone LF or CR.
std::string joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// The plain board with extra entry lines after its own.
std::string boardWith(const std::vector<std::string>& extra) {
  // Extra lines go last, after two networks and two ranges are already taken, so an overflowing
  // entry meets a table filled by the lines before it.
  std::vector<std::string> lines = plainLines();
  lines.insert(lines.end(), extra.begin(), extra.end());
  return configLines(lines);
}

// The plain board with one line in place of the line that starts with key.
std::string boardReplacing(const std::string& key, const std::string& line) {
  // A key that matches no line leaves the board unchanged without a complaint, and a key that
  // starts several lines replaces them all: "NDESC=" would turn both networks into the same line.
  // Rows therefore pass keys that occur once, with their equals sign.
  std::vector<std::string> lines = plainLines();
  for (std::string& l : lines) {
    // compare limits the length to what the line has, so a line shorter than the key simply does
    // not match.
    if (l.compare(0, key.size(), key) == 0) l = line;
  }
  return configLines(lines);
}

// The number is passed twice so that one format can show it in two places: "NETCONF=HOB:%d:%d:P"
// gives HOB:5:5 for 5. A format must take no more than two ints.
std::string numberedLines(const std::string& format, int count) {
  std::string text;
  // snprintf cuts a longer line off at 63 characters without failing. The longest one made here,
  // "NETCONF=HOB:498:498:P", has 21.
  char line[64];
  for (int i = 1; i <= count; ++i) {
    std::snprintf(line, sizeof line, format.c_str(), i, i);
    text += line;
    text += "\r\n";
  }
  return text;
}

// The order of the bytes gives this its line structure: LF is byte 10, CR byte 13 and Ctrl-Z byte
// 26. A reader that takes LF and CR each as a line end sees exactly three lines before the Ctrl-Z,
// which fills the leading lines and leaves no required key.
std::string allByteValues() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  return bytes;
}

// The names are deliberately out of alphabetical order, so with SORT=A the listing cannot come out
// right by keeping the file's order.
std::vector<std::string> someForums() {
  return {"General Chat", "Amateur Radio", "Sysop Corner", "Programming", "Games", "Music"};
}

// Used with 40000 records, for which the run must say that the maximum was reached and still
// complete with exit code 0.
std::string manyForums(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("Forum " + std::to_string(i));
  return conferenceFile(names);
}

// Decides how runCase judges BOARD.LST after the run; the exit code is checked apart from it.
enum class Outcome {
  kKept,         // the previous display file is left as it was
  kListing,      // a new display file, whole
  kSameAsPlain,  // a new display file, byte for byte that of the plain board
};

// One row of a table. The fields from conference on have defaults, but the rows are positional: to
// set a late field such as absent, a row must spell out those before it, which is why some rows
// hold empty braces.
struct HostileCase {
  const char* name;
  // Written to BOARD.CFG and compared byte for byte afterwards, unless the row makes BOARD.CFG a
  // directory; then this text is not used.
  std::string configuration;
  // In these tables 0 is a completed run, 1 a refused configuration and 255 a fatal error, for
  // which runCase also demands the module and address report.
  int exitCode;
  std::vector<std::string> texts;  // expected in the output, in this order
  Outcome outcome;
  std::string conference = conferenceFile(someForums());
  // They must also still be there and empty after the run, so a stale directory with a work file's
  // name may be neither removed nor written into.
  std::vector<std::string> directories = {};                    // made before the run
  // Looked at only for kListing rows.
  std::string listingHas = {};                                  // bytes the new display file holds
  // Targets may be missing; a symbolic link can be made to a name that does not exist yet.
  std::vector<std::pair<std::string, std::string>> links = {};  // name, target
  // Needed because runCase tolerates work files after a failed run; these rows state that the
  // refusal comes before the named file is made.
  std::vector<std::string> absent = {};                         // files the run must not create
};

// Rows whose run is stopped by the configuration itself. All of them expect the old listing to
// survive, so none needs the plain listing for comparison.
std::vector<HostileCase> validationCases() {
  const std::string oneMiB(1 << 20, 'M');
  // Strings holding a NUL are built with an explicit length, since a bare literal would end at the
  // first NUL: "SORT=A\0" needs the 7 to keep its last byte.
  return {
      {"all byte values, a Ctrl-Z ending the file after three lines",
       allByteValues(),
       1,
       {"COMPLETE", "'SORT=' Entry Missing!"},
       Outcome::kKept},
      {"a binary entry line",
       boardWith({std::string("\x89PNG\0\xff\x80\x01", 8)}),
       1,
       {"Invalid Entry in Configuration File", "Correct and Re-Run...."},
       Outcome::kKept},
      {"a NUL after a value",
       boardReplacing("SORT=", std::string("SORT=A\0", 7)),
       1,
       {"Invalid Entry in Configuration File"},
       Outcome::kKept},
      {"a NUL as the whole entry line",
       boardWith({std::string(1, '\0')}),
       1,
       {"Invalid Entry in Configuration File"},
       Outcome::kKept},
      {"a 1 MiB bottom line",
       boardWith({"BLINE=" + oneMiB}),
       1,
       {" Too Long! Maximum = 70 Characters "},
       Outcome::kKept},
      {"a 1 MiB line without a key",
       boardWith({oneMiB}),
       1,
       {"Invalid Entry in Configuration File", "Correct and Re-Run...."},
       Outcome::kKept},
      {"a Ctrl-Z before the required keys",
       joined(leading(), "\r\n") + "\x1a" + joined(required(), "\r\n"),
       1,
       {"COMPLETE", "'SORT=' Entry Missing!"},
       Outcome::kKept},
      {"only two leading lines and no final line end",
       "Board\r\nSecond",
       1,
       {"Second", "Invalid Entry in Configuration File", "Correct and Re-Run...."},
       Outcome::kKept},
      {"a 100th network",
       boardWith({}) + numberedLines("NDESC=N%02d:Network %d", 97) + "NDESC=OVR:One Too Many\r\n",
       1,
       {"NDESC=OVR:One Too Many", " Entry too long!!...... "},
       Outcome::kKept},
      {"a 501st range",
       boardWith({}) + numberedLines("NETCONF=HOB:%d:%d:P", 498) + "NETCONF=OVR:1:2:P\r\n",
       1,
       {"NETCONF=OVR:1:2:P", " Invalid Entry !!...... "},
       Outcome::kKept},
      {"a five-digit configured forum number",
       boardWith({"CONF=HOB:Big Number:12345:P"}),
       1,
       {"CONF=HOB:Big Number:12345:P", " Invalid Entry !!...... "},
       Outcome::kKept},
      {"a negative bound of many digits",
       boardWith({"NETCONF=HOB:-" + std::string(400, '9') + ":1:P"}),
       1,
       {" Invalid Entry !!...... "},
       Outcome::kKept},
      {"a stale TEMPHOLD that is a directory",
       configLines(plainLines()),
       255,
       {"Path/File access error in module MIRVALEK at address 0001:"},
       Outcome::kKept,
       conferenceFile(someForums()),
       {"TEMPHOLD"}},
      {"a configuration file that is a directory",
       "",
       255,
       {"Path/File access error in module MIRVALEK at address 0000:"},
       Outcome::kKept,
       conferenceFile(someForums()),
       {"BOARD.CFG"}},
  };
}

// Rows where the configuration is accepted: it either yields a listing or the run fails later, at
// the input, a work file or the output.
std::vector<HostileCase> laterCases() {
  const std::string oneMiB(1 << 20, 'M');
  std::vector<std::string> hugeName = plainLines();
  // A mebibyte and the 200 characters below must come out alike: the listing keeps the first 77
  // characters and the frame around them stays in place.
  hugeName[0] = oneMiB;
  std::vector<std::string> longName = plainLines();
  longName[0] = std::string(200, 'B');
  std::vector<std::string> bigBounds = plainLines();
  // The lower bound is a thousand zeros and then 1, so its value is 1 despite its length; the
  // upper one is far beyond any machine integer. Both must be read without an overflow that would
  // fail the run.
  bigBounds.push_back("NETCONF=HOB:" + std::string(1000, '0') + "1:" + std::string(400, '9') +
                      ":P");
  // Kept as text because two rows alter its tail: one cuts the last two bytes, the final CR LF,
  // and one adds a Ctrl-Z and junk after it.
  std::string crLf = configLines(plainLines());
  // An expected text that ends at the colon accepts any second half of the address, while one with
  // all eight digits pins the exact failure. The rows that reach a protected file by other
  // letters, another path or a link are mostly of the second kind, so that an unrelated error at
  // the same stage does not pass for the refusal.
  return {
      {"LF-only line ends", joined(plainLines(), "\n"), 0, {}, Outcome::kSameAsPlain},
      {"CR-only line ends", joined(plainLines(), "\r"), 0, {}, Outcome::kSameAsPlain},
      {"no final line end", crLf.substr(0, crLf.size() - 2), 0, {}, Outcome::kSameAsPlain},
      {"a Ctrl-Z and junk after the last line",
       crLf + "\x1a" + allByteValues(),
       0,
       {},
       Outcome::kSameAsPlain},
      {"a NUL inside a description",
       boardWith({std::string("NDESC=NUL:Null\0Net", 18)}),
       0,
       {"Forum Listing Generated ---- Thank You"},
       Outcome::kListing,
       conferenceFile(someForums()),
       {},
       std::string("     Null\0Net      ", 19)},
      {"a 1 MiB board name",
       configLines(hugeName),
       0,
       {"Forum Listing Generated ---- Thank You"},
       Outcome::kListing,
       conferenceFile(someForums()),
       {},
       "@X1A\xba@X1F" + std::string(77, 'M') + "@X1A\xba\r\n"},
      {"a 200-character board name",
       configLines(longName),
       0,
       {"Forum Listing Generated ---- Thank You"},
       Outcome::kListing,
       conferenceFile(someForums()),
       {},
       "@X1A\xba@X1F" + std::string(77, 'B') + "@X1A\xba\r\n"},
      {"99 networks",
       boardWith({}) + numberedLines("NDESC=N%02d:Network %d", 97),
       0,
       {"Forum Listing Generated ---- Thank You"},
       Outcome::kListing},
      {"500 ranges",
       boardWith({}) + numberedLines("NETCONF=HOB:%d:%d:P", 498),
       0,
       {"Forum Listing Generated ---- Thank You"},
       Outcome::kListing},
      {"bounds of a thousand digits",
       configLines(bigBounds),
       0,
       {"Forum Listing Generated ---- Thank You"},
       Outcome::kListing},
      {"a conference file of 40000 records",
       configLines(plainLines()),
       0,
       {"MAXIMUM FORUMS REACHED", "Forum Listing Generated ---- Thank You"},
       Outcome::kListing,
       manyForums(40000)},
      {"names holding line-end bytes",
       configLines(plainLines()),
       0,
       {"Forum Listing Generated ---- Thank You"},
       Outcome::kListing,
       conferenceFile({"Line\rEnd", "Line\nFeed",
                       "Ctrl\x1a"
                       "Zed",
                       "Plain"}),
       {},
       "Ctrl Zed     @X0A   1 @X07  @X06Line End     @X0A   2 @X07  @X06Line Feed"},
      {"INPUT= naming a directory",
       boardReplacing("INPUT=", "INPUT=BOARDS"),
       255,
       {"Path/File access error in module MIRVALEK at address 0002:"},
       Outcome::kKept,
       conferenceFile(someForums()),
       {"BOARDS"}},
      {"INPUT= naming a work file",
       boardReplacing("INPUT=", "INPUT=temp"),
       255,
       {"Path/File access error in module MIRVALEK at address 0002:0040"},
       Outcome::kKept,
       conferenceFile(someForums()),
       {},
       {},
       {},
       {"TEMP", "temp"}},
      {"INPUT= naming a work file through another path",
       boardReplacing("INPUT=", "INPUT=BOARDS/../TempHold"),
       255,
       {"Path/File access error in module MIRVALEK at address 0002:0040"},
       Outcome::kKept,
       conferenceFile(someForums()),
       {"BOARDS"},
       {},
       {},
       {"TEMP"}},
      {"INPUT= naming a link to a work file not there yet",
       boardReplacing("INPUT=", "INPUT=CONF.LNK"),
       255,
       {"Path/File access error in module MIRVALEK at address 0002:0040"},
       Outcome::kKept,
       conferenceFile(someForums()),
       {},
       {},
       {{"conf.lnk", "THOLD"}},
       {"TEMP", "THOLD"}},
      {"INPUT= through a missing directory",
       boardReplacing("INPUT=", "INPUT=GONE\\CONF.DAT"),
       255,
       {"Path not found in module MIRVALEK at address 0002:"},
       Outcome::kKept},
      {"OUTPUT= naming a directory",
       boardReplacing("OUTPUT=", "OUTPUT=LISTINGS"),
       255,
       {"Path/File access error in module MIRVALEK at address 0005:"},
       Outcome::kKept,
       conferenceFile(someForums()),
       {"LISTINGS"}},
      {"OUTPUT= through a missing directory",
       boardReplacing("OUTPUT=", "OUTPUT=GONE/BOARD.LST"),
       255,
       {"Path not found in module MIRVALEK at address 0005:"},
       Outcome::kKept},
      {"OUTPUT= naming a full device",
       boardReplacing("OUTPUT=", "OUTPUT=/dev/full"),
       255,
       {"Disk full in module MIRVALEK at address 0005:"},
       Outcome::kKept},
      {"OUTPUT= naming the conference file",
       boardReplacing("OUTPUT=", "OUTPUT=conf.dat"),
       255,
       {"Path/File access error in module MIRVALEK at address 0005:"},
       Outcome::kKept},
      {"OUTPUT= naming the configuration file in other letters",
       boardReplacing("OUTPUT=", "OUTPUT=Board.Cfg"),
       255,
       {"Path/File access error in module MIRVALEK at address 0005:0030"},
       Outcome::kKept},
      {"OUTPUT= naming the configuration file through another path",
       boardReplacing("OUTPUT=", "OUTPUT=LISTINGS\\..\\BOARD.CFG"),
       255,
       {"Path/File access error in module MIRVALEK at address 0005:0030"},
       Outcome::kKept,
       conferenceFile(someForums()),
       {"LISTINGS"}},
      {"OUTPUT= naming a link to the configuration file",
       boardReplacing("OUTPUT=", "OUTPUT=LISTING.LNK"),
       255,
       {"Path/File access error in module MIRVALEK at address 0005:0030"},
       Outcome::kKept,
       conferenceFile(someForums()),
       {},
       {},
       {{"listing.lnk", "BOARD.CFG"}}},
      // Through a link to a work file that the run has not made, nor will:
      // only its name tells, in any letters, on any path to the directory.
      {"OUTPUT= naming a link to a work file not there",
       boardReplacing("OUTPUT=", "OUTPUT=LISTING.LNK"),
       255,
       {"Path/File access error in module MIRVALEK at address 0005:0030"},
       Outcome::kKept,
       conferenceFile(someForums()),
       {},
       {},
       {{"listing.lnk", "confseq"}},
       {"CONFSEQ", "confseq"}},
      {"OUTPUT= naming links on to a work file not there, by another path",
       boardReplacing("OUTPUT=", "OUTPUT=FIRST.LNK"),
       255,
       {"Path/File access error in module MIRVALEK at address 0005:0030"},
       Outcome::kKept,
       conferenceFile(someForums()),
       {"LISTINGS"},
       {},
       {{"FIRST.LNK", "SECOND.LNK"}, {"SECOND.LNK", "LISTINGS/../ConfSeq"}},
       {"CONFSEQ", "ConfSeq"}},
      {"OUTPUT= naming a work file",
       boardReplacing("OUTPUT=", "OUTPUT=thold"),
       255,
       {"Path/File access error in module MIRVALEK at address 0005:"},
       Outcome::kKept},
      {"a stale TEMP that is a directory",
       configLines(plainLines()),
       255,
       {"Path/File access error in module MIRVALEK at address 0002:"},
       Outcome::kKept,
       conferenceFile(someForums()),
       {"TEMP"}},
      {"a stale TEMPX that is a directory",
       configLines(plainLines()),
       255,
       {"Path/File access error in module MIRVALEK at address 0004:"},
       Outcome::kKept,
       conferenceFile(someForums()),
       {"TEMPX"}},
      {"a stale CONFSEQ that is a directory, sorting by number",
       boardReplacing("SORT=", "SORT=N"),
       255,
       {"Path/File access error in module MIRVALEK at address 0004:"},
       Outcome::kKept,
       conferenceFile(someForums()),
       {"CONFSEQ"}},
      {"a stale THOLD that is a directory",
       configLines(plainLines()),
       255,
       {"Path/File access error in module MIRVALEK at address 0004:"},
       Outcome::kKept,
       conferenceFile(someForums()),
       {"THOLD"}},
  };
}

// Gives bare names, without the directory in front. A directory that cannot be opened gives an
// empty set, the same as an empty one, so callers that care must check that it exists first.
std::set<std::string> entriesOf(const std::string& directory) {
  std::set<std::string> names;
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    ::closedir(dir);
  }
  return names;
}

bool isDirectory(const std::string& path) {
  // stat follows symbolic links, so a link to a directory counts as one.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Each text appears in the output, after the one before it. The transcript
// drops the blanks that end a row, so the texts are looked for without them.
void expectTexts(const std::string& output, const std::vector<std::string>& texts) {
  std::size_t from = 0;
  // Taken by value because the blanks are cut from the copy.
  for (std::string text : texts) {
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased rather than the call failing.
    text.erase(text.find_last_not_of(' ') + 1);
    std::size_t at = output.find(text, from);
    EXPECT_NE(at, std::string::npos) << "missing: " << text;
    // After a miss the search position stays put, so the remaining texts are still looked for and
    // reported on their own.
    if (at != std::string::npos) from = at + text.size();
  }
}

// A display file of whole pages: the first starts with "@CLS@", the last
// footer ends with the reset code, every line is ended by CR LF and holds no
// other line-end byte.
void expectWholeListing(const std::string& listing) {
  // 13 is the 7 bytes of "@CLS@" with its line end plus the 6 of "@X07" with its own. Stopping
  // here also keeps size() - 6 below from wrapping round on a short file.
  ASSERT_GE(listing.size(), 13u);
  EXPECT_EQ(listing.substr(0, 7), "@CLS@\r\n");
  EXPECT_EQ(listing.substr(listing.size() - 6), "@X07\r\n");
  std::size_t start = 0;
  while (start < listing.size()) {
    std::size_t end = listing.find("\r\n", start);
    // Must stop the function: npos + 2 wraps to 1, which would send the loop back to the start of
    // the listing for ever.
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(listing.substr(start, end - start).find_first_of("\r\n\x1a"), std::string::npos);
    start = end + 2;
  }
}

// Has its own scratch directory, gone by the time the caller gets the bytes, so its files cannot
// mix with those of a row.
std::string plainListing() {
  ScratchDir dir;
  writeFile("BOARD.CFG", configLines(plainLines()));
  writeFile("CONF.DAT", conferenceFile(someForums()));
  ProgramResult result = runProgram({"BOARD.CFG"}, dir.path);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  return readFile("BOARD.LST");
}

// The order of the steps counts: directories and links go first, then the board's files, then the
// snapshot of names, and only then the run. A failed ASSERT leaves this function, ending the row
// but not the table.
void runCase(const HostileCase& c, const std::string& plain) {
  SCOPED_TRACE(c.name);
  ScratchDir dir;
  for (const std::string& d : c.directories) ASSERT_EQ(::mkdir(d.c_str(), 0777), 0);
  for (const auto& [name, target] : c.links) {
    ASSERT_EQ(::symlink(target.c_str(), name.c_str()), 0);
  }
  // A row may have made BOARD.CFG as a directory, which cannot be written as a file.
  if (!isDirectory("BOARD.CFG")) writeFile("BOARD.CFG", c.configuration);
  writeFile("CONF.DAT", c.conference);
  writeFile("BOARD.LST", kPreviousListing);
  // Taken after the set-up, so that directories and links planted by the row do not count as left
  // by the run.
  const std::set<std::string> before = entriesOf(".");

  // The file is BOARD.CFG but the argument is in small letters, so these rows also depend on the
  // program finding it in other letters.
  ProgramResult result = runProgram({"board.cfg"}, dir.path);
  EXPECT_EQ(result.exitCode, c.exitCode) << result.output.substr(0, 2000);
  expectTexts(result.output, c.texts);
  if (c.exitCode == 255) {
    // Static so that the pattern is compiled once for both tables.
    static const std::regex kReport("in module MIRVALEK at address [0-9A-F]{4}:[0-9A-F]{4}\n");
    EXPECT_TRUE(std::regex_search(result.output, kReport));
    // Whatever failed, the screen never showed success first.
    EXPECT_EQ(result.output.find("Thank You"), std::string::npos);
  }
  for (const std::string& name : c.absent) EXPECT_FALSE(pathExists(name)) << name;

  if (!isDirectory("BOARD.CFG")) {
    EXPECT_EQ(readFile("BOARD.CFG"), c.configuration);
  }
  EXPECT_EQ(readFile("CONF.DAT"), c.conference);
  for (const std::string& d : c.directories) {
    // Checked before the emptiness below, which a vanished directory would pass as well.
    EXPECT_TRUE(isDirectory(d)) << d;
    EXPECT_TRUE(entriesOf(d).empty()) << d;
  }
  // Read even when OUTPUT= names something else: the old listing must then be untouched.
  std::string listing = readFile("BOARD.LST");
  switch (c.outcome) {
    case Outcome::kKept:
      EXPECT_EQ(listing, kPreviousListing);
      break;
    case Outcome::kListing:
      expectWholeListing(listing);
      EXPECT_NE(listing.find(c.listingHas), std::string::npos) << c.listingHas;
      break;
    case Outcome::kSameAsPlain:
      EXPECT_EQ(listing, plain);
      break;
  }
  // Nothing new beside the files of the board, but work files of a run that
  // did not complete.
  for (const std::string& name : entriesOf(".")) {
    // The names a run may use for its work files, in capitals as they appear in the directory.
    bool work = name == "THOLD" || name == "TEMPX" || name == "TEMPHOLD" || name == "TEMP" ||
                name == "CONFSEQ";
    if (before.count(name) == 0) {
      // A new name passes only if it is a work file and the run did not complete, so a leftover
      // temporary of the display file fails the row even after a fatal error.
      EXPECT_TRUE(work && (c.exitCode != 0 || c.outcome == Outcome::kKept)) << name;
    }
    // Unlike the check above, this looks at names from before the run too: after a completed run
    // no work file may be there, whoever made it.
    if (c.exitCode == 0 && c.outcome != Outcome::kKept) {
      EXPECT_FALSE(work) << name;
    }
  }
}

TEST(HostileInputs, RunsThatEndInTheConfiguration) {
  for (const HostileCase& c : validationCases()) runCase(c, "");
}

TEST(HostileInputs, RunsThatReachTheFiles) {
  const std::string plain = plainListing();
  // The reference is checked on its own first; otherwise a broken plain listing would let equally
  // broken rows pass as the same.
  expectWholeListing(plain);
  for (const HostileCase& c : laterCases()) runCase(c, plain);
}

// kClosed differs from the other two in that descriptor 1 is free: POSIX hands out the lowest free
// number, so a file the program opens could get it and receive the console's text.
enum class Stdout { kFullDevice, kPipeWithoutReader, kClosed };

// Runs the program in directory with standard output as given and SIGPIPE in
// its default state; returns the wait status.
int runWithStdout(Stdout kind, const std::string& directory) {
  // -1 marks that there is no pipe, which the parent tests before closing its end.
  int pipeFds[2] = {-1, -1};
  if (kind == Stdout::kPipeWithoutReader) {
    // The read end is closed before the fork, so neither process holds a reader and a write to the
    // pipe fails at once instead of filling its buffer.
    EXPECT_EQ(::pipe(pipeFds), 0);
    ::close(pipeFds[0]);
  }
  pid_t child = ::fork();
  if (child == 0) {
    // An ignored signal stays ignored across exec. If the test runner ignored SIGPIPE, the program
    // would never meet the signal and the pipe rows would prove nothing.
    std::signal(SIGPIPE, SIG_DFL);
    int devnull = ::open("/dev/null", O_RDONLY);
    ::dup2(devnull, 0);
    ::dup2(devnull, 2);
    switch (kind) {
      case Stdout::kFullDevice:
        ::dup2(::open("/dev/full", O_WRONLY), 1);
        break;
      case Stdout::kPipeWithoutReader:
        ::dup2(pipeFds[1], 1);
        break;
      case Stdout::kClosed:
        ::close(1);
        break;
    }
    // 120 is none of the codes expected from the program, so a failed set-up shows as such. _exit
    // leaves out the exit handlers and buffered output copied from the parent.
    if (::chdir(directory.c_str()) != 0) ::_exit(120);
    execProgram("BOARD.CFG");
  }
  if (pipeFds[1] >= 0) ::close(pipeFds[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The raw status, not the exit code, so that the caller can tell a death by signal from an exit.
  return status;
}

// A console that cannot be written neither stops the job nor costs the
// display file: the run ends as it would with a working console.
TEST(HostileInputs, ConsoleThatCannotBeWritten) {
  const std::string plain = plainListing();
  struct Case {
    const char* name;
    Stdout kind;
    std::string configuration;
    int exitCode;
  };
  const Case cases[] = {
      {"full device, completed run", Stdout::kFullDevice, configLines(plainLines()), 0},
      {"pipe without reader, completed run", Stdout::kPipeWithoutReader, configLines(plainLines()),
       0},
      {"closed, completed run", Stdout::kClosed, configLines(plainLines()), 0},
      {"full device, configuration error", Stdout::kFullDevice, boardWith({"SORT=a"}), 1},
      {"pipe without reader, fatal error", Stdout::kPipeWithoutReader,
       boardReplacing("INPUT=", "INPUT=GONE/CONF.DAT"), 255},
      {"closed, fatal error", Stdout::kClosed, boardReplacing("INPUT=", "INPUT=GONE/CONF.DAT"),
       255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    writeFile("BOARD.CFG", c.configuration);
    writeFile("CONF.DAT", conferenceFile(someForums()));
    writeFile("BOARD.LST", kPreviousListing);
    int status = runWithStdout(c.kind, dir.path);
    // Death by SIGPIPE would show here, with the signal's number in the message.
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    bool completed = c.exitCode == 0 && c.configuration == configLines(plainLines());
    // The listing must equal the one made with a working console, so console text that strayed
    // into the file would be noticed.
    EXPECT_EQ(readFile("BOARD.LST"), completed ? plain : kPreviousListing);
    if (completed) {
      // An exact set: a completed run leaves neither work files nor a temporary behind.
      EXPECT_EQ(entriesOf("."), (std::set<std::string>{"BOARD.CFG", "BOARD.LST", "CONF.DAT"}));
    }
  }
}

// What was asked for on standard output and could not be written there is a
// failure, said on standard error, as GNU tools say it.
TEST(HostileInputs, AnswerThatCannotBeWritten) {
  ScratchDir dir;
  writeFile("BOARD.CFG", configLines(plainLines()));
  writeFile("CONF.DAT", conferenceFile(someForums()));
  // The option is pasted into the shell command unquoted, so "--check BOARD.CFG" splits into two
  // arguments.
  for (const char* option : {"--version", "--help", "--check BOARD.CFG"}) {
    SCOPED_TRACE(option);
    // With sh -c the word after the command becomes $0, so the program's path needs no quoting
    // inside the text. exec puts the program in the shell's place, and its exit code is the one
    // seen. Writes to /dev/full fail with "No space left on device".
    CommandOutput result = runCommand(
        {"sh", "-c", "exec \"$0\" " + std::string(option) + " >/dev/full", programPath()},
        dir.path);
    EXPECT_EQ(result.exitCode, 1);
    // Whatever --check found comes first.
    const std::string failure = "orvanel: write error: No space left on device\n";
    // Guards the subtraction below, which would wrap round if the error text were shorter than the
    // message.
    ASSERT_GE(result.err.size(), failure.size());
    EXPECT_EQ(result.err.substr(result.err.size() - failure.size()), failure);
  }
}

// A listing the disk cannot hold is reported by the listing, before the
// closing message could say it was generated; the old one stays. A
// file-size limit (ulimit -f) stands for the full disk: it must be a failed
// write, never a death by SIGXFSZ.
TEST(HostileInputs, DisplayFileTheDiskCannotHold) {
  ScratchDir dir;
  writeFile("BOARD.CFG", configLines(plainLines()));
  writeFile("CONF.DAT", conferenceFile(someForums()));
  writeFile("BOARD.LST", kPreviousListing);
  // The work files fit; the listing of two pages does not.
  ProgramResult result = runProgramWithFileSizeLimit({"BOARD.CFG"}, dir.path, 1024);
  EXPECT_EQ(result.exitCode, 255) << result.output;
  EXPECT_NE(result.output.find("Disk full in module MIRVALEK at address 0005:"), std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("Thank You"), std::string::npos) << result.output;
  // The system's own words for the limit, "File too large", stand beside the program's "Disk
  // full", which shows that both errors end in the same report.
  EXPECT_NE(result.errors.find(": File too large (Disk full at 0005:"), std::string::npos)
      << result.errors;
  EXPECT_EQ(readFile("BOARD.LST"), kPreviousListing);
  for (const std::string& name : entriesOf(".")) {
    // CONFSEQ is not allowed here: the plain board has SORT=A, and the table above ties that file
    // to sorting by number.
    EXPECT_TRUE(name == "BOARD.CFG" || name == "CONF.DAT" || name == "BOARD.LST" ||
                name == "THOLD" || name == "TEMPX" || name == "TEMPHOLD" || name == "TEMP")
        << name;
  }
}

// A configuration larger than any board's, or one that never ends, is
// refused at its read, before it takes the memory; the run and --check
// alike.
TEST(HostileInputs, ConfigurationPastTheBound) {
  ScratchDir dir;
  writeFile("CONF.DAT", conferenceFile(someForums()));
  writeFile("BOARD.LST", kPreviousListing);
  // Sparse: refused by its size, never read.
  writeFile("BIG.CFG", "");
  // 67,108,865 bytes, one more than the 64 MiB bound, so an off-by-one in the comparison would
  // show.
  std::filesystem::resize_file("BIG.CFG", (64 << 20) + 1);
  const std::string cause = "larger than 64 MiB, more than any configuration holds";
  // The two names need different checks: /dev/zero reports no useful size and has to be stopped
  // while it is read, whereas BIG.CFG shows its size beforehand.
  for (const std::string name : {"/dev/zero", "BIG.CFG"}) {
    SCOPED_TRACE(name);
    ProgramResult run = runProgram({name}, dir.path);
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_NE(run.output.find("Out of memory in module MIRVALEK at address 0000:0011"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.errors, "orvanel: " + name + ": " + cause + " (Out of memory at 0000:0011)\n");
    ProgramResult check = runProgram({"--check", name}, dir.path);
    // The same refusal ends --check with 1 and a run with 255, and --check gives no address.
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.errors, name + ": " + cause + " (Out of memory)\n");
  }
  EXPECT_EQ(readFile("BOARD.LST"), kPreviousListing);
  // The refusal comes before any work file is made.
  EXPECT_EQ(entriesOf("."), (std::set<std::string>{"BIG.CFG", "BOARD.LST", "CONF.DAT"}));
}

// Under a memory limit a configuration within the bound may still not fit:
// the run and --check both report it, never an abort.
TEST(HostileInputs, ConfigurationUnderAMemoryLimit) {
#if defined(ORVANEL_UNDER_EMULATOR)
  GTEST_SKIP() << "the emulator needs more address space than the limit";
#endif
#if defined(__SANITIZE_ADDRESS__)
  // GCC defines this macro, while Clang is asked through __has_feature. That test is nested
  // because a compiler without __has_feature could not parse it in the same condition.
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit";
#endif
#endif
  ScratchDir dir;
  writeFile("CONF.DAT", conferenceFile(someForums()));
  // 62,914,560 bytes, under the 64 MiB bound, so the size check lets it pass and only the memory
  // can run out.
  writeFile("BIG.CFG", std::string(60 << 20, 'x'));
  auto limited = [&dir](const std::string& arguments) {
    // ulimit -v counts in KiB: 49152 is 48 MiB, less than the 60 MiB file. The limit set in the
    // shell carries over exec, and && keeps the program from running without it if it cannot be
    // set.
    return runCommand({"sh", "-c", "ulimit -v 49152 && exec \"$0\" " + arguments, programPath()},
                      dir.path);
  };
  CommandOutput run = limited("BIG.CFG");
  EXPECT_EQ(run.exitCode, 255) << run.err;
  EXPECT_NE(run.out.find("Out of memory in module MIRVALEK at address 0000:"), std::string::npos)
      << run.out;
  CommandOutput check = limited("--check BIG.CFG");
  // 255 here, against 1 for a file past the bound: the file was not judged at all, so --check must
  // not answer as if it had found it wrong.
  EXPECT_EQ(check.exitCode, 255) << check.err;
  EXPECT_EQ(check.err, "BIG.CFG: out of memory while judging the file (Out of memory)\n");
}

}  // namespace
}  // namespace orvanel::testing
