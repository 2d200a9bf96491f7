#include "listing/display_file.h"

#include <string>

#include "base/text.h"
#include "files/file_names.h"
#include "files/open_file.h"
#include "files/text_file.h"
#include "platform/files.h"

namespace orvanel {

namespace {

using platform::ErrorKind;
using platform::FileStatus;
using platform::FileType;
using platform::SystemError;

constexpr Address kListingFile{phase::kListing, 0x10};
constexpr Address kRejectedName{phase::kListing, 0x30};
constexpr Address kFollowLink{phase::kListing, 0x31};
constexpr Address kTargetState{phase::kListing, 0x32};
constexpr Address kKeepMode{phase::kListing, 0x33};
constexpr Address kCommitFile{phase::kClosing, 0x10};
constexpr Address kRename{phase::kClosing, 0x16};
constexpr Address kDirectorySync{phase::kClosing, 0x17};

constexpr int kMaxLinkHops = 40;

bool inCurrentDirectory(const std::string& path) {
  std::string directory = directoryOf(path);
  return directory.empty() || sameFile(directory, ".");
}

// True when writing path would overwrite the conference file or a work file.
// A work file that does not exist yet is known by its name in the current
// directory.
bool isProtected(const std::string& path, const std::string& conferenceFile) {
  if (!conferenceFile.empty() && sameFile(path, conferenceFile)) return true;
  bool here = inCurrentDirectory(path);
  for (const char* work : kWorkFiles) {
    if (sameFile(path, resolveFileName(work))) return true;
    if (here && equalIgnoringCase(baseNameOf(path), work)) return true;
  }
  return false;
}

// The file that path stands for once every link on the way is followed.
std::string followLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    FileStatus status;
    if (platform::pathStatus(current, false, status) || status.type != FileType::kLink) {
      return current;
    }
    // A loop of links.
    if (hops == kMaxLinkHops) failSystem(ErrorKind::kIo, path, kFollowLink);
    std::string target;
    if (SystemError error = platform::readLink(current, target)) {
      failSystem(error, path, kFollowLink);
    }
    if (target.empty() || target.front() != '/') target.insert(0, directoryOf(current));
    current = target;
  }
}

}  // namespace

void openDisplayFile(Run& run) {
  std::string named = resolveFileName(run.settings.outputFile.value_or(""), kListingFile);
  if (named.empty()) failSystem(ErrorKind::kNotFound, named, kListingFile + fileop::kOpen);
  std::string conferenceFile = resolveFileName(run.settings.inputFile.value_or(""), kRejectedName);
  std::string target = followLinks(named);
  if (isProtected(named, conferenceFile) || isProtected(target, conferenceFile)) {
    failFatal(kAccessText, kRejectedName);
  }

  FileStatus status;
  SystemError missing = platform::pathStatus(target, true, status);
  bool replacing = !missing;
  if (!replacing && missing.kind != ErrorKind::kNotFound) failSystem(missing, target, kTargetState);
  if (replacing && status.type == FileType::kDirectory) {
    failSystem(ErrorKind::kAccess, target, kListingFile + fileop::kOpen);
  }
  run.displayTarget = target;
  if (replacing && status.type != FileType::kRegular) {
    // A device or a FIFO cannot be replaced; it takes the listing as it comes.
    // A FIFO with no reader blocks on opening; an interrupt still ends the run.
    run.display =
        adoptTextWriter(openFileOrFail(target, platform::OpenMode::kWriteExisting, kListingFile),
                        target, kListingFile);
    return;
  }

  std::string temporary;
  platform::File file;
  if (SystemError error = createTemporaryBeside(target, file, temporary)) {
    failSystem(error, target, kListingFile + fileop::kOpen);
  }
  run.displayTemporary = temporary;
  run.display = adoptTextWriter(file, target, kListingFile);
  if (replacing) {
    if (SystemError error = platform::copyPermissions(file, status)) {
      failSystem(error, target, kKeepMode);
    }
  }
}

void commitDisplayFile(Run& run) {
  if (!isOpen(run.display)) return;
  run.display.address = kCommitFile;
  if (run.displayTemporary.empty()) {
    closeWriter(run.display);
    return;
  }
  syncWriter(run.display);
  closeWriter(run.display);
  if (SystemError error = platform::replaceFile(run.displayTemporary, run.displayTarget)) {
    failSystem(error, run.displayTarget, kRename);
  }
  run.displayTemporary.clear();
  if (SystemError error = platform::syncDirectory(directoryOf(run.displayTarget))) {
    failSystem(error, run.displayTarget, kDirectorySync);
  }
}

}  // namespace orvanel
