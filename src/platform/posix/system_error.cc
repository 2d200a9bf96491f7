/*
 * Sorts errno values into the few kinds that callers branch on and keeps the raw number beside the
 * kind, so that systemMessage can still ask strerror for the exact cause.
 */
#include <cerrno>
#include <cstring>

#include "platform/posix/errno_error.h"

namespace orvanel::platform {

namespace {

ErrorKind kindOf(int code) {
  switch (code) {
    case 0:
      return ErrorKind::kNone;
    case ENOENT:
      return ErrorKind::kNotFound;
    case ENOTDIR:
      return ErrorKind::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
      return ErrorKind::kAccess;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return ErrorKind::kBadName;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ErrorKind::kDiskFull;
    case ENOMEM:
      return ErrorKind::kOutOfMemory;
    case EINTR:
      return ErrorKind::kInterrupted;
    case EEXIST:
      return ErrorKind::kExists;
    // On Linux EAGAIN has this same value, so a case of its own beside this one would not compile.
    case EWOULDBLOCK:
      return ErrorKind::kLocked;
    default:
      return ErrorKind::kIo;
  }
}

}  // namespace

SystemError errorFromErrno(int code) {
  return SystemError{kindOf(code), code};
}

std::string systemMessage(const SystemError& error) {
  return std::strerror(error.code);
}

}  // namespace orvanel::platform
