/*
 * Drives the making, reopening and remaking of work files inside a scratch directory. What
 * createWorkFile records in a WorkFilesMade is handed on to reopenWorkFile, so the create comes
 * first and both calls share one object. A refusal ends in a RunEnd, which endOf turns into text
 * to compare with kRefused.
 */
#include "files/work_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using namespace testing;

// What the run ended with, or "" when it went on.
template <typename Step>
std::string endOf(Step step) {
  try {
    step();
  } catch (const RunEnd& end) {
    // A blank, two groups of four hex digits, a colon and the final NUL take 11 bytes; kAt gives "
    // 0004:0040".
    char site[16];
    std::snprintf(site, sizeof site, " %04X:%04X", end.site.phase, end.site.operation);
    return end.failureText + site;
  }
  return "";
}

bool linkTo(const std::string& target, const std::string& name) {
  std::error_code error;
  std::filesystem::create_symlink(target, name, error);
  return !error;
}

constexpr FailureSite kAt{phase::kSorting, 0x40};
const std::string kRefused = "Path/File access error 0004:0040";

TEST(WorkFiles, MadeNewAndReadBackAsMade) {
  ScratchDir dir;
  WorkFileNames names;
  WorkFilesMade made;
  OpenedWorkFile created = createWorkFile(names, made, WorkFile::kTempx, kAt);
  EXPECT_EQ(created.path, "TEMPX");
  EXPECT_FALSE(platform::writeFile(created.file, "ab", 2));
  EXPECT_FALSE(platform::closeFile(created.file));
  OpenedWorkFile reopened = reopenWorkFile(names, made, WorkFile::kTempx, kAt);
  char bytes[4];
  std::size_t got = 0;
  // Four bytes are asked for where two were written, so got must come back as 2 for the comparison
  // to hold.
  EXPECT_FALSE(platform::readFile(reopened.file, bytes, sizeof bytes, got));
  EXPECT_EQ(std::string(bytes, got), "ab");
  platform::closeFile(reopened.file);
  // Made anew: the old one goes first.
  OpenedWorkFile again = recreateWorkFile(names, made, WorkFile::kTempx, kAt);
  platform::closeFile(again.file);
  EXPECT_EQ(readFile("TEMPX"), "");
  reopened = reopenWorkFile(names, made, WorkFile::kTempx, kAt);
  platform::closeFile(reopened.file);
}

// A file or a link planted under a work file's name after the clean-up is
// never written, nor read as the work file.
TEST(WorkFiles, NothingPlantedUnderTheNameIsWrittenOrRead) {
  ScratchDir dir;
  std::filesystem::create_directory("elsewhere");
  writeFile("elsewhere/victim", "keep me");
  WorkFileNames names;
  {
    WorkFilesMade made;
    writeFile("THOLD", "planted");
    EXPECT_EQ(endOf([&] { createWorkFile(names, made, WorkFile::kThold, kAt); }), kRefused);
    EXPECT_EQ(readFile("THOLD"), "planted");
    // A refused create must leave the flag unset, or the planted file would count as made by the
    // run.
    EXPECT_FALSE(made.made[static_cast<std::size_t>(WorkFile::kThold)]);
  }
  // Making a link can fail, for instance for want of the right to; the link checks are then passed
  // over and the others still run.
  const bool links = linkTo("elsewhere/victim", "TEMP");
  if (links) {
    WorkFilesMade made;
    EXPECT_EQ(endOf([&] { createWorkFile(names, made, WorkFile::kTemp, kAt); }), kRefused);
  }
  {
    // Made, then put aside for another file of the same name.
    WorkFilesMade made;
    OpenedWorkFile created = createWorkFile(names, made, WorkFile::kConfSeq, kAt);
    platform::closeFile(created.file);
    // The made file lives on under another path, so CONFSEQ then names a different file.
    std::filesystem::rename("CONFSEQ", "elsewhere/CONFSEQ");
    writeFile("CONFSEQ", "other");
    EXPECT_EQ(endOf([&] { reopenWorkFile(names, made, WorkFile::kConfSeq, kAt); }), kRefused);
    if (links) {
      std::filesystem::remove("CONFSEQ");
      // This link leads to the very file that was made, and the reopen must still refuse it.
      ASSERT_TRUE(linkTo("elsewhere/CONFSEQ", "CONFSEQ"));
      EXPECT_EQ(endOf([&] { reopenWorkFile(names, made, WorkFile::kConfSeq, kAt); }), kRefused);
    }
  }
  EXPECT_EQ(readFile("elsewhere/victim"), "keep me");
}

}  // namespace
}  // namespace orvanel
