#pragma once

#include "run/run_state.h"

namespace orvanel {

// Puts the completed listing in place of the display file (closing sequence).
void commitDisplayFile(Run& run);

}  // namespace orvanel
