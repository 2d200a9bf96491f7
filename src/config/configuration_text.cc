#include "config/configuration_text.h"

#include <string_view>
#include <utility>

#include "base/cp437.h"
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
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  ConfigurationText text;
  text.bytes = std::move(bytes);
  std::string_view body = text.bytes;
  bool utf8 = body.substr(0, kByteOrderMark.size()) == kByteOrderMark;
  if (utf8) body.remove_prefix(kByteOrderMark.size());
  std::vector<std::string_view> lines;
  // Line ends and Ctrl-Z are ASCII, never part of a UTF-8 sequence: the
  // lines are the same before and after the conversion.
  splitTextLines(body, lines);
  if (!utf8) {
    text.lines.assign(lines.begin(), lines.end());
    return text;
  }
  text.lines.resize(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string why;
    if (!cp437FromUtf8(lines[i], text.lines[i], why)) {
      text.unconverted.push_back({i + 1, why});
    }
  }
  return text;
}

}  // namespace orvanel
