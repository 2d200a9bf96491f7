#include "base/run_end.h"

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

void endRun(int exitCode) {
  throw RunEnd{exitCode, false, {}, {}};
}

void failFatal(std::string_view failureText, Address address) {
  throw RunEnd{255, true, std::string(failureText), address};
}

void failSystem(platform::SystemError error, const std::string& path, Address address) {
  failFatal(failureTextFor(error.kind, path), address);
}

void failSystem(platform::ErrorKind kind, const std::string& path, Address address) {
  failFatal(failureTextFor(kind, path), address);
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

bool retryAfterSignal() {
  int signal = platform::pendingInterrupt();
  if (signal != 0) endRun(128 + signal);
  return true;
}

}  // namespace orvanel
