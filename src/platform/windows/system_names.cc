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

std::string folderOf(const std::string& path) {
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
