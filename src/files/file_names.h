#pragma once

#include <string>

#include "base/paths.h"
#include "base/run_end.h"

namespace orvanel {

// The file a name stands for. "/" and "\" both separate directories. Each
// component is matched without regard to ASCII letter case: an exact match
// wins, else the first directory entry in byte order that matches; a component
// with no match, and all after it, are kept as written (so a new file is
// created under the name as written).
std::string resolveFileName(const std::string& name);

// As above, for a file the run is about to open at address: a directory on
// the path that cannot be read ends the run with the fatal error report at
// address + fileop::kOpen, since the name as written could be another file.
std::string resolveFileName(const std::string& name, Address address);

// True when the resolved name exists (of any kind).
bool fileExists(const std::string& resolved);

// True when both names lead to the same existing file.
bool sameFile(const std::string& a, const std::string& b);

// The file that path stands for once every link on the way is followed; a
// link that cannot be read ends the run at address.
std::string followLinks(const std::string& path, Address address);

// The work files of a run, in the order the clean-up deletes them.
inline constexpr const char* kWorkFiles[] = {"THOLD", "TEMPX", "TEMPHOLD", "TEMP", "CONFSEQ"};

// True when path is one of the run's work files: the same file as one that
// exists, or, for one not there yet, its name in the current directory in any
// letter case. A link is taken as it is; follow it first to know its target.
bool isWorkFile(const std::string& path);

// Deletes each work file in the current directory that exists as a regular
// file or link; a directory of such a name is passed over.
void removeWorkFiles();

}  // namespace orvanel
