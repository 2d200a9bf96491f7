#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration_text.h"
#include "config/entry_line.h"
#include "state/network_table.h"
#include "state/settings.h"

namespace orvanel {

// Takes an accepted entry into the settings and tables; a configured forum
// (CONF=) is the caller's to write. A definition past its table's capacity
// is refused instead, and nothing is taken.
std::optional<Refusal> applyEntry(const Entry& entry, Settings& settings, NetworkTable& networks,
                                  RangeTable& ranges);

// The required keys in the order they are checked, with the message of each.
struct RequiredKey {
  std::string_view key;      // "SORT="
  std::string_view message;  // "'SORT=' Entry Missing!"
};
inline constexpr RequiredKey kRequiredKeys[] = {
    {"SORT=", "'SORT=' Entry Missing!"},
    {"NUMCOL=", "'NUMCOL=' Entry Missing!"},
    {"INPUT=", "'INPUT=' Entry Missing!"},
    {"OUTPUT=", "'OUTPUT=' Entry Missing!"},
};

// The required keys that settings lack, in the order they are checked.
std::vector<RequiredKey> missingEntries(const Settings& settings);

// Why a required key is missing, for the line on standard error: the line it
// points at (0 for none; then column is 0 too) and the cause. When a leading
// line begins with the key, or else holds another entry, the cause says that
// the first three lines are the board's name and two header lines and names
// that line.
struct MissingCause {
  std::size_t line = 0;
  std::size_t column = 0;
  std::string cause;
};
MissingCause missingEntryCause(const ConfigurationText& text, std::string_view key);

}  // namespace orvanel
