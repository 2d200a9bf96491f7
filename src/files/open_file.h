#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/run_end.h"
#include "platform/files.h"

namespace orvanel {

// Opens path (name already resolved) or ends the run with the fatal error
// report at site + fileop::kOpen. An interruption of a blocking open (a
// FIFO) ends the run when an interrupt is pending, else the open is made again.
platform::File openFileOrFail(const std::string& path, platform::OpenMode mode, FailureSite site);

// Reads up to size bytes at the file's current position into data and
// returns how many came: fewer only at the end of the file, 0 there. A
// failure ends the run with the fatal error report at site +
// fileop::kRead. A read that an interruption cut short goes on, as the open
// above is made again.
std::size_t readOrFail(const platform::File& file, char* data, std::size_t size,
                       const std::string& path, FailureSite site);

// Ends the run with "Path/File access error" when the open file is a
// directory, which opens for reading as if it were a file. Returns the size
// of a regular file, -1 for any other kind or when the status is not known.
std::int64_t failOnDirectory(const platform::File& file, const std::string& path, FailureSite site);

// Creates a new file beside target (in its directory) under a name no other
// file has, for writing, and sets temporary to that name; the file is to
// replace target once complete (platform::replaceFile). New-file
// permissions apply. Returns what went wrong; nothing ends the run here.
// Deletes the temporaries of createTemporaryBeside's naming beside target
// whose process no longer runs (a run killed outright or cut by a power
// failure left them), and the backups of the old file that the system's
// replace left under that naming (platform::replaceBackupEnding). Failures
// are passed over: a later run tries again.
void removeStaleTemporariesBeside(const std::string& target);

platform::SystemError createTemporaryBeside(const std::string& target, platform::File& file,
                                            std::string& temporary);

}  // namespace orvanel
