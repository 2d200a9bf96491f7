/*
 * Checks isSameFile on pairs of statuses filled in by hand, so that 128-bit identities and unknown
 * ones are covered whatever file system the test runs on.
 */
#include "files/file_identity.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

// Leaving out identityHigh gives a 64-bit identity, its high half 0.
platform::FileStatus statusOf(std::uint64_t device, std::uint64_t identity,
                              std::uint64_t identityHigh = 0) {
  platform::FileStatus status;
  status.device = device;
  status.identity = identity;
  status.identityHigh = identityHigh;
  return status;
}

TEST(FileIdentity, OneFileIsTheSameDeviceAndIdentity) {
  struct Case {
    const char* what;
    platform::FileStatus a;
    platform::FileStatus b;
    bool same;
  };
  // Shares device and identity with the first status but not size or type, so its case fails if
  // the comparison ever takes those in.
  platform::FileStatus bigger = statusOf(7, 1234);
  bigger.size = 99;
  bigger.type = platform::FileType::kLink;
  const Case cases[] = {
      {"one file", statusOf(7, 1234), statusOf(7, 1234), true},
      {"one file, other size and kind", statusOf(7, 1234), bigger, true},
      {"another file on the device", statusOf(7, 1234), statusOf(7, 1235), false},
      {"the same number on another device", statusOf(7, 1234), statusOf(8, 1234), false},
      {"identities the system did not tell", statusOf(0, 0), statusOf(0, 0), false},
      {"on device 0", statusOf(0, 42), statusOf(0, 42), true},
      // 128-bit ids: files whose low halves agree are still two.
      {"one 128-bit id", statusOf(7, 1234, 9), statusOf(7, 1234, 9), true},
      {"128-bit ids apart in the high half", statusOf(7, 1234, 9), statusOf(7, 1234, 10), false},
      {"a 128-bit id against a 64-bit one", statusOf(7, 1234, 9), statusOf(7, 1234), false},
      {"a 128-bit id with a low half of 0", statusOf(7, 0, 9), statusOf(7, 0, 9), true},
  };
  for (const Case& c : cases) {
    // Compared both ways round: isSameFile tests only its first argument for an identity of 0, and
    // the equality of the halves has to carry that over to the second.
    EXPECT_EQ(isSameFile(c.a, c.b), c.same) << c.what;
    EXPECT_EQ(isSameFile(c.b, c.a), c.same) << c.what;
  }
}

}  // namespace
}  // namespace orvanel
