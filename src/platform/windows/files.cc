#define WIN32_LEAN_AND_MEAN
#include "platform/files.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/fault_injection.h"
#include "platform/windows/console_writer.h"
#include "platform/windows/file_handle.h"
#include "platform/windows/sharing_retry.h"
#include "platform/windows/system_names.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_error.h"

namespace orvanel::platform {

namespace {

constexpr std::uint64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;

// No single call of the system moves more than this.
constexpr std::size_t kLargestTransfer = 1u << 30;

// Other programs (the board's) may go on reading, writing, renaming or
// deleting a file orvanel holds, as on POSIX.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Beside the run's work files; opened by nobody else, gone when released.
constexpr char kLockName[] = "ORVANEL.LCK";

File fileOf(HANDLE handle) {
  return File{reinterpret_cast<std::intptr_t>(handle)};
}

std::string directoryPrefix(const std::string& directory) {
  std::string prefix = directory;
  if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\') prefix.push_back('\\');
  return prefix;
}

SystemError statusOfHandle(HANDLE handle, FileStatus& status) {
  status = FileStatus{};
  if (::GetFileType(handle) != FILE_TYPE_DISK) return {};  // a device, a pipe, the console
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return lastWindowsError();
  status.type = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileType::kDirectory
                                                                        : FileType::kRegular;
  status.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                                          info.nFileSizeLow);
  status.device = info.dwVolumeSerialNumber;
  status.identity = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  // Where the volume gives 128-bit ids (ReFS), the 64-bit index above is no
  // longer unique: the whole id tells files apart. On NTFS it is the index.
  FILE_ID_INFO id{};
  if (::GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    static_assert(sizeof id.FileId.Identifier == sizeof low + sizeof high);
    std::memcpy(&low, id.FileId.Identifier, sizeof low);
    std::memcpy(&high, id.FileId.Identifier + sizeof low, sizeof high);
    if (low != 0 || high != 0) {
      status.identity = low;
      status.identityHigh = high;
    }
  }
  // 100-nanosecond steps since 1601-01-01 UTC.
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
      info.ftLastWriteTime.dwLowDateTime;
  status.modified = static_cast<std::int64_t>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
  return {};
}

// Where the file's current position stands, to be put back after a read or
// write at an offset (which moves it on a handle of this kind).
struct SavedPosition {
  HANDLE handle;
  LARGE_INTEGER at{};
  bool saved = false;
  explicit SavedPosition(HANDLE h) : handle(h) {
    LARGE_INTEGER zero{};
    saved = ::SetFilePointerEx(handle, zero, &at, FILE_CURRENT) != 0;
  }
  ~SavedPosition() {
    if (saved) ::SetFilePointerEx(handle, at, nullptr, FILE_BEGIN);
  }
  SavedPosition(const SavedPosition&) = delete;
  SavedPosition& operator=(const SavedPosition&) = delete;
};

OVERLAPPED overlappedAt(std::int64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  return at;
}

// The error for a name that could not be opened. Windows says "path not
// found" both for a directory missing on the way and for a file standing
// where a directory should; POSIX, like the callers, tells the two apart:
// the first is the file missing, the second a bad path.
SystemError openError(const std::wstring& path) {
  DWORD code = ::GetLastError();
  if (code != ERROR_PATH_NOT_FOUND) return errorFromWindows(code);
  // The nearest ancestor that exists; with none on the name, the current
  // directory or the root, which do.
  std::wstring ancestor = path;
  for (;;) {
    std::size_t slash = ancestor.find_last_of(L"/\\");
    if (slash == std::wstring::npos || slash == 0) break;
    ancestor.resize(slash);
    DWORD attributes = ::GetFileAttributesW(ancestor.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) continue;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return errorFromWindows(code);
    break;
  }
  return SystemError{ErrorKind::kNotFound, static_cast<int>(code)};
}

// Leaves the last error as it was, for the caller's report.
bool isDirectory(const std::wstring& path) {
  DWORD code = ::GetLastError();
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  ::SetLastError(code);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool endOfInput(DWORD code) {
  return code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE;
}

}  // namespace

SystemError openFile(const std::string& path, OpenMode mode, File& file) {
  file = File{};
  if (SystemError fault = takeInjectedFault("openFile")) return fault;
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
  bool truncate = false;
  switch (mode) {
    case OpenMode::kRead:
      break;
    case OpenMode::kReadRegular:
      break;
    case OpenMode::kReadWrite:
      access = GENERIC_READ | GENERIC_WRITE;
      disposition = OPEN_ALWAYS;
      break;
    case OpenMode::kWriteTruncate:
      // Opened and then emptied, rather than made anew, so that a file keeps
      // its attributes as a POSIX file keeps its modes.
      access = GENERIC_WRITE;
      disposition = OPEN_ALWAYS;
      truncate = true;
      break;
    case OpenMode::kWriteExisting:
      access = GENERIC_WRITE;
      truncate = true;
      break;
    case OpenMode::kWriteInPlace:
      access = GENERIC_WRITE;
      break;
    case OpenMode::kCreateNew:
      access = GENERIC_WRITE;
      disposition = CREATE_NEW;
      flags |= FILE_FLAG_OPEN_REPARSE_POINT;
      break;
    case OpenMode::kReadNoFollow:
      // A link opens as itself, which is not the file the caller looks for.
      flags |= FILE_FLAG_OPEN_REPARSE_POINT;
      break;
  }
  std::wstring wide;
  if (SystemError error = systemName(path, wide)) return error;
  const ULONGLONG start = ::GetTickCount64();
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (;;) {
    handle = ::CreateFileW(wide.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
    // A file to read (the conference file above all) may be held for a
    // moment by a scanner.
    if (handle != INVALID_HANDLE_VALUE || access != GENERIC_READ) break;
    DWORD code = ::GetLastError();
    if (!isMomentaryRefusal(code) || isDirectory(wide) || !waitBeforeRetry(start)) break;
  }
  if (handle == INVALID_HANDLE_VALUE && mode == OpenMode::kRead &&
      ::GetLastError() == ERROR_ACCESS_DENIED && isDirectory(wide)) {
    // A directory opens only with this flag. It opens for reading as on
    // POSIX, so that the caller tells it apart by its status.
    handle = ::CreateFileW(wide.c_str(), access, kShareAll, nullptr, disposition,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) ::SetLastError(ERROR_ACCESS_DENIED);
  }
  if (handle == INVALID_HANDLE_VALUE) return openError(wide);
  if (mode == OpenMode::kReadRegular && ::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    return SystemError{ErrorKind::kAccess, ERROR_BAD_FILE_TYPE};
  }
  if (truncate && ::GetFileType(handle) == FILE_TYPE_DISK && !::SetEndOfFile(handle)) {
    SystemError error = lastWindowsError();
    ::CloseHandle(handle);
    return error;
  }
  file = fileOf(handle);
  return {};
}

namespace {

// Reads up to size bytes into data, adding to got, until the end of input:
// at the file's position, or from offset on when offset is not negative.
SystemError readUntilEnd(HANDLE handle, std::int64_t offset, char* data, std::size_t size,
                         std::size_t& got) {
  while (got < size) {
    OVERLAPPED at{};
    if (offset >= 0) at = overlappedAt(offset + static_cast<std::int64_t>(got));
    DWORD read = 0;
    if (!::ReadFile(handle, data + got,
                    static_cast<DWORD>(limitedRead(std::min(size - got, kLargestTransfer))), &read,
                    offset >= 0 ? &at : nullptr)) {
      DWORD code = ::GetLastError();
      // A pipe whose writer has gone is at its end, as on POSIX.
      if (endOfInput(code)) break;
      return errorFromWindows(code);
    }
    if (read == 0) break;
    got += read;
  }
  return {};
}

}  // namespace

SystemError readFile(const File& file, char* data, std::size_t size, std::size_t& got) {
  got = 0;
  if (SystemError fault = takeInjectedFault("readFile")) return fault;
  return readUntilEnd(handleOf(file), -1, data, size, got);
}

SystemError readFileAt(const File& file, std::int64_t offset, char* data, std::size_t size,
                       std::size_t& got) {
  got = 0;
  if (SystemError fault = takeInjectedFault("readFileAt")) return fault;
  SavedPosition position(handleOf(file));
  return readUntilEnd(handleOf(file), offset, data, size, got);
}

SystemError writeFile(const File& file, const char* data, std::size_t size) {
  if (SystemError fault = takeWriteFault("writeFile", file, -1, size)) return fault;
  if (isConsoleText(handleOf(file))) return writeConsoleText(data, size);
  // A write the disk cannot hold whole may first come back short, reported
  // as success; the next one tells why.
  while (size > 0) {
    DWORD put = 0;
    if (!::WriteFile(handleOf(file), data, static_cast<DWORD>(std::min(size, kLargestTransfer)),
                     &put, nullptr)) {
      return lastWindowsError();
    }
    if (put == 0) return errorFromWindows(ERROR_WRITE_FAULT);
    data += put;
    size -= put;
  }
  return {};
}

SystemError writeFileAt(const File& file, std::int64_t offset, const char* data, std::size_t size) {
  if (SystemError fault = takeWriteFault("writeFileAt", file, offset, size)) return fault;
  SavedPosition position(handleOf(file));
  while (size > 0) {
    OVERLAPPED at = overlappedAt(offset);
    DWORD put = 0;
    if (!::WriteFile(handleOf(file), data, static_cast<DWORD>(std::min(size, kLargestTransfer)),
                     &put, &at)) {
      return lastWindowsError();
    }
    if (put == 0) return errorFromWindows(ERROR_WRITE_FAULT);
    data += put;
    size -= put;
    offset += put;
  }
  return {};
}

SystemError reserveFileSpace(const File& file, std::int64_t size) {
  if (SystemError fault = takeInjectedFault("reserveFileSpace")) return fault;
  LARGE_INTEGER length{};
  if (!::GetFileSizeEx(handleOf(file), &length)) return lastWindowsError();
  // Less than the file's length would cut it.
  if (size <= length.QuadPart) return {};
  FILE_ALLOCATION_INFO allocation{};
  allocation.AllocationSize.QuadPart = size;
  if (::SetFileInformationByHandle(handleOf(file), FileAllocationInfo, &allocation,
                                   sizeof allocation)) {
    return {};
  }
  SystemError error = lastWindowsError();
  // A file system that reserves nothing: the write finds the room itself.
  return error.kind == ErrorKind::kDiskFull ? error : SystemError{};
}

SystemError setFileLength(const File& file, std::int64_t size) {
  if (SystemError fault = takeInjectedFault("setFileLength")) return fault;
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = size;
  if (!::SetFileInformationByHandle(handleOf(file), FileEndOfFileInfo, &end, sizeof end)) {
    return lastWindowsError();
  }
  return {};
}

SystemError syncFile(const File& file) {
  if (SystemError fault = takeInjectedFault("syncFile")) return fault;
  if (::GetFileType(handleOf(file)) != FILE_TYPE_DISK) return {};
  if (!::FlushFileBuffers(handleOf(file))) return lastWindowsError();
  return {};
}

SystemError closeFile(File& file) {
  if (!isOpen(file)) return {};
  HANDLE handle = handleOf(file);
  file = File{};
  if (!::CloseHandle(handle)) return lastWindowsError();
  return takeInjectedFault("closeFile");
}

SystemError fileStatus(const File& file, FileStatus& status) {
  if (SystemError fault = takeInjectedFault("fileStatus")) return fault;
  return statusOfHandle(handleOf(file), status);
}

// Links are followed either way: the system follows them when it opens a
// name, and a link replaced by the listing takes the listing in its place.
SystemError pathStatus(const std::string& path, bool, FileStatus& status) {
  if (SystemError fault = takeInjectedFault("pathStatus")) return fault;
  std::wstring wide;
  if (SystemError error = systemName(path, wide)) return error;
  // No access asked for: only the attributes are read, which no other
  // program's sharing forbids.
  HANDLE handle = ::CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return openError(wide);
  SystemError error = statusOfHandle(handle, status);
  ::CloseHandle(handle);
  return error;
}

SystemError readLink(const std::string&, std::string&) {
  if (SystemError fault = takeInjectedFault("readLink")) return fault;
  return errorFromWindows(ERROR_NOT_SUPPORTED);
}

SystemError copyPermissions(const File&, const FileStatus&) {
  if (SystemError fault = takeInjectedFault("copyPermissions")) return fault;
  return {};
}

SystemError copyOwnership(const File&, const FileStatus&) {
  if (SystemError fault = takeInjectedFault("copyOwnership")) return fault;
  return {};
}

SystemError copyExtendedAttributes(const std::string&, const File&) {
  if (SystemError fault = takeInjectedFault("copyExtendedAttributes")) return fault;
  return {};
}

bool rewriteMayServe(const SystemError&) {
  return false;
}

SystemError removeFile(const std::string& path) {
  if (SystemError fault = takeInjectedFault("removeFile")) return fault;
  std::wstring wide;
  if (SystemError error = systemName(path, wide)) return error;
  if (!::DeleteFileW(wide.c_str())) return lastWindowsError();
  return {};
}

// Windows offers a program without backup rights no way to flush a folder;
// the listing is made whole by flushing it before it is put in place.
SystemError syncDirectory(const std::string&) {
  if (SystemError fault = takeInjectedFault("syncDirectory")) return fault;
  return {};
}

SystemError listDirectory(const std::string& directory, std::vector<std::string>& names) {
  names.clear();
  if (SystemError fault = takeInjectedFault("listDirectory")) return fault;
  std::wstring pattern;
  if (SystemError error = systemName(directoryPrefix(directory) + "*", pattern)) return error;
  WIN32_FIND_DATAW entry{};
  HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) return {};  // no entry at all
    // A file named as the directory: the systems differ in the word for it.
    std::wstring folder;
    systemName(directory, folder);
    DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (code == ERROR_DIRECTORY ||
        (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)) {
      return errorFromWindows(ERROR_PATH_NOT_FOUND);
    }
    return errorFromWindows(code);
  }
  SystemError error;
  do {
    std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(cp437FromWide(name));
  } while (::FindNextFileW(search, &entry));
  DWORD code = ::GetLastError();
  if (code != ERROR_NO_MORE_FILES) error = errorFromWindows(code);
  ::FindClose(search);
  return error;
}

SystemError lockDirectory(const std::string& directory, File& lock) {
  if (SystemError fault = takeInjectedFault("lockDirectory")) return fault;
  std::wstring path;
  if (SystemError error = systemName(directoryPrefix(directory) + kLockName, path)) return error;
  // Opened by this process alone (no sharing) and deleted when the handle
  // goes, which the system does at the end of the process in any way.
  HANDLE handle = ::CreateFileW(
      path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD code = ::GetLastError();
    if (code == ERROR_SHARING_VIOLATION) {
      return SystemError{ErrorKind::kLocked, static_cast<int>(code)};
    }
    return errorFromWindows(code);
  }
  lock = fileOf(handle);
  return {};
}

std::uint64_t processId() {
  return ::GetCurrentProcessId();
}

bool processRuns(std::uint64_t id) {
  if (id == 0 || id > 0xFFFFFFFFu) return false;
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  bool runs = ::GetExitCodeProcess(process, &code) != 0 && code == STILL_ACTIVE;
  ::CloseHandle(process);
  return runs;
}

bool namesOwnDescriptor(const std::string&) {
  return false;
}

SystemError openOwnDescriptor(const std::string&, File& file) {
  file = File{};
  return SystemError{ErrorKind::kBadName, ERROR_INVALID_NAME};
}

}  // namespace orvanel::platform
