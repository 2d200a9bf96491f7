#include "files/file_names.h"

#include <algorithm>
#include <vector>

#include "base/text.h"
#include "platform/files.h"

namespace orvanel {

namespace {

using platform::ErrorKind;
using platform::FileStatus;
using platform::FileType;
using platform::SystemError;

bool existsExactly(const std::string& path) {
  FileStatus status;
  return !platform::pathStatus(path, false, status);
}

// The first entry of directory, in byte order, equal to component without
// regard to case; empty when there is none. error is set when the directory
// cannot be read: it was just found, so the failure is no proof that the name
// is absent, and taking the name as written could open another file.
std::string findIgnoringCase(const std::string& directory, const std::string& component,
                             SystemError& error) {
  std::vector<std::string> names;
  SystemError listed = platform::listDirectory(directory, names);
  // A file where a directory should be: the name stays as written and
  // opening it fails for itself.
  if (listed.kind == ErrorKind::kPathNotFound) return {};
  if (listed) {
    error = listed;
    return {};
  }
  const std::string* first = nullptr;
  for (const std::string& name : names) {
    if (equalIgnoringCase(name, component) && (first == nullptr || name < *first)) first = &name;
  }
  return first == nullptr ? std::string() : *first;
}

// As resolveFileName; error and failedDirectory tell of a directory on the
// path that could not be read.
std::string resolve(const std::string& name, SystemError& error, std::string& failedDirectory) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  std::string resolved;
  bool matching = true;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = path.find('/', start);
    bool last = end == std::string::npos;
    std::string component = path.substr(start, last ? std::string::npos : end - start);
    std::string candidate = resolved + component;
    if (matching && !component.empty() && component != "." && component != ".." &&
        !existsExactly(candidate)) {
      std::string found = findIgnoringCase(resolved, component, error);
      if (found.empty()) {
        matching = false;
        if (error) failedDirectory = resolved.empty() ? "." : resolved;
      } else {
        candidate = resolved + found;
      }
    }
    resolved = candidate;
    if (last) break;
    resolved.push_back('/');
    start = end + 1;
  }
  return resolved;
}

}  // namespace

std::string resolveFileName(const std::string& name) {
  SystemError error;
  std::string failedDirectory;
  return resolve(name, error, failedDirectory);
}

std::string resolveFileName(const std::string& name, Address address) {
  SystemError error;
  std::string failedDirectory;
  std::string resolved = resolve(name, error, failedDirectory);
  if (error) failSystem(error, failedDirectory, address + fileop::kOpen);
  return resolved;
}

bool fileExists(const std::string& resolved) {
  FileStatus status;
  return !platform::pathStatus(resolved, true, status);
}

bool sameFile(const std::string& a, const std::string& b) {
  FileStatus first;
  FileStatus second;
  return !platform::pathStatus(a, true, first) && !platform::pathStatus(b, true, second) &&
         first.device == second.device && first.identity == second.identity;
}

std::string followLinks(const std::string& path, Address address) {
  constexpr int kMaxLinkHops = 40;
  std::string current = path;
  for (int hops = 0;; ++hops) {
    FileStatus status;
    if (platform::pathStatus(current, false, status) || status.type != FileType::kLink) {
      return current;
    }
    // A loop of links.
    if (hops == kMaxLinkHops) failSystem(ErrorKind::kIo, path, address);
    std::string target;
    if (SystemError error = platform::readLink(current, target)) failSystem(error, path, address);
    if (target.empty() || target.front() != '/') target.insert(0, directoryOf(current));
    current = target;
  }
}

bool isWorkFile(const std::string& path) {
  std::string directory = directoryOf(path);
  bool here = directory.empty() || sameFile(directory, ".");
  for (const char* work : kWorkFiles) {
    if (sameFile(path, resolveFileName(work))) return true;
    if (here && equalIgnoringCase(baseNameOf(path), work)) return true;
  }
  return false;
}

void removeWorkFiles() {
  for (const char* work : kWorkFiles) {
    std::string name = resolveFileName(work);
    FileStatus status;
    if (platform::pathStatus(name, false, status)) continue;
    if (status.type == FileType::kDirectory) continue;
    // A file that cannot be removed is left for the next run.
    platform::removeFile(name);
  }
}

}  // namespace orvanel
