// The listing's replace when ReplaceFileW fails, with each of its codes
// injected through the platform's seam, the files as the system leaves them
// for that code: a listing stands at the old name, or the new one is kept
// under its own name and the caller told so; never neither.

#define WIN32_LEAN_AND_MEAN
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>

#include "files/open_file.h"
#include "platform/fault_injection.h"
#include "platform/files.h"
#include "tests/support/listing_fixture.h"
#include "tests/support/test_support.h"
#include "tests/windows/windows_board.h"

namespace orvanel::testing {
namespace {

using platform::ErrorKind;
using platform::SystemError;

TEST(WindowsReplace, FailedReplaceLeavesAListing) {
  const struct {
    DWORD code;
    ErrorKind kind;
    bool replaced;  // the new listing in place in the end
  } cases[] = {
      // Refusals of a moment: the replace is tried again.
      {ERROR_SHARING_VIOLATION, ErrorKind::kAccess, true},
      {ERROR_ACCESS_DENIED, ErrorKind::kAccess, true},
      {ERROR_UNABLE_TO_REMOVE_REPLACED, ErrorKind::kAccess, true},
      // Half done: the new listing is moved into place.
      {ERROR_UNABLE_TO_MOVE_REPLACEMENT, ErrorKind::kIo, true},
      {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, ErrorKind::kIo, true},
      // Anything else stands, and the old listing with it.
      {ERROR_GEN_FAILURE, ErrorKind::kIo, false},
  };
  for (const auto& c : cases) {
    for (bool readOnly : {false, true}) {
      SCOPED_TRACE(std::to_string(c.code) + (readOnly ? " read-only" : ""));
      ScratchDir dir;
      writeFile("FORUMS.BBS", "old\r\n");
      writeFile(".orvanel-1-0.new", "new\r\n");
      if (readOnly) ::SetFileAttributesW(L"FORUMS.BBS", FILE_ATTRIBUTE_READONLY);
      // The first counted call is replaceFile itself, the second its
      // ReplaceFileW.
      platform::injectFault(2, SystemError{c.kind, static_cast<int>(c.code)});
      bool kept = true;
      SystemError error = platform::replaceFile(".orvanel-1-0.new", "FORUMS.BBS", kept);
      const char* faulted = platform::faultedCall();
      platform::injectFault(0, {});
      ASSERT_STREQ(faulted, "ReplaceFileW");
      EXPECT_FALSE(kept);
      EXPECT_EQ(static_cast<bool>(error), !c.replaced);
      EXPECT_EQ(readFile("FORUMS.BBS"), c.replaced ? "new\r\n" : "old\r\n");
      std::set<std::string> left = {"FORUMS.BBS"};
      if (!c.replaced) left.insert(".orvanel-1-0.new");
      EXPECT_EQ(entriesOf("."), left);
      DWORD attributes = ::GetFileAttributesW(L"FORUMS.BBS");
      EXPECT_EQ((attributes & FILE_ATTRIBUTE_READONLY) != 0, readOnly);
      ::SetFileAttributesW(L"FORUMS.BBS", FILE_ATTRIBUTE_NORMAL);
    }
  }
}

// Half done (the old listing aside) while a scanner holds the new one past
// the time for retries: the old listing takes its name again, and the
// failure stands.
TEST(WindowsReplace, OldListingBackWhenTheNewOneCannotMove) {
  ScratchDir dir;
  writeFile("FORUMS.BBS", "old\r\n");
  writeFile(".orvanel-1-0.new", "new\r\n");
  Holder scanner({"open", ".orvanel-1-0.new", "none", "3000"});
  ASSERT_TRUE(scanner.started);
  platform::injectFault(2, SystemError{ErrorKind::kIo, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2});
  bool kept = true;
  SystemError error = platform::replaceFile(".orvanel-1-0.new", "FORUMS.BBS", kept);
  platform::injectFault(0, {});
  EXPECT_TRUE(error);
  EXPECT_FALSE(kept);
  EXPECT_EQ(readFile("FORUMS.BBS"), "old\r\n");
  scanner.kill();
  EXPECT_EQ(entriesOf("."), (std::set<std::string>{"FORUMS.BBS", ".orvanel-1-0.new"}));
}

// The old listing's backup, held by a scanner for a moment, is deleted once
// it lets go; one that cannot be deleted is left, and the clean-up of a
// later run removes it once its process has ended, never one of a live run.
TEST(WindowsReplace, BackupDeletedWithRetryOrByALaterCleanUp) {
  const struct {
    DWORD code;
    bool left;
  } cases[] = {{ERROR_SHARING_VIOLATION, false}, {ERROR_GEN_FAILURE, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ScratchDir dir;
    writeFile("FORUMS.BBS", "old\r\n");
    writeFile(".orvanel-1-0.new", "new\r\n");
    // replaceFile, its ReplaceFileW, then the backup's delete.
    platform::injectFault(3, SystemError{ErrorKind::kAccess, static_cast<int>(c.code)});
    bool kept = true;
    SystemError error = platform::replaceFile(".orvanel-1-0.new", "FORUMS.BBS", kept);
    const char* faulted = platform::faultedCall();
    platform::injectFault(0, {});
    ASSERT_STREQ(faulted, "DeleteFileW");
    EXPECT_FALSE(error);
    EXPECT_EQ(readFile("FORUMS.BBS"), "new\r\n");
    std::set<std::string> left = {"FORUMS.BBS"};
    if (c.left) left.insert(".orvanel-1-0.old");
    EXPECT_EQ(entriesOf("."), left);
    // Process 1 never runs (Windows' process ids are multiples of 4).
    const std::string live = ".orvanel-" + std::to_string(::GetCurrentProcessId()) + "-0.old";
    writeFile(live, "held");
    removeStaleTemporariesBeside("FORUMS.BBS");
    EXPECT_EQ(entriesOf("."), (std::set<std::string>{"FORUMS.BBS", live}));
  }
}

}  // namespace
}  // namespace orvanel::testing
