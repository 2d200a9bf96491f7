#pragma once

#include <array>
#include <iterator>
#include <string>

#include "base/run_end.h"
#include "files/file_names.h"
#include "platform/files.h"

namespace orvanel {

// The work files this run has made, each with its status when made. The
// board folder may be open to other users: a link or a file planted under a
// work file's name since then is not the file made, and is never written.
struct WorkFilesMade {
  std::array<platform::FileStatus, std::size(kWorkFiles)> status{};
  std::array<bool, std::size(kWorkFiles)> made{};
};

struct OpenedWorkFile {
  platform::File file;
  std::string path;
};

// Creates the work file new, for writing, never through a link, and keeps
// what it is. A file or link under its name (planted since the clean-up)
// ends the run with "Path/File access error" at site + fileop::kOpen;
// nothing is written to it.
OpenedWorkFile createWorkFile(const WorkFileNames& names, WorkFilesMade& made, WorkFile file,
                              FailureSite site);

// As createWorkFile, for a work file the run made before and now writes
// anew: the old one is deleted first.
OpenedWorkFile recreateWorkFile(const WorkFileNames& names, WorkFilesMade& made, WorkFile file,
                                FailureSite site);

// Opens the work file for reading, not through a link; once the run has
// made it, a name that leads to another file ends the run as above. One the
// run did not make (a test lays it out) is opened as it stands.
OpenedWorkFile reopenWorkFile(const WorkFileNames& names, const WorkFilesMade& made, WorkFile file,
                              FailureSite site);

}  // namespace orvanel
