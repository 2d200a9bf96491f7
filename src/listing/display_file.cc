#include "listing/display_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/file_names.h"
#include "common/terminal.h"
#include "common/text.h"
#include "common/text_file.h"

namespace orvanel {

namespace {

constexpr Address kListingFile{phase::kListing, 0x10};
constexpr Address kRejectedName{phase::kListing, 0x30};
constexpr Address kFollowLink{phase::kListing, 0x31};
constexpr Address kTargetState{phase::kListing, 0x32};
constexpr Address kKeepMode{phase::kListing, 0x33};
constexpr Address kCommitFile{phase::kClosing, 0x10};
constexpr Address kRename{phase::kClosing, 0x16};
constexpr Address kDirectorySync{phase::kClosing, 0x17};

// True when writing path would overwrite the configuration file, the
// conference file or a work file.
bool isProtected(const std::string& path, const std::string& configurationFile,
                 const std::string& conferenceFile) {
  if (!configurationFile.empty() && sameFile(path, configurationFile)) return true;
  if (!conferenceFile.empty() && sameFile(path, conferenceFile)) return true;
  return isWorkFile(path);
}

int openDirectly(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    // A FIFO with no reader blocks here; an interrupt still ends the run.
  } while (fd < 0 && errno == EINTR && retryAfterSignal());
  if (fd < 0) failSystem(errno, path, kListingFile + fileop::kOpen);
  return fd;
}

// Creates a new file beside target that no other program has open; the
// umask applies to its permissions.
int createTemporary(const std::string& target, std::string& temporary) {
  std::string stem = directoryOf(target) + ".orvanel-" + std::to_string(::getpid()) + "-";
  for (int n = 0;; ++n) {
    temporary = stem + std::to_string(n) + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    // A name taken by a file another run left behind: take the next one.
    if (errno == EEXIST || errno == EINTR) continue;
    failSystem(errno, target, kListingFile + fileop::kOpen);
  }
}

void syncDirectory(const std::string& target) {
  std::string directory = directoryOf(target);
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A directory that cannot be opened cannot be synced; the rename stands.
  if (fd < 0) return;
  int result = ::fsync(fd);
  int error = errno;
  ::close(fd);
  if (result != 0 && error != EINVAL && error != EROFS) failSystem(error, target, kDirectorySync);
}

}  // namespace

void openDisplayFile(Run& run) {
  std::string named = resolveFileName(run.settings.outputFile.value_or(""), kListingFile);
  if (named.empty()) failSystem(ENOENT, named, kListingFile + fileop::kOpen);
  std::string configurationFile = resolveFileName(run.configurationFile, kRejectedName);
  std::string conferenceFile = resolveFileName(run.settings.inputFile.value_or(""), kRejectedName);
  std::string target = followLinks(named, kFollowLink);
  if (isProtected(named, configurationFile, conferenceFile) ||
      isProtected(target, configurationFile, conferenceFile)) {
    failFatal(kAccessText, kRejectedName);
  }

  struct stat info {};
  bool replacing = ::stat(target.c_str(), &info) == 0;
  if (!replacing && errno != ENOENT) failSystem(errno, target, kTargetState);
  if (replacing && S_ISDIR(info.st_mode)) failSystem(EISDIR, target, kListingFile + fileop::kOpen);
  run.displayTarget = target;
  if (replacing && !S_ISREG(info.st_mode)) {
    // A device or a FIFO cannot be replaced; it takes the listing as it comes.
    run.display = adoptTextWriter(openDirectly(target), target, kListingFile);
    return;
  }

  std::string temporary;
  int fd = createTemporary(target, temporary);
  run.displayTemporary = temporary;
  run.display = adoptTextWriter(fd, target, kListingFile);
  if (replacing && ::fchmod(fd, info.st_mode & 07777) != 0) failSystem(errno, target, kKeepMode);
}

void finishDisplayFile(Run& run) {
  // A device or a FIFO that cannot be synced has taken the bytes all the same.
  syncWriter(run.display);
}

void commitDisplayFile(Run& run) {
  if (run.display.fd < 0) return;
  run.display.address = kCommitFile;
  closeWriter(run.display);
  if (run.displayTemporary.empty()) return;
  if (::rename(run.displayTemporary.c_str(), run.displayTarget.c_str()) != 0) {
    failSystem(errno, run.displayTarget, kRename);
  }
  run.displayTemporary.clear();
  syncDirectory(run.displayTarget);
}

}  // namespace orvanel
