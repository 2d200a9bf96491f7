#pragma once

#include <cstdint>
#include <string>

#include "files/file_names.h"
#include "state/run_state.h"

namespace orvanel {

// Copies the name of every whole record of the conference file into TEMP and
// returns their number. TEMP is left open for reading in run.nameRecords.
std::int64_t extractNames(Run& run, const std::string& inputFile);

// True when the conference file path (target once its links are followed;
// state is lookUpFile(path)) is one of the run's work files, which
// extraction refuses: it would be read while it is being written.
bool conferenceIsWorkFile(const Run& run, const std::string& path, const std::string& target,
                          const FileLookup& state);

}  // namespace orvanel
