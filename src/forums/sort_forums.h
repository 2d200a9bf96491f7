#pragma once

#include <cstdint>
#include <string>

#include "state/run_state.h"

namespace orvanel {

// Sorts the forum lines of TEMPHOLD by name ("A") or number ("N") into TEMPX
// and loads them into THOLD, one record per forum.
void sortForums(Run& run, const std::string& sortOrder, std::int64_t forumCount);

}  // namespace orvanel
