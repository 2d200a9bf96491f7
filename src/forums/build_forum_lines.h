#pragma once

#include <cstdint>

#include "state/run_state.h"

namespace orvanel {

// Appends a forum line to TEMPHOLD for every named conference up to the forum
// limit that lies in a range, counts them, and closes TEMPHOLD and TEMP.
void buildForumLines(Run& run, std::int64_t nameCount);

}  // namespace orvanel
