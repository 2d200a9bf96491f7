#include "base/windows_names.h"

#include <array>

#include "base/text.h"

namespace orvanel {

namespace {

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The end of the component that starts at start.
std::size_t componentEnd(std::string_view path, std::size_t start) {
  while (start < path.size() && !isSeparator(path[start])) ++start;
  return start;
}

// Past a drive ("C:", "C:\") at start, or start when there is none.
std::size_t pastDrive(std::string_view path, std::size_t start) {
  if (path.size() - start < 2 || !isLetter(path[start]) || path[start + 1] != ':') return start;
  start += 2;
  return start < path.size() && isSeparator(path[start]) ? start + 1 : start;
}

// Past "server\share\" at start.
std::size_t pastShare(std::string_view path, std::size_t start) {
  std::size_t server = componentEnd(path, start);
  if (server >= path.size()) return path.size();
  std::size_t share = componentEnd(path, server + 1);
  return share >= path.size() ? path.size() : share + 1;
}

bool namesDevice(std::string_view component) {
  // The device is the part before the first dot, blanks at its end dropped.
  std::string_view stem = component.substr(0, component.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view device : kPlain) {
    if (equalIgnoringCase(stem, device)) return true;
  }
  if (stem.size() != 4) return false;
  std::string_view letters = stem.substr(0, 3);
  if (!equalIgnoringCase(letters, "COM") && !equalIgnoringCase(letters, "LPT")) return false;
  const char digit = stem[3];
  // 0xFD is the superscript two of code page 437, which Windows takes as 2.
  return (digit >= '1' && digit <= '9') || digit == '\xFD';
}

}  // namespace

std::size_t windowsRootLength(std::string_view path) {
  if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
    if (path.size() >= 4 && (path[2] == '?' || path[2] == '.') && isSeparator(path[3])) {
      std::size_t after = 4;
      std::size_t unc = componentEnd(path, after);
      if (equalIgnoringCase(path.substr(after, unc - after), "UNC") && unc < path.size()) {
        return pastShare(path, unc + 1);
      }
      std::size_t drive = pastDrive(path, after);
      if (drive != after) return drive;
      // A volume or device name: the first component is the root.
      return unc >= path.size() ? path.size() : unc + 1;
    }
    return pastShare(path, 2);
  }
  if (!path.empty() && isSeparator(path[0])) return 1;
  return pastDrive(path, 0);
}

bool namesWindowsDevice(std::string_view path) {
  std::size_t start = windowsRootLength(path);
  while (start < path.size()) {
    std::size_t end = componentEnd(path, start);
    std::string_view component = path.substr(start, end - start);
    if (component.find(':') != std::string_view::npos || namesDevice(component)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace orvanel
