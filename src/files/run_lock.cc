#include "files/run_lock.h"

#include <utility>

namespace orvanel {

RunLock::RunLock(RunLock&& other) noexcept : file(std::exchange(other.file, platform::File{})) {}

RunLock& RunLock::operator=(RunLock&& other) noexcept {
  if (this != &other) {
    releaseRunLock(*this);
    file = std::exchange(other.file, platform::File{});
  }
  return *this;
}

RunLock::~RunLock() {
  releaseRunLock(*this);
}

LockAttempt lockCurrentDirectory(RunLock& lock) {
  releaseRunLock(lock);
  // The lock belongs to this one open directory: a second one, even in this
  // process, finds it held. Not inherited by a program started from here.
  platform::SystemError error = platform::lockDirectory("", lock.file);
  if (error.kind == platform::ErrorKind::kLocked) return {LockOutcome::kHeld, {}};
  if (error) return {LockOutcome::kFailed, error};
  return {LockOutcome::kTaken, {}};
}

void releaseRunLock(RunLock& lock) {
  // Closing the directory drops the lock; a failed close changes nothing
  // that the next run could see.
  platform::closeFile(lock.file);
}

}  // namespace orvanel
