#pragma once

#include "state/run_state.h"

namespace orvanel {

// Writes the display file: for each network, its pages; then every byte of
// it is written out and synced. Leaves the display file and THOLD open for
// the closing sequence.
void writeListing(Run& run);

}  // namespace orvanel
