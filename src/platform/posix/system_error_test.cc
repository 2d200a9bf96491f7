/*
 * Runs errno values through errorFromErrno and then failureTextFor, checking that the code
 * survives and the right text comes out, and checks by kind the values that have no text here.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "files/system_failure.h"
#include "platform/posix/errno_error.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

// Each errno reaches the operator as the text of its kind.
TEST(PosixErrors, FailureTexts) {
  // The ENOENT rows depend on this directory: errorFromErrno sees only the number, so
  // failureTextFor must use the path to tell a missing file in sub from the missing directory
  // nodir.
  testing::ScratchDir dir;
  ::mkdir("sub", 0777);
  struct Case {
    int error;
    std::string path;
    std::string text;
  };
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
      {ELOOP, "x", "Device I/O error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    platform::SystemError error = platform::errorFromErrno(c.error);
    // Several errnos share one text, as EMFILE and ELOOP do, so only the code still tells them
    // apart.
    EXPECT_EQ(error.code, c.error);
    EXPECT_EQ(failureTextFor(error.kind, c.path), c.text);
  }
  // Zero must convert to false, since callers test the returned error itself to learn whether a
  // call failed.
  EXPECT_FALSE(platform::errorFromErrno(0));
  EXPECT_EQ(platform::errorFromErrno(EINTR).kind, platform::ErrorKind::kInterrupted);
  EXPECT_EQ(platform::errorFromErrno(EEXIST).kind, platform::ErrorKind::kExists);
  EXPECT_EQ(platform::systemMessage(platform::errorFromErrno(ENOENT)), "No such file or directory");
}

}  // namespace
}  // namespace orvanel
