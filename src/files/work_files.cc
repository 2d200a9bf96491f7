/*
 * Makes, remakes and reopens work files, checking on reopening that a name still leads to the file
 * that was made. Creation records the new file's status in the caller's WorkFilesMade, and
 * reopening compares against that record, so both must be given the same one. Remaking deletes and
 * then creates, which replaces the record.
 */
#include "files/work_files.h"

#include "files/file_identity.h"
#include "files/open_file.h"
#include "files/system_failure.h"

namespace orvanel {

namespace {

using platform::ErrorKind;
using platform::SystemError;

std::size_t indexOf(WorkFile file) {
  return static_cast<std::size_t>(file);
}

}  // namespace

OpenedWorkFile createWorkFile(const WorkFileNames& names, WorkFilesMade& made, WorkFile file,
                              FailureSite site) {
  OpenedWorkFile opened;
  opened.path = workFileName(names, file);
  SystemError error;
  do {
    error = platform::openFile(opened.path, platform::OpenMode::kCreateNew, opened.file);
  } while (error.kind == ErrorKind::kInterrupted && retryAfterSignal());
  // The clean-up removed it: whatever stands there now was put there since.
  if (error.kind == ErrorKind::kExists) {
    failFatal(kAccessText, site + fileop::kOpen, opened.path, causeOf(error));
  }
  if (error) failSystem(error, opened.path, site + fileop::kOpen);
  platform::FileStatus status;
  // Asked of the open file, not of its path, so the record describes this very file even if the
  // name is changed meanwhile.
  if (SystemError failed = platform::fileStatus(opened.file, status)) {
    platform::closeFile(opened.file);
    failSystem(failed, opened.path, site + fileop::kOpen);
  }
  made.status[indexOf(file)] = status;
  made.made[indexOf(file)] = true;
  return opened;
}

OpenedWorkFile recreateWorkFile(const WorkFileNames& names, WorkFilesMade& made, WorkFile file,
                                FailureSite site) {
  const std::string path = workFileName(names, file);
  SystemError error = platform::removeFile(path);
  // A file already gone is no failure: the name only has to be free for kCreateNew.
  if (error && error.kind != ErrorKind::kNotFound) {
    failSystem(error, path, site + fileop::kOpen);
  }
  // Cleared before creating, so that if creation fails the deleted file's status no longer counts
  // as a record.
  made.made[indexOf(file)] = false;
  return createWorkFile(names, made, file, site);
}

OpenedWorkFile reopenWorkFile(const WorkFileNames& names, const WorkFilesMade& made, WorkFile file,
                              FailureSite site) {
  OpenedWorkFile opened;
  opened.path = workFileName(names, file);
  opened.file = openFileOrFail(opened.path, platform::OpenMode::kReadNoFollow, site);
  if (!made.made[indexOf(file)]) return opened;
  platform::FileStatus status;
  SystemError error = platform::fileStatus(opened.file, status);
  // The error is tested first, so a status that was not obtained is never compared.
  if (error || !isSameFile(status, made.status[indexOf(file)])) {
    platform::closeFile(opened.file);
    if (error) failSystem(error, opened.path, site + fileop::kOpen);
    failFatal(kAccessText, site + fileop::kOpen, opened.path, "not the file the run made");
  }
  return opened;
}

}  // namespace orvanel
