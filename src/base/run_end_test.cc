/*
 * Checks which text an errno value and a path give, and what a caught RunEnd carries. The first
 * test runs a table of cases through failureTextFor; the second lets failSystem and endRun throw
 * and looks at the exception.
 */
#include "base/run_end.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "tests/support/test_support.h"

namespace orvanel {
namespace {

TEST(RunEnd, FailureTexts) {
  testing::ScratchDir dir;
  ::mkdir("sub", 0777);
  struct Case {
    int error;
    std::string path;
    std::string text;
  };
  // ENOENT has two outcomes by whether the directory part exists: sub was made above, so only the
  // file is missing there, while nodir was not.
  const Case cases[] = {
      {ENOENT, "CONFIG.CFG", "File not found"},
      {ENOENT, "sub/CONFIG.CFG", "File not found"},
      {ENOENT, "nodir/CONFIG.CFG", "Path not found"},
      {ENOENT, "", "Bad file name"},
      {ENOTDIR, "file/x", "Path not found"},
      {EACCES, "x", "Path/File access error"},
      {EPERM, "x", "Path/File access error"},
      {EISDIR, "x", "Path/File access error"},
      {EROFS, "x", "Path/File access error"},
      {EBUSY, "x", "Path/File access error"},
      {ETXTBSY, "x", "Path/File access error"},
      {ENAMETOOLONG, "x", "Bad file name"},
      {EINVAL, "x", "Bad file name"},
      {EILSEQ, "x", "Bad file name"},
      {ENOSPC, "x", "Disk full"},
      {EDQUOT, "x", "Disk full"},
      {EFBIG, "x", "Disk full"},
      {ENOMEM, "x", "Out of memory"},
      {EIO, "x", "Device I/O error"},
      {EMFILE, "x", "Device I/O error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(failureTextFor(c.error, c.path), c.text);
  }
}

TEST(RunEnd, WaysOut) {
  try {
    failSystem(ENOSPC, "x", Address{phase::kListing, 0x20} + fileop::kWrite);
    // Reached only when the call returns; without it a missing throw would pass unnoticed.
    ADD_FAILURE();
  } catch (const RunEnd& end) {
    EXPECT_TRUE(end.fatal);
    EXPECT_EQ(end.exitCode, 255);
    EXPECT_EQ(end.failureText, "Disk full");
    EXPECT_EQ(end.address.phase, 0x0005);
    // kWrite is 2, so 0x20 becomes 0x22 and the phase stays as given.
    EXPECT_EQ(end.address.operation, 0x0022);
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
