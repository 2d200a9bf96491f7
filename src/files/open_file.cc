#include "files/open_file.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/paths.h"
#include "files/system_failure.h"

namespace orvanel {

namespace {

// A blocking call (on a FIFO, a slow device) that an interruption cut short
// is made again; when an interrupt is waiting the run ends instead.
bool callAgain(const platform::SystemError& error) {
  return error.kind == platform::ErrorKind::kInterrupted && retryAfterSignal();
}

}  // namespace

platform::File openFileOrFail(const std::string& path, platform::OpenMode mode, FailureSite site) {
  if (path.empty()) failFatal("Bad file name", site + fileop::kOpen, path, kEmptyNameCause);
  platform::File file;
  platform::SystemError error;
  do {
    error = platform::openFile(path, mode, file);
  } while (callAgain(error));
  if (error) failSystem(error, path, site + fileop::kOpen);
  return file;
}

std::size_t readOrFail(const platform::File& file, char* data, std::size_t size,
                       const std::string& path, FailureSite site) {
  std::size_t total = 0;
  for (;;) {
    std::size_t got = 0;
    platform::SystemError error = platform::readFile(file, data + total, size - total, got);
    // The bytes that came before an interruption are kept.
    total += got;
    if (total < size && callAgain(error)) continue;
    if (error && error.kind != platform::ErrorKind::kInterrupted) {
      failSystem(error, path, site + fileop::kRead);
    }
    return total;
  }
}

std::int64_t failOnDirectory(const platform::File& file, const std::string& path,
                             FailureSite site) {
  platform::FileStatus status;
  if (platform::fileStatus(file, status)) return -1;
  if (status.type == platform::FileType::kDirectory) {
    failFatal(kAccessText, site + fileop::kOpen, path, kDirectoryCause);
  }
  return status.type == platform::FileType::kRegular ? status.size : -1;
}

platform::SystemError createTemporaryBeside(const std::string& target, platform::File& file,
                                            std::string& temporary) {
  std::string stem =
      platform::folderOf(target) + ".orvanel-" + std::to_string(platform::processId()) + "-";
  // An interrupted creation also moves on to the next number, without asking callAgain.
  for (int n = 0;; ++n) {
    temporary = stem + std::to_string(n) + ".new";
    platform::SystemError error =
        platform::openFile(temporary, platform::OpenMode::kCreateNew, file);
    // A name taken by a file another run left behind: take the next one.
    if (error.kind == platform::ErrorKind::kExists ||
        error.kind == platform::ErrorKind::kInterrupted) {
      continue;
    }
    // On failure the caller is left with no name, so it cannot mistake another file for its own.
    if (error) temporary.clear();
    return error;
  }
}

namespace {

bool endsWith(const std::string& name, std::string_view end) {
  return !end.empty() && name.size() >= end.size() &&
         name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// The process number of a temporary's name ".orvanel-PID-N.new", or of the
// backup the system's replace may leave (".orvanel-PID-N.old" on Windows),
// or 0 for a name of any other shape.
std::uint64_t temporaryOwner(const std::string& name) {
  constexpr std::string_view kStem = ".orvanel-";
  constexpr std::string_view kEnd = ".new";
  const std::string_view backupEnd = platform::replaceBackupEnding();
  if (name.size() <= kStem.size() + kEnd.size() || name.compare(0, kStem.size(), kStem) != 0 ||
      !(endsWith(name, kEnd) || (backupEnd.size() == kEnd.size() && endsWith(name, backupEnd)))) {
    return 0;
  }
  const std::string_view middle =
      std::string_view(name).substr(kStem.size(), name.size() - kStem.size() - kEnd.size());
  const std::size_t dash = middle.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == middle.size() || dash > 18) {
    return 0;
  }
  std::uint64_t pid = 0;
  for (std::size_t i = 0; i < middle.size(); ++i) {
    if (i == dash) continue;
    if (middle[i] < '0' || middle[i] > '9') return 0;
    if (i < dash) pid = pid * 10 + static_cast<std::uint64_t>(middle[i] - '0');
  }
  return pid;
}

}  // namespace

void removeStaleTemporariesBeside(const std::string& target) {
  // Where createTemporaryBeside makes them.
  const std::string directory = platform::folderOf(target);
  std::vector<std::string> names;
  if (platform::listDirectory(directory, names)) return;
  for (const std::string& name : names) {
    const std::uint64_t owner = temporaryOwner(name);
    if (owner == 0 || owner == platform::processId() || platform::processRuns(owner)) continue;
    platform::removeFile(directory + name);
  }
}

}  // namespace orvanel
