#include "listing/display_file.h"

#include <string>

#include "base/text.h"
#include "files/file_names.h"
#include "files/open_file.h"
#include "files/system_failure.h"
#include "files/text_file.h"
#include "platform/files.h"
#include "platform/interrupts.h"

namespace orvanel {

namespace {

using platform::ErrorKind;
using platform::FileStatus;
using platform::FileType;
using platform::SystemError;

constexpr FailureSite kListingFile{phase::kListing, 0x10};
constexpr FailureSite kRejectedName{phase::kListing, 0x30};
constexpr FailureSite kFollowLink{phase::kListing, 0x31};
constexpr FailureSite kTargetState{phase::kListing, 0x32};
constexpr FailureSite kKeepMode{phase::kListing, 0x33};
constexpr FailureSite kKeepOwner{phase::kListing, 0x34};
constexpr FailureSite kKeepAttributes{phase::kListing, 0x35};
constexpr FailureSite kCommitFile{phase::kClosing, 0x10};
constexpr FailureSite kRename{phase::kClosing, 0x16};
constexpr FailureSite kDirectorySync{phase::kClosing, 0x17};
constexpr FailureSite kRewrite{phase::kClosing, 0x20};
constexpr FailureSite kReserveRoom{phase::kClosing, 0x26};
constexpr FailureSite kCutToLength{phase::kClosing, 0x27};
constexpr FailureSite kRewriteSource{phase::kClosing, 0x28};
constexpr FailureSite kRewriteLengths{phase::kClosing, 0x2E};

// Gives the new listing the old one's owner, group, mode, ACL and extended
// attributes. What the run may not give (an owner, a group, an attribute)
// the replace would lose: the close then writes the listing over the old
// file in place instead.
void keepWhatItCarried(Run& run, const platform::File& file, const std::string& target,
                       const FileStatus& status) {
  // The owner first: a change of owner may clear mode bits.
  if (SystemError error = platform::copyOwnership(file, status)) {
    if (error.kind != ErrorKind::kAccess) failSystem(error, target, kKeepOwner);
    run.displayInPlace = true;
  }
  if (SystemError error = platform::copyPermissions(file, status)) {
    failSystem(error, target, kKeepMode);
  }
  // After the mode, which an ACL refines.
  if (SystemError error = platform::copyExtendedAttributes(target, file)) {
    if (error.kind != ErrorKind::kAccess) failSystem(error, target, kKeepAttributes);
    run.displayInPlace = true;
  }
}

// Holds interrupts back for a step the run may not cut short; one that came
// before ends the run here, with nothing of the step done.
void holdInterruptsOrEnd() {
  if (int signal = platform::holdInterrupts(); signal != 0) {
    platform::releaseInterrupts(false);
    endRun(128 + signal);
  }
}

// Writes the finished listing, complete in the temporary file, over the old
// display file in place, as editors save a file they may not replace: it
// keeps its owner, group, mode, ACL and attributes, every hard link shows
// it, and a mount point stays one. The room is reserved before a byte of the
// old listing changes, so that a full disk or a quota leaves it whole; the
// first byte written over it is the point of no return. The temporary is
// removed.
void rewriteInPlace(Run& run) {
  const std::string& target = run.displayTarget;
  OwnedFile from(openFileOrFail(run.displayTemporary, platform::OpenMode::kRead, kRewriteSource));
  OwnedFile to(openFileOrFail(target, platform::OpenMode::kWriteInPlace, kRewrite));
  FileStatus listing;
  FileStatus old;
  if (SystemError error = platform::fileStatus(from, listing)) {
    failSystem(error, run.displayTemporary, kRewriteLengths);
  }
  if (SystemError error = platform::fileStatus(to, old)) failSystem(error, target, kRewriteLengths);
  if (SystemError error = platform::reserveFileSpace(to, listing.size)) {
    failSystem(error, target, kReserveRoom);
  }
  if (int signal = platform::holdInterrupts(); signal != 0) {
    platform::releaseInterrupts(false);
    // Zero bytes that took the room past the old end go again.
    FileStatus reserved;
    if (!platform::fileStatus(to, reserved) && reserved.size != old.size) {
      platform::setFileLength(to, old.size);
    }
    endRun(128 + signal);
  }
  platform::releaseInterrupts(true);
  const auto block = std::make_unique_for_overwrite<char[]>(kFileBlockBytes);
  for (;;) {
    std::size_t got =
        readOrFail(from, block.get(), kFileBlockBytes, run.displayTemporary, kRewriteSource);
    if (got == 0) break;
    if (SystemError error = platform::writeFile(to, block.get(), got)) {
      failSystem(error, target, kRewrite + fileop::kWrite);
    }
  }
  // An old listing longer than the new one loses its tail.
  if (SystemError error = platform::setFileLength(to, listing.size)) {
    failSystem(error, target, kCutToLength);
  }
  if (SystemError error = platform::syncFile(to)) {
    failSystem(error, target, kRewrite + fileop::kSync);
  }
  platform::File written = to.release();
  if (SystemError error = platform::closeFile(written)) {
    failSystem(error, target, kRewrite + fileop::kClose);
  }
  platform::File source = from.release();
  platform::closeFile(source);
  // A temporary that cannot be removed is taken by a later run's clean-up.
  platform::removeFile(run.displayTemporary);
  run.displayTemporary.clear();
  platform::removeOnSecondInterrupt("");
}

}  // namespace

// What path is when writing the listing over it would overwrite the configuration file, the
// conference file or a work file, else empty; state is lookUpFile(path).
std::string_view protectedAs(const std::string& path, const FileLookup& state, const Run& run,
                             const std::string& configurationFile,
                             const std::string& conferenceFile) {
  if (!configurationFile.empty() && sameFile(state, configurationFile)) {
    return "is the configuration file";
  }
  if (!conferenceFile.empty() && sameFile(state, conferenceFile)) return "is the conference file";
  if (isWorkFile(path, state, run.workFileNames)) return "is a work file";
  return {};
}

void openDisplayFile(Run& run) {
  std::string named = resolveFileName(run.settings.outputFile.value_or(""), kListingFile);
  if (named.empty()) {
    failFatal("Bad file name", kListingFile + fileop::kOpen, named, kEmptyNameCause);
  }
  std::string configurationFile = resolveFileName(run.configurationFile, kRejectedName);
  std::string conferenceFile = resolveFileName(run.settings.inputFile.value_or(""), kRejectedName);
  std::string target = followLinks(named, kFollowLink);
  // With no link on the way, the name and its target are one; the status
  // found for the checks is the target's.
  FileLookup namedState = lookUpFile(named);
  FileLookup targetState = target == named ? namedState : lookUpFile(target);
  std::string_view protectedCause =
      protectedAs(named, namedState, run, configurationFile, conferenceFile);
  if (protectedCause.empty() && target != named) {
    protectedCause = protectedAs(target, targetState, run, configurationFile, conferenceFile);
  }
  if (!protectedCause.empty()) failFatal(kAccessText, kRejectedName, named, protectedCause);

  const FileStatus& status = targetState.status;
  const SystemError& missing = targetState.error;
  bool replacing = !missing;
  if (!replacing && missing.kind != ErrorKind::kNotFound) failSystem(missing, target, kTargetState);
  if (replacing && status.type == FileType::kDirectory) {
    failFatal(kAccessText, kListingFile + fileop::kOpen, target, kDirectoryCause);
  }
  run.displayTarget = target;
  if (platform::namesOwnDescriptor(target)) {
    // /dev/stdout and the like: written as the program's own output is,
    // where it stands, never emptied, replaced or renamed over.
    if (!replacing) failSystem(missing, target, kListingFile + fileop::kOpen);
    platform::File file;
    if (SystemError error = platform::openOwnDescriptor(target, file)) {
      failSystem(error, target, kListingFile + fileop::kOpen);
    }
    run.display = adoptTextWriter(file, target, kListingFile);
    return;
  }
  if (replacing && status.type != FileType::kRegular) {
    // A device or a FIFO cannot be replaced; it takes the listing as it comes.
    // A FIFO that no program reads is refused at once: the run would wait
    // for a reader for ever, holding the folder's lock.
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
  platform::removeOnSecondInterrupt(temporary);
  run.display = adoptTextWriter(file, target, kListingFile);
  // A rename would leave the other names with the old listing.
  if (replacing && status.links > 1) run.displayInPlace = true;
  if (replacing) keepWhatItCarried(run, file, target, status);
}

void finishDisplayFile(Run& run) {
  // A device or a FIFO that cannot be synced has taken the bytes all the same.
  syncWriter(run.display);
}

void commitDisplayFile(Run& run) {
  if (!isOpen(run.display)) return;
  failAt(run.display.blocks, kCommitFile);
  closeWriter(run.display);
  if (run.displayTemporary.empty()) return;
  if (!run.displayInPlace) {
    // The rename is the point of no return: an interrupt before it ends the
    // run with the old listing in place, one after it comes too late.
    holdInterruptsOrEnd();
    bool kept = false;
    SystemError error = platform::replaceFile(run.displayTemporary, run.displayTarget, kept);
    platform::releaseInterrupts(!error || kept);
    // The old listing gone and the new one unable to take its name: it
    // stays, and the report names it, for the operator to rename.
    if (error && kept) {
      std::string temporary = run.displayTemporary;
      run.displayTemporary.clear();
      platform::removeOnSecondInterrupt("");
      failSystem(error, temporary, kRename);
    }
    // A mount point, or a rename refused in a sticky folder: the listing is
    // written over the old one instead.
    if (error && !platform::rewriteMayServe(error)) failSystem(error, run.displayTarget, kRename);
    run.displayInPlace = static_cast<bool>(error);
  }
  if (run.displayInPlace) {
    rewriteInPlace(run);
    removeStaleTemporariesBeside(run.displayTarget);
    return;
  }
  run.displayTemporary.clear();
  platform::removeOnSecondInterrupt("");
  if (SystemError error = platform::syncDirectory(directoryOf(run.displayTarget))) {
    failSystem(error, run.displayTarget, kDirectorySync);
  }
  removeStaleTemporariesBeside(run.displayTarget);
}

}  // namespace orvanel
