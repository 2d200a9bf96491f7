/*
 * Ends a run by throwing RunEnd, so destructors on the way up still release what they hold. endRun
 * carries a plain exit code; failures carry 255 with a text and an address, and failSystem first
 * turns an errno value into that text.
 */
#include "common/run_end.h"

#include <sys/stat.h>

#include <cerrno>

#include "common/file_names.h"

namespace orvanel {

namespace {

// ENOENT means "File not found" only when the directory part exists.
bool parentExists(const std::string& path) {
  std::string parent = directoryOf(path);
  // A bare name lies in the current directory, which is taken to exist.
  if (parent.empty()) return true;
  struct stat info {};
  return ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void endRun(int exitCode) {
  throw RunEnd{exitCode, false, {}, {}};
}

void failFatal(std::string_view failureText, Address address) {
  throw RunEnd{255, true, std::string(failureText), address};
}

void failSystem(int error, const std::string& path, Address address) {
  failFatal(failureTextFor(error, path), address);
}

std::string failureTextFor(int error, const std::string& path) {
  switch (error) {
    case ENOENT:
      // openRecordFile passes ENOENT for an empty path, which is told apart here from a missing
      // file.
      if (path.empty()) return "Bad file name";
      return parentExists(path) ? "File not found" : "Path not found";
    case ENOTDIR:
      return "Path not found";
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
      return std::string(kAccessText);
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return "Bad file name";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Disk full";
    case ENOMEM:
      return "Out of memory";
    default:
      return "Device I/O error";
  }
}

}  // namespace orvanel
