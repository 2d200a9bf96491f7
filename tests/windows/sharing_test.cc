// What another program on the board's machine may hold while orvanel runs:
// the conference file the board goes on writing, the old display file a
// caller is being shown, and the run lock of a run that was ended outright.

#define WIN32_LEAN_AND_MEAN
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/windows/wide_names.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/test_support.h"
#include "tests/windows/windows_board.h"

namespace orvanel::testing {
namespace {

// Runs the example board in dir and expects the fatal access report with an
// site in phase.
void expectAccessError(const ScratchDir& dir, const std::string& phase) {
  ProgramResult result = runProgram({"example.cfg"}, dir.path);
  EXPECT_EQ(result.exitCode, 255);
  EXPECT_NE(
      result.output.find("Path/File access error in module MIRVALEK at address " + phase + ":"),
      std::string::npos)
      << result.output;
}

// The board goes on writing its conference file, sharing it for reading,
// and perhaps for deleting, while orvanel reads it.
TEST(WindowsSharing, ConferenceFileHeldOpenForWriting) {
  for (const char* share : {"rw", "rwd"}) {
    SCOPED_TRACE(share);
    ScratchDir dir;
    copyExampleBoard();
    Holder board({"open", "CONFS.DAT", share});
    ASSERT_TRUE(board.started);
    ProgramResult result = runProgram({"example.cfg"}, dir.path);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(readFile("FORUMS.BBS"), golden());
  }
}

// A caller's session holds the old listing open. Without delete sharing it
// cannot be replaced: the run ends with the report, the old listing stays
// as it was and the new one is removed; the next run replaces it. With
// delete sharing it is replaced under the reader.
TEST(WindowsSharing, OldDisplayFileHeldOpen) {
  ScratchDir dir;
  copyExampleBoard();
  const std::string yesterday = "yesterday's listing\r\n";
  writeFile("FORUMS.BBS", yesterday);
  const std::set<std::string> before = entriesBesideWorkFiles();
  {
    Holder caller({"open", "FORUMS.BBS", "rw"});
    ASSERT_TRUE(caller.started);
    expectAccessError(dir, "0006");
    EXPECT_EQ(readFile("FORUMS.BBS"), yesterday);
    EXPECT_EQ(entriesBesideWorkFiles(), before);
  }
  ProgramResult next = runProgram({"example.cfg"}, dir.path);
  EXPECT_EQ(next.exitCode, 0) << next.output;
  EXPECT_EQ(readFile("FORUMS.BBS"), golden());

  writeFile("FORUMS.BBS", yesterday);
  Holder sharing({"open", "FORUMS.BBS", "rwd"});
  ASSERT_TRUE(sharing.started);
  ProgramResult replaced = runProgram({"example.cfg"}, dir.path);
  EXPECT_EQ(replaced.exitCode, 0) << replaced.output;
  EXPECT_EQ(readFile("FORUMS.BBS"), golden());
  // The old listing, deleted under the caller, keeps a name until the caller
  // closes it (Wine, and Windows before POSIX deletes); then nothing is left.
  sharing.kill();
  EXPECT_EQ(entriesOf("."), (std::set<std::string>{"CONFS.DAT", "FORUMS.BBS", "example.cfg"}));
}

// The new listing takes the old file's attributes.
TEST(WindowsSharing, ReplacedDisplayFileKeepsItsAttributes) {
  ScratchDir dir;
  copyExampleBoard();
  writeFile("FORUMS.BBS", "old\r\n");
  ASSERT_TRUE(::SetFileAttributesW(L"FORUMS.BBS", FILE_ATTRIBUTE_HIDDEN));
  ProgramResult result = runProgram({"example.cfg"}, dir.path);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(readFile("FORUMS.BBS"), golden());
  DWORD attributes = ::GetFileAttributesW(L"FORUMS.BBS");
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// One run at a time in a directory: a second one ends at once and touches
// nothing; a holder ended outright leaves no lock and no file behind.
TEST(WindowsSharing, RunLockHeldByAnotherProgram) {
  ScratchDir dir;
  copyExampleBoard();
  writeFile("TEMP", "stale");
  Holder other({"lock", dir.path});
  ASSERT_TRUE(other.started);
  expectAccessError(dir, "0000");
  EXPECT_EQ(readFile("TEMP"), "stale");
  EXPECT_FALSE(pathExists("FORUMS.BBS"));

  other.kill();
  ProgramResult next = runProgram({"example.cfg"}, dir.path);
  EXPECT_EQ(next.exitCode, 0) << next.output;
  EXPECT_EQ(readFile("FORUMS.BBS"), golden());
  EXPECT_EQ(entriesOf("."), (std::set<std::string>{"CONFS.DAT", "FORUMS.BBS", "example.cfg"}));
}

// Name bytes are code page 437 whatever the machine's code page: byte 0x81
// is u with diaeresis, in the name the system keeps.
TEST(WindowsSharing, NamesAreReadAsCodePage437) {
  ScratchDir dir;
  copyExampleBoard();
  std::string config = readFile("example.cfg");
  std::size_t at = config.find("OUTPUT=FORUMS.BBS");
  ASSERT_NE(at, std::string::npos);
  config.replace(at, 17, "OUTPUT=F\x81R.BBS");
  writeFile("example.cfg", config);
  ProgramResult result = runProgram({"example.cfg"}, dir.path);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::filesystem::path shown(L"F\u00FCR.BBS");
  EXPECT_TRUE(std::filesystem::exists(shown));
}

// A scanner, an indexer or a backup program holds a file for a moment: the
// run waits it out, for the conference file it reads and for the old
// listing it replaces.
TEST(WindowsSharing, MomentaryHoldIsWaitedOut) {
  for (const char* held : {"CONFS.DAT", "FORUMS.BBS"}) {
    SCOPED_TRACE(held);
    ScratchDir dir;
    copyExampleBoard();
    writeFile("FORUMS.BBS", "yesterday's listing\r\n");
    Holder scanner({"open", held, "none", "600"});
    ASSERT_TRUE(scanner.started);
    ProgramResult result = runProgram({"example.cfg"}, dir.path);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(readFile("FORUMS.BBS"), golden());
    EXPECT_EQ(entriesOf("."), (std::set<std::string>{"CONFS.DAT", "FORUMS.BBS", "example.cfg"}));
  }
}

// A read-only old listing is replaced as on POSIX, and the new one is
// read-only in turn; a replace that fails leaves the old one read-only.
TEST(WindowsSharing, ReadOnlyOldListing) {
  ScratchDir dir;
  copyExampleBoard();
  writeFile("FORUMS.BBS", "old\r\n");
  ASSERT_TRUE(::SetFileAttributesW(L"FORUMS.BBS", FILE_ATTRIBUTE_READONLY));
  ProgramResult result = runProgram({"example.cfg"}, dir.path);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(readFile("FORUMS.BBS"), golden());
  EXPECT_NE(::GetFileAttributesW(L"FORUMS.BBS") & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(entriesOf("."), (std::set<std::string>{"CONFS.DAT", "FORUMS.BBS", "example.cfg"}));

  const std::set<std::string> before = entriesBesideWorkFiles();
  Holder caller({"open", "FORUMS.BBS", "rw"});
  ASSERT_TRUE(caller.started);
  expectAccessError(dir, "0006");
  EXPECT_EQ(readFile("FORUMS.BBS"), golden());
  EXPECT_NE(::GetFileAttributesW(L"FORUMS.BBS") & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(entriesBesideWorkFiles(), before);
  caller.kill();
  ::SetFileAttributesW(L"FORUMS.BBS", FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace orvanel::testing
