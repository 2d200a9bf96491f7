/*
 * Turns Windows error codes into SystemError, a kind to act on together with the code itself, and
 * turns such an error back into readable text. The kind comes from a fixed switch, while the text
 * is asked of the system by the code, so errors that share a kind can still be told apart.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "platform/windows/wide_names.h"
#include "platform/windows/windows_error.h"

namespace orvanel::platform {

namespace {

ErrorKind kindOf(unsigned long code) {
  switch (code) {
    case ERROR_SUCCESS:
      return ErrorKind::kNone;
    case ERROR_FILE_NOT_FOUND:
      return ErrorKind::kNotFound;
    case ERROR_PATH_NOT_FOUND:
      return ErrorKind::kPathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    // ReplaceFileW's word for an old file that another program holds open.
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
      return ErrorKind::kAccess;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_PATHNAME:
      return ErrorKind::kBadName;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ErrorKind::kDiskFull;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ErrorKind::kOutOfMemory;
    case ERROR_OPERATION_ABORTED:
      return ErrorKind::kInterrupted;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return ErrorKind::kExists;
    // A code not listed above, such as ERROR_CRC, counts as an I/O failure, so an unforeseen error
    // never passes for success.
    default:
      return ErrorKind::kIo;
  }
}

}  // namespace

SystemError errorFromWindows(unsigned long code) {
  return SystemError{kindOf(code), static_cast<int>(code)};
}

SystemError lastWindowsError() {
  // Call this straight after the call that failed, as a later system call may overwrite the
  // thread's last error.
  return errorFromWindows(::GetLastError());
}

std::string systemMessage(const SystemError& error) {
  wchar_t* text = nullptr;
  DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error.code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message;
  if (length > 0 && text != nullptr) message = cp437FromWide(text, length);
  // The system allocated this buffer itself (FORMAT_MESSAGE_ALLOCATE_BUFFER), so it is freed here
  // once its text has been copied.
  if (text != nullptr) ::LocalFree(text);
  // "Access is denied.\r\n" becomes "Access is denied", fit to stand inside a longer line.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  if (message.empty()) message = "Windows error " + std::to_string(error.code);
  return message;
}

}  // namespace orvanel::platform
