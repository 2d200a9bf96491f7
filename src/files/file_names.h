#pragma once

#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/run_end.h"
#include "platform/files.h"

namespace orvanel {

// The file a name stands for. A drive letter is first moved to the folder
// its variable names (files/drive_letters.h). "/" and "\" both separate
// directories. Each
// component is matched without regard to ASCII letter case: an exact match
// wins, else the first directory entry in byte order that matches; a component
// with no match, and all after it, are kept as written (so a new file is
// created under the name as written), but for trailing blanks and dots: as
// on DOS and Windows, a component with no match as written matches, and is
// created, without them.
std::string resolveFileName(const std::string& name);

// As above, for a file the run is about to open at site: a directory on
// the path that cannot be read ends the run with the fatal error report at
// site + fileop::kOpen, since the name as written could be another file;
// so does a drive letter that no variable maps where the system has none.
// A name holding a NUL byte is "Bad file name" there, before any look-up
// (the standard-error line shows the NUL as ^@).
std::string resolveFileName(const std::string& name, FailureSite site);

// True when the resolved name exists (of any kind).
bool fileExists(const std::string& resolved);

// True when both names lead to the same existing file.
bool sameFile(const std::string& a, const std::string& b);

// The file that path stands for once every link on the way is followed; a
// link that cannot be read ends the run at site. A name of one of the
// program's own descriptors (platform::namesOwnDescriptor) is not followed.
std::string followLinks(const std::string& path, FailureSite site);

// What the system said of the file a name leads to (links followed): the
// failure, or its status.
struct FileLookup {
  platform::SystemError error;
  platform::FileStatus status;
};
FileLookup lookUpFile(const std::string& path);

// True when state describes an existing file that other leads to as well.
bool sameFile(const FileLookup& state, const std::string& other);

// The work files of a run, in the order the clean-up deletes them.
inline constexpr const char* kWorkFiles[] = {"THOLD", "TEMPX", "TEMPHOLD", "TEMP", "CONFSEQ"};
enum class WorkFile { kThold, kTempx, kTempHold, kTemp, kConfSeq };

// The names the work files resolve to in the current directory, found by one
// reading of it. They hold while the run keeps the directory lock: only the
// run then creates or deletes work files, and creating or replacing one under
// its resolved name leaves every resolution as it was; deleting one goes
// through removeWorkFiles, which brings them up to date. Unknown, each name
// is resolved afresh.
struct WorkFileNames {
  bool known = false;
  std::array<std::string, std::size(kWorkFiles)> names;
};

// The resolved name of a work file: the one found before, or found now.
std::string workFileName(const WorkFileNames& names, WorkFile file);

// What resolveFileName gives for a work file, told from entries, the
// current directory's names as listed.
std::string resolveWorkFileIn(const std::vector<std::string>& entries, const char* work);

// True when path is one of the run's work files: the same file as one that
// exists, or, for one not there yet, its name in the current directory in any
// letter case. A link is taken as it is; follow it first to know its target.
// state is lookUpFile(path).
bool isWorkFile(const std::string& path, const FileLookup& state, const WorkFileNames& names);
bool isWorkFile(const std::string& path, const WorkFileNames& names);

// Deletes each work file in the current directory that exists as a regular
// file or link; a directory of such a name is passed over. names are used
// when known, else found by one reading of the directory; afterwards they
// are those that hold from then on (unknown when the directory could not be
// read).
void removeWorkFiles(WorkFileNames& names);
void removeWorkFiles();

}  // namespace orvanel
