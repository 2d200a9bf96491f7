#include "files/file_names.h"

#include <algorithm>
#include <vector>

#include "base/text.h"
#include "files/drive_letters.h"
#include "files/file_identity.h"
#include "files/system_failure.h"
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

std::string withoutTrailingDotsAndBlanks(const std::string& component) {
  std::size_t end = component.find_last_not_of(". ");
  return end == std::string::npos ? std::string() : component.substr(0, end + 1);
}

// As resolveFileName; error and failedDirectory tell of a directory on the
// path that could not be read.
std::string resolve(const std::string& name, SystemError& error, std::string& failedDirectory) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  // A drive or a share is no directory entry: it stands as written.
  std::size_t start = platform::systemRootLength(path);
  std::string resolved = path.substr(0, start);
  bool matching = true;
  for (;;) {
    std::size_t end = path.find('/', start);
    bool last = end == std::string::npos;
    std::string component = path.substr(start, last ? std::string::npos : end - start);
    std::string candidate = resolved + component;
    const bool entry = !component.empty() && component != "." && component != "..";
    if (entry && (!matching || !existsExactly(candidate))) {
      std::string found;
      if (matching) found = findIgnoringCase(resolved, component, error);
      // As DOS and Windows read a name: with no match as written, trailing
      // blanks and dots are no part of it, for a match or a new file.
      std::string trimmed = withoutTrailingDotsAndBlanks(component);
      if (found.empty() && !trimmed.empty() && trimmed != component) {
        candidate = resolved + trimmed;
        if (matching && !error && !existsExactly(candidate)) {
          found = findIgnoringCase(resolved, trimmed, error);
        } else if (matching && !error) {
          found = trimmed;
        }
      }
      if (!found.empty()) {
        candidate = resolved + found;
      } else if (matching) {
        matching = false;
        if (error) failedDirectory = resolved.empty() ? "." : resolved;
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
  std::string unmapped;
  return resolve(mapDriveLetter(name, unmapped), error, failedDirectory);
}

std::string resolveFileName(const std::string& name, FailureSite site) {
  // The system would take the name only up to the NUL: another file.
  if (name.find('\0') != std::string::npos) {
    std::string shown;
    for (char c : name) {
      if (c == '\0') {
        shown += "^@";
      } else {
        shown.push_back(c);
      }
    }
    failFatal("Bad file name", site + fileop::kOpen, shown, "a NUL byte inside the name");
  }
  SystemError error;
  std::string failedDirectory;
  std::string unmapped;
  std::string onDisk = mapDriveLetter(name, unmapped);
  if (!unmapped.empty()) {
    failFatal("Path not found", site + fileop::kOpen, name,
              "no folder for drive " + name.substr(0, 2) + " (set " + unmapped + ")");
  }
  std::string resolved = resolve(onDisk, error, failedDirectory);
  if (error) failSystem(error, failedDirectory, site + fileop::kOpen);
  return resolved;
}

bool fileExists(const std::string& resolved) {
  FileStatus status;
  return !platform::pathStatus(resolved, true, status);
}

bool sameFile(const std::string& a, const std::string& b) {
  return sameFile(lookUpFile(a), b);
}

FileLookup lookUpFile(const std::string& path) {
  FileLookup state;
  state.error = platform::pathStatus(path, true, state.status);
  return state;
}

bool sameFile(const FileLookup& state, const std::string& other) {
  if (state.error) return false;
  FileStatus status;
  return !platform::pathStatus(other, true, status) && isSameFile(state.status, status);
}

std::string followLinks(const std::string& path, FailureSite site) {
  constexpr int kMaxLinkHops = 40;
  std::string current = path;
  for (int hops = 0;; ++hops) {
    FileStatus status;
    // The program's own descriptor: its link text ("pipe:[7]", a log's
    // name) is no name to open in its place.
    if (platform::namesOwnDescriptor(current) || platform::pathStatus(current, false, status) ||
        status.type != FileType::kLink) {
      return current;
    }
    // A loop of links.
    if (hops == kMaxLinkHops) failFatal("Device I/O error", site, path, "too many links");
    std::string target;
    if (SystemError error = platform::readLink(current, target)) failSystem(error, path, site);
    if (target.empty() || target.front() != '/') target.insert(0, directoryOf(current));
    current = target;
  }
}

namespace {

bool listsIgnoringCase(const std::vector<std::string>& entries, const char* work) {
  return std::any_of(entries.begin(), entries.end(),
                     [work](const std::string& entry) { return equalIgnoringCase(entry, work); });
}

}  // namespace

std::string resolveWorkFileIn(const std::vector<std::string>& entries, const char* work) {
  const std::string* first = nullptr;
  for (const std::string& entry : entries) {
    if (entry == work) return work;
    if (equalIgnoringCase(entry, work) && (first == nullptr || entry < *first)) first = &entry;
  }
  // A system that ignores case finds the name as written by itself.
  if (first == nullptr || existsExactly(work)) return work;
  return *first;
}

std::string workFileName(const WorkFileNames& names, WorkFile file) {
  auto index = static_cast<std::size_t>(file);
  return names.known ? names.names[index] : resolveFileName(kWorkFiles[index]);
}

bool isWorkFile(const std::string& path, const FileLookup& state, const WorkFileNames& names) {
  if (!state.error) {
    for (std::size_t i = 0; i < std::size(kWorkFiles); ++i) {
      if (sameFile(state, workFileName(names, static_cast<WorkFile>(i)))) return true;
    }
  }
  std::string base = baseNameOf(path);
  bool named = std::any_of(std::begin(kWorkFiles), std::end(kWorkFiles),
                           [&base](const char* work) { return equalIgnoringCase(base, work); });
  if (!named) return false;
  std::string directory = directoryOf(path);
  return directory.empty() || sameFile(directory, ".");
}

bool isWorkFile(const std::string& path, const WorkFileNames& names) {
  return isWorkFile(path, lookUpFile(path), names);
}

void removeWorkFiles(WorkFileNames& names) {
  std::vector<std::string> entries;
  bool listed = names.known || !platform::listDirectory("", entries);
  bool removedAny = false;
  for (std::size_t i = 0; i < std::size(kWorkFiles); ++i) {
    const char* work = kWorkFiles[i];
    std::string name = names.known ? names.names[i]
                       : listed    ? resolveWorkFileIn(entries, work)
                                   : resolveFileName(work);
    // Not listed in any letter case: nothing there to delete.
    if (!names.known && listed && !listsIgnoringCase(entries, work)) continue;
    FileStatus status;
    if (platform::pathStatus(name, false, status)) continue;
    if (status.type == FileType::kDirectory) continue;
    // A file that cannot be removed is left for the next run.
    if (!platform::removeFile(name)) removedAny = true;
  }
  // Once a work file is gone, its name may resolve to another of the same
  // letters; the names found before the clean-up no longer tell.
  if (names.known || !listed || (removedAny && platform::listDirectory("", entries))) {
    names = WorkFileNames{};
    return;
  }
  for (std::size_t i = 0; i < std::size(kWorkFiles); ++i) {
    names.names[i] = resolveWorkFileIn(entries, kWorkFiles[i]);
  }
  names.known = true;
}

void removeWorkFiles() {
  WorkFileNames names;
  removeWorkFiles(names);
}

}  // namespace orvanel
