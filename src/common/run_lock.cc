#include "common/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace orvanel {

RunLock::RunLock(RunLock&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}

RunLock& RunLock::operator=(RunLock&& other) noexcept {
  if (this != &other) {
    releaseRunLock(*this);
    descriptor = std::exchange(other.descriptor, -1);
  }
  return *this;
}

RunLock::~RunLock() {
  releaseRunLock(*this);
}

LockAttempt lockCurrentDirectory(RunLock& lock) {
  releaseRunLock(lock);
  // A lock on the open directory belongs to this open description alone: a
  // second one, even in this process, finds it held. Not inherited by a
  // program started from here.
  int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {LockOutcome::kFailed, errno};
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return {LockOutcome::kHeld, 0};
    return {LockOutcome::kFailed, error};
  }
  lock.descriptor = fd;
  return {LockOutcome::kTaken, 0};
}

void releaseRunLock(RunLock& lock) {
  // Closing the directory drops the lock; a failed close changes nothing
  // that the next run could see.
  if (lock.descriptor >= 0) ::close(std::exchange(lock.descriptor, -1));
}

}  // namespace orvanel
