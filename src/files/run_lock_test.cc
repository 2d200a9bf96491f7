#include "files/run_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "tests/support/listing_fixture.h"

namespace orvanel::testing {
namespace {

LockOutcome attempt(RunLock& lock) {
  return lockCurrentDirectory(lock).outcome;
}

TEST(RunLock, OneHolderAtATimeAndNothingLeftBehind) {
  ScratchDir dir;
  RunLock first;
  ASSERT_EQ(attempt(first), LockOutcome::kTaken);
  // A second holder, even one in the same process, finds it held.
  RunLock second;
  EXPECT_EQ(attempt(second), LockOutcome::kHeld);
  EXPECT_FALSE(platform::isOpen(second.file));

  // Another directory has a lock of its own.
  std::filesystem::create_directory("other");
  std::filesystem::current_path("other");
  RunLock elsewhere;
  EXPECT_EQ(attempt(elsewhere), LockOutcome::kTaken);
  std::filesystem::current_path("..");

  // Moved, the lock is still held; given up, it can be taken again.
  RunLock moved = std::move(first);
  EXPECT_EQ(attempt(second), LockOutcome::kHeld);
  releaseRunLock(moved);
  EXPECT_EQ(attempt(second), LockOutcome::kTaken);
  { RunLock scoped = std::move(second); }
  EXPECT_EQ(attempt(first), LockOutcome::kTaken);
  releaseRunLock(first);
  EXPECT_EQ(entriesOf("."), (std::set<std::string>{"other"}));
}

}  // namespace
}  // namespace orvanel::testing
