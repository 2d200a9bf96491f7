#include "config/configuration_text.h"

#include <string_view>
#include <utility>

#include "base/line_stops.h"
#include "files/file_names.h"
#include "files/text_file.h"

namespace orvanel {

ConfigurationText readConfiguration(const std::string& name) {
  constexpr Address kConfigurationFile{phase::kRunControl, 0x10};
  TextReader reader = openTextReader(resolveFileName(name, kConfigurationFile), kConfigurationFile);
  TextBlock text;
  std::vector<std::string_view> lines;
  readAllLines(reader, text, lines);
  closeReader(reader);
  return configurationTextOf(std::string(textOf(text)));
}

ConfigurationText configurationTextOf(std::string bytes) {
  ConfigurationText text;
  text.bytes = std::move(bytes);
  std::vector<std::string_view> lines;
  splitTextLines(text.bytes, lines);
  text.lines.assign(lines.begin(), lines.end());
  return text;
}

}  // namespace orvanel
