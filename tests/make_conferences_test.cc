// orvanel-make-conferences as an operator runs it: a list with mistakes is
// answered with all of them at once, a good one with the count it wrote.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/command_output.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

// Runs the built make-conferences program as a child process in a scratch directory and checks its
// exit code, both output streams and the file it leaves. Each test writes a list of names, runs
// the program on it with relative paths, then reads the result back, so the scratch directory must
// exist before the first write. Rejected lists must report each bad line and leave the target as
// it was; accepted ones must give one fixed-size record per line.
TEST(MakeConferences, EveryBadLineInOneRunAndNothingWritten) {
  if (makeConferencesPath().empty()) GTEST_SKIP() << "orvanel-make-conferences is not built";
  ScratchDir dir;
  // The blank line counts, so the later bad names are 5 and 6. "Fifteen chars!!" is 15 characters
  // and fails; "Fourteen chars" is exactly 14 and passes, even without a line end.
  writeFile("names.txt",
            "General Chat\r\n"
            "A name far too long\r\n"
            "Sysop\r\n"
            "\r\n"
            "Another one too long\r\n"
            "Fifteen chars!!\n"
            "Fourteen chars");
  writeFile("CONFS.DAT", "old");
  CommandOutput run = runCommand({makeConferencesPath(), "names.txt", "CONFS.DAT"}, dir.path);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "orvanel-make-conferences: names.txt:2: name longer than 14 characters: "
            "'A name far too long'\n"
            "orvanel-make-conferences: names.txt:5: name longer than 14 characters: "
            "'Another one too long'\n"
            "orvanel-make-conferences: names.txt:6: name longer than 14 characters: "
            "'Fifteen chars!!'\n"
            "orvanel-make-conferences: 3 bad lines in names.txt; nothing written\n");
  EXPECT_EQ(readFile("CONFS.DAT"), "old");
}

// A name the board has no bytes for is a bad line like a long one.
TEST(MakeConferences, ANameWithoutCodePage437FormIsABadLineToo) {
  if (makeConferencesPath().empty()) GTEST_SKIP() << "orvanel-make-conferences is not built";
  ScratchDir dir;
  // The literal is split after the byte order mark because "E" is a hex digit and would be taken
  // into the \xbf escape.
  writeFile("names.txt",
            "\xef\xbb\xbf"
            "Euro \xe2\x82\xac\nA name far too long\nSysop\n");
  CommandOutput run = runCommand({makeConferencesPath(), "names.txt", "CONFS.DAT"}, dir.path);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.rfind("orvanel-make-conferences: names.txt:1: ", 0), 0U) << run.err;
  EXPECT_NE(run.err.find("U+20AC has no code page 437 form"), std::string::npos) << run.err;
  // The leading "\n" makes the second report start a line of its own.
  EXPECT_NE(run.err.find("\norvanel-make-conferences: names.txt:2: name longer than 14"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("2 bad lines in names.txt; nothing written\n"), std::string::npos);
  EXPECT_FALSE(pathExists("CONFS.DAT"));
}

TEST(MakeConferences, SaysHowManyRecordsItWrote) {
  if (makeConferencesPath().empty()) GTEST_SKIP() << "orvanel-make-conferences is not built";
  ScratchDir dir;
  writeFile("names.txt", "General Chat\n\nFourteen chars\n");
  CommandOutput run = runCommand({makeConferencesPath(), "names.txt", "CONFS.DAT"}, dir.path);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "CONFS.DAT: 3 conference records written\n");
  std::string records = readFile("CONFS.DAT");
  // An assertion, since substr throws if it starts beyond the end. The records start at 0, 213 and
  // 426.
  ASSERT_EQ(records.size(), 3U * 213U);
  EXPECT_EQ(records.substr(0, 14), "General Chat  ");
  // An empty line still takes a record, all zero bytes, so later names keep their positions.
  EXPECT_EQ(records.substr(213, 213), std::string(213, '\0'));
  EXPECT_EQ(records.substr(426, 14), "Fourteen chars");

  writeFile("one.txt", "Sysop");
  run = runCommand({makeConferencesPath(), "one.txt", "ONE.DAT"}, dir.path);
  EXPECT_EQ(run.out, "ONE.DAT: 1 conference record written\n");
}

}  // namespace
}  // namespace orvanel::testing
