#include "files/system_failure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace orvanel {
namespace {

TEST(SystemFailure, FailureTexts) {
  using platform::ErrorKind;
  testing::ScratchDir dir;
  std::filesystem::create_directory("sub");
  struct Case {
    ErrorKind kind;
    std::string path;
    std::string text;
  };
  const Case cases[] = {
      {ErrorKind::kNotFound, "CONFIG.CFG", "File not found"},
      {ErrorKind::kNotFound, "sub/CONFIG.CFG", "File not found"},
      {ErrorKind::kNotFound, "nodir/CONFIG.CFG", "Path not found"},
      {ErrorKind::kNotFound, "", "Bad file name"},
      {ErrorKind::kPathNotFound, "file/x", "Path not found"},
      {ErrorKind::kAccess, "x", "Path/File access error"},
      {ErrorKind::kBadName, "x", "Bad file name"},
      {ErrorKind::kDiskFull, "x", "Disk full"},
      {ErrorKind::kOutOfMemory, "x", "Out of memory"},
      {ErrorKind::kIo, "x", "Device I/O error"},
      {ErrorKind::kInterrupted, "x", "Device I/O error"},
      {ErrorKind::kExists, "x", "Device I/O error"},
      {ErrorKind::kLocked, "x", "Device I/O error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_EQ(failureTextFor(c.kind, c.path), c.text);
  }
}

TEST(SystemFailure, WaysOut) {
  try {
    failSystem(platform::ErrorKind::kDiskFull, "x",
               FailureSite{phase::kListing, 0x20} + fileop::kWrite);
    ADD_FAILURE();
  } catch (const RunEnd& end) {
    EXPECT_TRUE(end.fatal);
    EXPECT_EQ(end.exitCode, 255);
    EXPECT_EQ(end.failureText, "Disk full");
    EXPECT_EQ(end.site.phase, 0x0005);
    EXPECT_EQ(end.site.operation, 0x0022);
  }
  try {
    endRun(0);
    ADD_FAILURE();
  } catch (const RunEnd& end) {
    EXPECT_FALSE(end.fatal);
    EXPECT_EQ(end.exitCode, 0);
  }
}

}  // namespace
}  // namespace orvanel
