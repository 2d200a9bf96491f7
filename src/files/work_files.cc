/*
 * Ties each work file's name to the file the run itself put there. Creation insists on a name not
 * in use and records the status of the open file; a later open takes the status again and compares
 * the two, so a swapped file is noticed even though its name is right. Making a file anew
 * withdraws the old record before creating the next.
 */
#include "files/work_files.h"

#include "files/file_identity.h"
#include "files/open_file.h"

namespace orvanel {

namespace {

using platform::ErrorKind;
using platform::SystemError;

std::size_t indexOf(WorkFile file) {
  return static_cast<std::size_t>(file);
}

}  // namespace

OpenedWorkFile createWorkFile(const WorkFileNames& names, WorkFilesMade& made, WorkFile file,
                              Address address) {
  OpenedWorkFile opened;
  opened.path = workFileName(names, file);
  SystemError error;
  do {
    error = platform::openFile(opened.path, platform::OpenMode::kCreateNew, opened.file);
  } while (error.kind == ErrorKind::kInterrupted && retryAfterSignal());
  // The clean-up removed it: whatever stands there now was put there since.
  if (error.kind == ErrorKind::kExists) {
    failFatal(kAccessText, address + fileop::kOpen, opened.path, causeOf(error));
  }
  if (error) failSystem(error, opened.path, address + fileop::kOpen);
  platform::FileStatus status;
  // Asked of the open file rather than of its path, so the record describes the file just created
  // even if the name has changed hands meanwhile.
  if (SystemError failed = platform::fileStatus(opened.file, status)) {
    platform::closeFile(opened.file);
    failSystem(failed, opened.path, address + fileop::kOpen);
  }
  made.status[indexOf(file)] = status;
  made.made[indexOf(file)] = true;
  return opened;
}

OpenedWorkFile recreateWorkFile(const WorkFileNames& names, WorkFilesMade& made, WorkFile file,
                                Address address) {
  const std::string path = workFileName(names, file);
  SystemError error = platform::removeFile(path);
  if (error && error.kind != ErrorKind::kNotFound) {
    failSystem(error, path, address + fileop::kOpen);
  }
  // Cleared before creating: if that fails, no record of the deleted file remains.
  made.made[indexOf(file)] = false;
  return createWorkFile(names, made, file, address);
}

OpenedWorkFile reopenWorkFile(const WorkFileNames& names, const WorkFilesMade& made, WorkFile file,
                              Address address) {
  OpenedWorkFile opened;
  opened.path = workFileName(names, file);
  opened.file = openFileOrFail(opened.path, platform::OpenMode::kReadNoFollow, address);
  if (!made.made[indexOf(file)]) return opened;
  platform::FileStatus status;
  SystemError error = platform::fileStatus(opened.file, status);
  // The file is closed before either failure ends the run, since the caller never receives it.
  if (error || !isSameFile(status, made.status[indexOf(file)])) {
    platform::closeFile(opened.file);
    if (error) failSystem(error, opened.path, address + fileop::kOpen);
    failFatal(kAccessText, address + fileop::kOpen, opened.path, "not the file the run made");
  }
  return opened;
}

}  // namespace orvanel
