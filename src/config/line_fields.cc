#include "config/line_fields.h"

namespace orvanel {

std::optional<std::vector<std::string>> splitLineFields(const std::string& line,
                                                        std::size_t colonCount) {
  // The key before the "=" never holds a colon, so the first colon of the
  // line is the first one after it.
  std::size_t equals = line.find('=');
  std::size_t start = equals == std::string::npos ? 0 : equals + 1;
  std::vector<std::string> fields;
  fields.reserve(colonCount + 1);
  for (std::size_t i = 0; i < colonCount; ++i) {
    std::size_t colon = line.find(':', start);
    if (colon == std::string::npos) return std::nullopt;
    fields.push_back(line.substr(start, colon - start));
    start = colon + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

}  // namespace orvanel
