#define WIN32_LEAN_AND_MEAN
#include "platform/windows/system_names.h"

#include <windows.h>

#include <algorithm>

#include "base/windows_names.h"
#include "platform/files.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_error.h"

namespace orvanel::platform {

namespace {

// Below this a name works with every call on every Windows 10 (folders are
// held to 12 characters fewer than files).
constexpr std::size_t kShortEnough = MAX_PATH - 12;

bool startsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::wstring fullPathOf(const std::wstring& wide) {
  DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  return full;
}

std::wstring finalPathOf(const std::wstring& wide) {
  // No access asked for: no other program's sharing stands in the way.
  HANDLE handle =
      ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(handle, path.data(), MAX_PATH, kFlags);
  if (length >= MAX_PATH) {
    path.assign(length, L'\0');
    length = ::GetFinalPathNameByHandleW(handle, path.data(), length, kFlags);
  }
  ::CloseHandle(handle);
  if (length == 0 || length >= path.size()) return {};
  path.resize(length);
  // The plain form of a drive's or a share's path; systemName puts the
  // prefix back on a path that needs it.
  if (startsWith(path, L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
  if (startsWith(path, L"\\\\?\\") && path.size() > 6 && path[5] == L':') return path.substr(4);
  return path;
}

SystemError systemName(const std::string& path, std::wstring& wide) {
  wide.clear();
  if (namesWindowsDevice(path)) return errorFromWindows(ERROR_INVALID_NAME);
  wide = wideFromCp437(path);
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  if (startsWith(wide, L"\\\\?\\") || startsWith(wide, L"\\\\.\\")) return {};
  // A short name in a folder deep enough is long too: the full path tells.
  std::wstring full = fullPathOf(wide);
  if (full.size() < kShortEnough) return {};
  if (startsWith(full, L"\\\\?\\") || startsWith(full, L"\\\\.\\")) {
    wide = full;
    return {};
  }
  // A share's full path begins \\server, its long form \\?\UNC\server.
  wide = startsWith(full, L"\\\\") ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
  return {};
}

std::size_t systemRootLength(const std::string& path) {
  return windowsRootLength(path);
}

namespace {

std::wstring folderPart(const std::wstring& path) {
  std::size_t end = path.find_last_of(L'\\');
  return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}

}  // namespace

std::string folderOf(const std::string& path) {
  // A file reached through a link, or below a junction, is replaced where it
  // stands: a file made beside it is made in its own folder. Any other keeps
  // the folder as the name gives it.
  std::wstring named;
  if (!systemName(path, named)) {
    std::wstring stands = folderPart(finalPathOf(named));
    std::wstring given = folderPart(fullPathOf(named));
    if (!stands.empty() &&
        ::CompareStringOrdinal(stands.c_str(), static_cast<int>(stands.size()), given.c_str(),
                               static_cast<int>(given.size()), TRUE) != CSTR_EQUAL) {
      std::string folder = cp437FromWide(stands);
      if (wideFromCp437(folder) == stands) return folder;
    }
  }
  std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string::npos) return path.substr(0, slash + 1);
  if (windowsRootLength(path) != 2) return {};
  // "C:FORUMS.BBS" is in C:'s own current folder, which its full path
  // names; "C:" names it too, where the full path holds a character the
  // board's code page lacks.
  std::wstring wide;
  if (systemName(path, wide)) return path.substr(0, 2);
  std::wstring full = fullPathOf(wide);
  std::size_t end = full.find_last_of(L'\\');
  if (end == std::wstring::npos) return path.substr(0, 2);
  full.resize(end + 1);
  std::string folder = cp437FromWide(full);
  return wideFromCp437(folder) == full ? folder : path.substr(0, 2);
}

}  // namespace orvanel::platform
