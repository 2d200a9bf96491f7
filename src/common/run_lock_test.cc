#include "common/run_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <utility>

#include "tests/listing_fixture.h"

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
  EXPECT_LT(second.descriptor, 0);

  // Another directory has a lock of its own.
  ASSERT_EQ(::mkdir("other", 0777), 0);
  ASSERT_EQ(::chdir("other"), 0);
  RunLock elsewhere;
  EXPECT_EQ(attempt(elsewhere), LockOutcome::kTaken);
  ASSERT_EQ(::chdir(".."), 0);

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
