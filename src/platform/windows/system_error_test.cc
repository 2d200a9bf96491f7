/*
 * Runs a table of Windows error codes through errorFromWindows and then failureTextFor, comparing
 * the final text with the one expected. The path goes in beside the error's kind because a missing
 * file and a missing folder read differently. A few codes are checked after the table by kind,
 * truth value or message alone.
 */
#define WIN32_LEAN_AND_MEAN
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "files/system_failure.h"
#include "platform/windows/windows_error.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

// Each Windows error reaches the operator as the text of its kind.
TEST(WindowsErrors, FailureTexts) {
  testing::ScratchDir dir;
  // With sub made and nodir not, ERROR_FILE_NOT_FOUND gives "File not found" for sub/CONFIG.CFG
  // but "Path not found" for nodir/CONFIG.CFG.
  std::filesystem::create_directory("sub");
  struct Case {
    unsigned long error;
    std::string path;
    std::string text;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, "CONFIG.CFG", "File not found"},
      {ERROR_FILE_NOT_FOUND, "sub/CONFIG.CFG", "File not found"},
      {ERROR_FILE_NOT_FOUND, "nodir/CONFIG.CFG", "Path not found"},
      {ERROR_PATH_NOT_FOUND, "nodir/CONFIG.CFG", "Path not found"},
      {ERROR_ACCESS_DENIED, "x", "Path/File access error"},
      {ERROR_SHARING_VIOLATION, "x", "Path/File access error"},
      {ERROR_LOCK_VIOLATION, "x", "Path/File access error"},
      {ERROR_WRITE_PROTECT, "x", "Path/File access error"},
      {ERROR_UNABLE_TO_REMOVE_REPLACED, "x", "Path/File access error"},
      {ERROR_INVALID_NAME, "x", "Bad file name"},
      {ERROR_FILENAME_EXCED_RANGE, "x", "Bad file name"},
      {ERROR_BAD_PATHNAME, "x", "Bad file name"},
      {ERROR_DISK_FULL, "x", "Disk full"},
      {ERROR_HANDLE_DISK_FULL, "x", "Disk full"},
      {ERROR_NOT_ENOUGH_MEMORY, "x", "Out of memory"},
      {ERROR_OUTOFMEMORY, "x", "Out of memory"},
      {ERROR_GEN_FAILURE, "x", "Device I/O error"},
      {ERROR_CRC, "x", "Device I/O error"},
      {ERROR_TOO_MANY_OPEN_FILES, "x", "Device I/O error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    platform::SystemError error = platform::errorFromWindows(c.error);
    // The raw code must survive the conversion: replaceFile picks its recovery by comparing it
    // with Windows codes.
    EXPECT_EQ(error.code, static_cast<int>(c.error));
    EXPECT_EQ(failureTextFor(error.kind, c.path), c.text);
  }
  // Success must convert to a false SystemError, since callers test the result itself for failure.
  EXPECT_FALSE(platform::errorFromWindows(ERROR_SUCCESS));
  EXPECT_EQ(platform::errorFromWindows(ERROR_FILE_EXISTS).kind, platform::ErrorKind::kExists);
  EXPECT_EQ(platform::errorFromWindows(ERROR_ALREADY_EXISTS).kind, platform::ErrorKind::kExists);
  EXPECT_FALSE(platform::systemMessage(platform::errorFromWindows(ERROR_FILE_NOT_FOUND)).empty());
}

}  // namespace
}  // namespace orvanel
