#pragma once

#include <string>

namespace orvanel::platform {

// What went wrong in a call of the operating system, as one of the kinds the
// program tells apart. Each system's implementation turns its own codes
// (errno, GetLastError) into these at the boundary.
enum class ErrorKind {
  kNone,
  kNotFound,      // the file itself is missing (its directory may be too)
  kPathNotFound,  // a directory of the path is missing or is no directory
  kAccess,        // denied, read-only, busy, held by another program, a directory
  kBadName,       // a name the system cannot take
  kDiskFull,      // no room, or past a size limit
  kOutOfMemory,
  kIo,  // any other failure
  // Kinds the callers act on rather than report:
  kInterrupted,  // a signal or console event cut a blocking call short
  kExists,       // creating a new file whose name is taken
  kLocked,       // the lock is held by another process
};

// A kind and the system's own code behind it (errno, or GetLastError()),
// kept for messages in the system's words. Empty when all went well.
struct SystemError {
  ErrorKind kind = ErrorKind::kNone;
  int code = 0;

  explicit operator bool() const { return kind != ErrorKind::kNone; }
};

// The system's own message for the error ("No such file or directory").
std::string systemMessage(const SystemError& error);

}  // namespace orvanel::platform
