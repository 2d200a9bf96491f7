/*
 * Gives the POSIX wording of messages; only the current folder's name needs a system call, the
 * rest is fixed text or plain joining.
 */
#include "platform/conventions.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace orvanel::platform {

std::string manualReference(std::string_view program) {
  return "man " + std::string(program);
}

std::string variableSetting(std::string_view name, std::string_view value) {
  return std::string(name) + "=" + std::string(value);
}

bool isSystemHelpSwitch(std::string_view) {
  return false;
}

std::string_view textLineEnd() {
  return "\n";
}

std::string displayPath(std::string path) {
  return path;
}

std::string currentFolderName() {
  for (std::size_t size = 256; size <= 65536; size *= 2) {
    std::vector<char> buffer(size);
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
    // ERANGE alone means the buffer was too small, so the size doubles from 256 up to 65536; a
    // larger buffer cures no other error.
    if (errno != ERANGE) break;
  }
  return ".";
}

}  // namespace orvanel::platform
