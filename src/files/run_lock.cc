#include "files/run_lock.h"

namespace orvanel {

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
