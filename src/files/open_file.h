#pragma once

#include <string>

#include "base/run_end.h"
#include "platform/files.h"

namespace orvanel {

// Opens path (name already resolved) or ends the run with the fatal error
// report at address + fileop::kOpen. An interruption of a blocking open (a
// FIFO) ends the run when an interrupt is pending, else the open is made again.
platform::File openFileOrFail(const std::string& path, platform::OpenMode mode, Address address);

// Ends the run with "Path/File access error" when the open file is a
// directory, which opens for reading as if it were a file.
void failOnDirectory(const platform::File& file, const std::string& path, Address address);

}  // namespace orvanel
