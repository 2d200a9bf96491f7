#include "common/file_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "common/text.h"

namespace orvanel {

namespace {

bool existsExactly(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The first entry of directory, in byte order, equal to component without
// regard to case; empty when there is none. error is set when the directory
// cannot be read: it was just found, so the failure is no proof that the name
// is absent, and taking the name as written could open another file.
std::string findIgnoringCase(const std::string& directory, const std::string& component,
                             int& error) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) {
    // A file where a directory should be: the name stays as written and
    // opening it fails for itself.
    if (errno != ENOTDIR) error = errno;
    return {};
  }
  std::vector<std::string> matches;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) error = errno;
      break;
    }
    std::string name = entry->d_name;
    if (name != "." && name != ".." && equalIgnoringCase(name, component)) matches.push_back(name);
  }
  ::closedir(dir);
  if (error != 0 || matches.empty()) return {};
  return *std::min_element(matches.begin(), matches.end());
}

// As resolveFileName; error and failedDirectory tell of a directory on the
// path that could not be read.
std::string resolve(const std::string& name, int& error, std::string& failedDirectory) {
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
        if (error != 0) failedDirectory = resolved.empty() ? "." : resolved;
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
  int error = 0;
  std::string failedDirectory;
  return resolve(name, error, failedDirectory);
}

std::string resolveFileName(const std::string& name, Address address) {
  int error = 0;
  std::string failedDirectory;
  std::string resolved = resolve(name, error, failedDirectory);
  if (error != 0) failSystem(error, failedDirectory, address + fileop::kOpen);
  return resolved;
}

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool fileExists(const std::string& resolved) {
  struct stat info {};
  return ::stat(resolved.c_str(), &info) == 0;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string followLinks(const std::string& path, Address address) {
  constexpr int kMaxLinkHops = 40;
  std::string current = path;
  for (int hops = 0;; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    if (hops == kMaxLinkHops) failSystem(ELOOP, path, address);
    std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 2);
    ssize_t got = ::readlink(current.c_str(), buffer.data(), buffer.size());
    if (got < 0) failSystem(errno, path, address);
    std::string target(buffer.data(), static_cast<std::size_t>(got));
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
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) continue;
    // A file that cannot be removed is left for the next run.
    ::unlink(name.c_str());
  }
}

}  // namespace orvanel
