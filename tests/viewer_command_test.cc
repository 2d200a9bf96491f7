// The viewer's command line: its answers, its errors and its output when
// standard output is not a terminal.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/conventions.h"
#include "program_version.h"
#include "tests/support/command_output.h"
#include "tests/support/test_support.h"
#include "viewer/png_writer.h"

namespace orvanel::testing {
namespace {

// Two pages, a pause between them, control bytes in the text.
const std::string kTwoPages =
    "@CLS@\r\n@X1A\xc9\xcd\xbb\r\nfirst\x07\x1b[2J page@MORE@\r\n@CLS@\r\n@X8Csecond page\r\n";

// The output with its own colour codes taken out.
std::string withoutColourCodes(const std::string& out) {
  std::string text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // At the last character compare() sees a one-character piece, which cannot equal the
    // two-character prefix, so no bounds check is needed.
    if (out.compare(i, 2, "\x1b[") == 0) {
      // The search stops at the byte that ends the sequence. Only sequences ending in 'm' are
      // dropped: "\x1b[0;91;100msecond" becomes "second", while a raw "\x1b[2J" stays in the text
      // and would make the comparison fail.
      std::size_t end = out.find_first_not_of("0123456789;", i + 2);
      if (end != std::string::npos && out[end] == 'm') {
        // This leaves i on the 'm'; the loop's own increment then steps past it.
        i = end;
        continue;
      }
    }
    text.push_back(out[i]);
  }
  return text;
}

// The viewer runs in the scratch directory, which is also the test's current directory, so a bare
// name means the same file to both.
CommandOutput view(const std::vector<std::string>& arguments, const ScratchDir& dir) {
  std::vector<std::string> command = {viewerPath()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runCommand(command, dir.path);
}

// Each case has to end in the same way: exit code 2, nothing on standard output, and one line on
// standard error that starts with the program's name and holds the case's message.
TEST(ViewerCommandTest, ErrorsAreOneLineWithExitCodeTwo) {
  if (viewerPath().empty()) GTEST_SKIP() << "orvanel-view is not built";
  ScratchDir dir;
  writeFile("two.bbs", kTwoPages);
  // The length is given because construction from the bare literal would stop at the first NUL and
  // leave "FORUM". The three NULs are what sets this file apart from a text file.
  writeFile("records.dat", std::string("FORUM\0\0\0", 8));
  writeFile("empty.bbs", "");
  std::filesystem::create_directory("folder");
  // In a build without pictures this is the answer to every --png case, even one that also names a
  // missing page or the display file, so that check has to come before the others.
  const std::string noPictures = "this build has no pictures";
  struct Case {
    std::vector<std::string> arguments;
    // Only a fragment of the line, searched for anywhere in it.
    std::string message;
  };
  // The output names that differ from "two.bbs" in case alone must still be seen as the display
  // file, since its name is matched without regard to case.
  const Case cases[] = {
      {{}, "no display file named"},
      {{"--colour", "two.bbs"}, "unknown option '--colour'"},
      {{"-x"}, "unknown option '-x'"},
#ifdef _WIN32
      // The system's own words follow the name.
      {{"missing.bbs"}, "missing.bbs: "},
#else
      {{"missing.bbs"}, "missing.bbs: No such file or directory"},
#endif
      {{"folder"}, "folder: is a directory"},
      {{"records.dat"}, "records.dat: not a text file"},
      {{"two.bbs", "other.bbs"}, "one display file at a time"},
      {{"--page", "0", "two.bbs"}, "--page needs a page number from 1 on, not '0'"},
      {{"--page", "two", "two.bbs"}, "--page needs a page number"},
      {{"two.bbs", "--page"}, "--page needs a value"},
      {{"--page", "3", "two.bbs"}, "two.bbs has 2 pages, so no page 3"},
      {{"-o", "two.html", "two.bbs"}, "-o goes with --html"},
      {{"--html", "two.bbs", "-o", "TWO.BBS"}, "TWO.BBS is the display file itself"},
      {{"--html", "two.bbs", "-o", "folder/none/x.html"}, "cannot write folder/none/x.html"},
      // One form at a time; -o and --page go with each.
      {{"--html", "--ansi", "two.bbs"}, "--html and --ansi cannot be used together"},
      {{"--ascii", "two.bbs", "--png"}, "--ascii and --png cannot be used together"},
      {{"--ascii", "--page", "3", "two.bbs"}, "two.bbs has 2 pages, so no page 3"},
      {{"--ansi", "two.bbs", "-o", "Two.bbs"}, "Two.bbs is the display file itself"},
      {{"--ascii", "-o", "", "two.bbs"}, "-o needs a file name"},
      {{"--png", "two.bbs"}, picturesBuilt() ? "--png needs -o OUT" : noPictures},
      {{"--png", "--page", "3", "-o", "x.png", "two.bbs"},
       picturesBuilt() ? "two.bbs has 2 pages, so no page 3" : noPictures},
      {{"--png", "--page", "1", "-o", "TWO.BBS", "two.bbs"},
       picturesBuilt() ? "TWO.BBS is the display file itself" : noPictures},
      {{"--png", "-o", "x.png", "empty.bbs"},
       picturesBuilt() ? "empty.bbs has no page to draw" : noPictures},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += " " + a;
    CommandOutput result = view(c.arguments, dir);
    EXPECT_EQ(result.exitCode, 2) << shown;
    EXPECT_EQ(result.out, "") << shown;
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(result.err.rfind("orvanel-view: ", 0), 0u) << shown << ": " << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << shown << ": " << result.err;
    // The first newline must also be the last character, which allows exactly one line. On empty
    // output both sides would be npos and agree; the prefix check above is what rules that out.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << shown << ": " << result.err;
  }
  // Some of the refused commands name the display file as their output, so it must come through
  // unchanged.
  EXPECT_EQ(readFile("two.bbs"), kTwoPages);
}

TEST(ViewerCommandTest, VersionAndHelp) {
  if (viewerPath().empty()) GTEST_SKIP() << "orvanel-view is not built";
  ScratchDir dir;
  CommandOutput version = view({"--version"}, dir);
  EXPECT_EQ(version.exitCode, 0);
  // Only the beginning is fixed; text after the licence line may change freely.
  EXPECT_EQ(version.out.rfind(std::string("orvanel-view ")
                                  .append(kProgramVersion)
                                  .append("\nCopyright (C) 2026 the orvanel developers\n"
                                          "License MIT: <https://opensource.org/licenses/MIT>\n"),
                              0),
            0U)
      << version.out;
  CommandOutput help = view({"--help"}, dir);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: orvanel-view", 0), 0u);
  for (const char* option : {"--html", "--ansi", "--ascii", "--png", "-o OUT", "--page N",
                             "--page=N", "--color[=WHEN]", "-h, --help", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // The reference depends on the platform, so it is asked for and not written out. The newlines
  // around it require each of the two notices to start a line of its own.
  EXPECT_NE(help.out.find("\nFull documentation: " + platform::manualReference("orvanel-view") +
                          "\nReport bugs to: "),
            std::string::npos);
}

TEST(ViewerCommandTest, IntoAPipeThePagesFollowWithoutPausesOrControls) {
  if (viewerPath().empty()) GTEST_SKIP() << "orvanel-view is not built";
  ScratchDir dir;
  writeFile("two.bbs", kTwoPages);
  // File names are matched without regard to case, as the board's are.
  CommandOutput result = view({"--color=always", "TWO.bbs"}, dir);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
  // In "@X8C" the first digit is the background and the second the foreground: 8 becomes 100, and
  // C (12, light red) becomes 91. The leading 0 clears whatever colour was set before.
  EXPECT_NE(result.out.find("\x1b[0;91;100msecond page"), std::string::npos);
  std::string text = withoutColourCodes(result.out);
  // Bytes C9 CD BB come out as box-drawing characters. The control bytes 07 and 1B come out as a
  // bullet and an arrow, so the "[2J" behind the arrow is plain text and cannot clear a screen.
  // The empty line at the top of each page is the line end after "@CLS@"; "@MORE@" leaves nothing.
  EXPECT_EQ(text,
            "\n\u2554\u2550\u2557\nfirst\u2022\u2190[2J page\n"
            "\nsecond page\n");
  // Into a pipe the colours go only when asked for: no escape at all.
  for (const char* colours : {"--color=auto", "--color=never"}) {
    CommandOutput plain = view({colours, "two.bbs"}, dir);
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out, text) << colours;
  }
  // Without the option the result is the one of --color=auto.
  EXPECT_EQ(view({"two.bbs"}, dir).out, text);

  // Both spellings of the option are tried, one before the file name and one after it.
  for (const std::vector<std::string>& page :
       {std::vector<std::string>{"--page", "2", "two.bbs"}, {"two.bbs", "--page=2"}}) {
    CommandOutput second = view(page, dir);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out, "\nsecond page\n");
  }
  CommandOutput wrong = view({"--color=sometimes", "two.bbs"}, dir);
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_EQ(wrong.err, "orvanel-view: --color takes auto, always or never, not 'sometimes'\n");
  EXPECT_EQ(view({"--page=0", "two.bbs"}, dir).exitCode, 2);

  // "-" is the display file on standard input, as a filter reads it.
  if (findOnPath("sh").empty()) return;
  // The argument after the script becomes "$0", so the viewer's path needs no quoting inside the
  // script text. The second command runs only if the first succeeded, and the two outputs follow
  // each other: the first file form read from a pipe, the second page read from a redirected file.
  CommandOutput piped = runCommand(
      {"sh", "-c", "cat two.bbs | \"$0\" --ascii - && \"$0\" --page=2 - <two.bbs", viewerPath()},
      dir.path);
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(piped.out, view({"--ascii", "two.bbs"}, dir).out + "\nsecond page\n");
}

TEST(ViewerCommandTest, HtmlGoesToStandardOutputOrToTheNamedFile) {
  if (viewerPath().empty()) GTEST_SKIP() << "orvanel-view is not built";
  ScratchDir dir;
  writeFile("two.bbs", kTwoPages);
  CommandOutput toOut = view({"--html", "two.bbs"}, dir);
  EXPECT_EQ(toOut.exitCode, 0);
  EXPECT_NE(toOut.out.find("<title>two.bbs</title>"), std::string::npos);
  CommandOutput toFile = view({"--html", "-o", "two.html", "two.bbs"}, dir);
  EXPECT_EQ(toFile.exitCode, 0);
  EXPECT_EQ(toFile.out, "");
  // Both runs name the same display file, which matters because its name goes into the title. The
  // page must then be the same bytes either way.
  EXPECT_EQ(readFile("two.html"), toOut.out);
}

}  // namespace
}  // namespace orvanel::testing
