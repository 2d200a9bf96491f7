#include "files/system_failure.h"

#include "base/paths.h"
#include "platform/files.h"
#include "platform/interrupts.h"

namespace orvanel {

namespace {

// A missing file means "File not found" only when the directory part exists.
bool parentExists(const std::string& path) {
  std::string parent = directoryOf(path);
  if (parent.empty()) return true;
  platform::FileStatus status;
  return !platform::pathStatus(parent, true, status) &&
         status.type == platform::FileType::kDirectory;
}

}  // namespace

void failSystem(platform::SystemError error, const std::string& path, FailureSite site) {
  failFatal(failureTextFor(error.kind, path), site, path, causeOf(error));
}

void failSystem(platform::ErrorKind kind, const std::string& path, FailureSite site) {
  failFatal(failureTextFor(kind, path), site, path, causeOf(platform::SystemError{kind, 0}));
}

std::string failureTextFor(platform::ErrorKind kind, const std::string& path) {
  using platform::ErrorKind;
  switch (kind) {
    case ErrorKind::kNotFound:
      if (path.empty()) return "Bad file name";
      return parentExists(path) ? "File not found" : "Path not found";
    case ErrorKind::kPathNotFound:
      return "Path not found";
    case ErrorKind::kAccess:
      return std::string(kAccessText);
    case ErrorKind::kBadName:
      return "Bad file name";
    case ErrorKind::kDiskFull:
      return "Disk full";
    case ErrorKind::kOutOfMemory:
      return "Out of memory";
    default:
      return "Device I/O error";
  }
}

std::string causeOf(platform::SystemError error) {
  using platform::ErrorKind;
  if (error.code != 0) return platform::systemMessage(error);
  switch (error.kind) {
    case ErrorKind::kNotFound:
    case ErrorKind::kPathNotFound:
      return "no such file or folder";
    case ErrorKind::kAccess:
      return "not a file that can be used here";
    case ErrorKind::kBadName:
      return "not a name the system takes";
    case ErrorKind::kDiskFull:
      return "no room left";
    case ErrorKind::kOutOfMemory:
      return "out of memory";
    default:
      return "input/output error";
  }
}

bool retryAfterSignal() {
  int signal = platform::pendingInterrupt();
  if (signal != 0) endRun(128 + signal);
  return true;
}

}  // namespace orvanel
