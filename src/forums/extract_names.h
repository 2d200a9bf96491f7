#pragma once

#include <cstdint>
#include <string>

#include "state/run_state.h"

namespace orvanel {

// Copies the name of every whole record of the conference file into TEMP and
// returns their number. TEMP is left open for reading in run.nameRecords.
std::int64_t extractNames(Run& run, const std::string& inputFile);

}  // namespace orvanel
