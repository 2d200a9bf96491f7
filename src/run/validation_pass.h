#pragma once

#include "config/configuration_text.h"
#include "state/run_state.h"

namespace orvanel {

// The validation pass: creates TEMPHOLD (left open in run.forumLines), takes
// every entry line of text (the lines after the leading lines) into the
// settings and tables, writes each configured forum's line to TEMPHOLD, and
// checks the required keys. Ends the run at the first refused line or
// missing key with its report.
void validateConfiguration(Run& run, const ConfigurationText& text);

}  // namespace orvanel
