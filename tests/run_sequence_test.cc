#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

TEST(RunSequence, MissingConfigurationFileIsFatal) {
  ScratchDir dir;
  CapturedRun run = runCaptured("nothere.cfg");
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.output, "\nFile not found in module MIRVALEK at address 0000:0010\n");
}

}  // namespace
}  // namespace orvanel::testing
