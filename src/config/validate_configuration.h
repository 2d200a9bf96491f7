#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/configuration_text.h"
#include "state/run_state.h"

namespace orvanel {

// The validation pass: creates TEMPHOLD (left open in run.forumLines), takes
// every entry line of text (the lines after the leading lines) into the
// settings and tables, and checks the required keys. Ends the run at the
// first rejected line or missing key.
void validateConfiguration(Run& run, const ConfigurationText& text);

// One entry line as the validation pass takes it: into the settings and
// tables, or the end of the run with its rejection display.
void validateEntry(Run& run, const std::string& line);

// The messages of the required keys that settings lack, in the order they
// are checked.
std::vector<std::string_view> missingEntries(const Settings& settings);

// The colour rule: four characters, "@X", and a fourth character whose code is
// not above that of "F". The third character is not examined.
bool isValidColourCode(std::string_view value);

}  // namespace orvanel
