/*
 * Gives the Windows wording, line ends and path forms, each function on its own with no shared
 * state.
 */
#include "platform/conventions.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>

#include "platform/windows/wide_names.h"

namespace orvanel::platform {

// The zip holds the manual as HTML pages in man\ beside the programs.
std::string manualReference(std::string_view program) {
  return "man\\" + std::string(program) + ".1.html beside the program";
}

std::string variableSetting(std::string_view name, std::string_view value) {
  return "set " + std::string(name) + "=" + std::string(value);
}

bool isSystemHelpSwitch(std::string_view argument) {
  return argument == "/?";
}

std::string_view textLineEnd() {
  return "\r\n";
}

std::string displayPath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::string currentFolderName() {
  // Asked with no buffer, the call returns the size including the closing null: 6 for C:\AB.
  DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return ".";
  std::wstring folder(size, L'\0');
  DWORD length = ::GetCurrentDirectoryW(size, folder.data());
  // Success returns the length without the null, so size or more means the folder's path grew
  // between the calls.
  if (length == 0 || length >= size) return ".";
  return cp437FromWide(folder.data(), length);
}

}  // namespace orvanel::platform
