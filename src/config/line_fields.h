#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orvanel {

// The text after the line's first "=", cut at its first colonCount colons
// into colonCount + 1 fields. Nothing is trimmed, a field may be empty, and
// the last field runs to the end of the line, further colons included.
// Nothing when the text holds fewer than colonCount colons.
std::optional<std::vector<std::string>> splitLineFields(const std::string& line,
                                                        std::size_t colonCount);

}  // namespace orvanel
