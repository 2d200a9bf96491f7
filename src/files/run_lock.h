#pragma once

#include "files/owned_file.h"
#include "platform/files.h"

namespace orvanel {

// The lock that lets one run at a time work in a directory: it is taken on
// the current directory itself, needs no file of its own, and the system
// drops it when the process ends in any way, so no stale lock outlives a
// run. Released when the record goes away.
struct RunLock {
  OwnedFile file;
};

enum class LockOutcome {
  kTaken,   // the lock is this run's now
  kHeld,    // another run holds it
  kFailed,  // the directory could not be locked; error tells why
};

struct LockAttempt {
  LockOutcome outcome = LockOutcome::kFailed;
  platform::SystemError error;  // for kFailed
};

// Takes the lock of the current directory into lock without waiting for it.
LockAttempt lockCurrentDirectory(RunLock& lock);

// Gives the lock up; nothing is left behind.
void releaseRunLock(RunLock& lock);

}  // namespace orvanel
