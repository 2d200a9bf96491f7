#pragma once

#include <string>

#include "state/run_state.h"

namespace orvanel {

// Each takes a whole "NDESC=", "NETCONF=" or "CONF=" line as read, and either
// accepts it or ends the run with its rejection display.
void addNetworkDefinition(Run& run, const std::string& line);
void addRangeDefinition(Run& run, const std::string& line);
// Writes the forum line to TEMPHOLD and counts it.
void addConfiguredForum(Run& run, const std::string& line);

}  // namespace orvanel
