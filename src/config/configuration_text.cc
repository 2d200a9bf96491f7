#include "config/configuration_text.h"

#include <memory>
#include <utility>

#include "base/cp437.h"
#include "base/line_stops.h"
#include "files/file_names.h"

namespace orvanel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Completes text, whose bytes hold the file and whose lines are those
// splitTextLines gives of them: a file that begins with a byte-order mark
// has its lines taken again from the bytes after it, turned into code page
// 437.
void readAsUtf8(ConfigurationText& text) {
  std::string_view body = textOf(text.bytes);
  if (body.substr(0, kByteOrderMark.size()) != kByteOrderMark) return;
  body.remove_prefix(kByteOrderMark.size());
  // Line ends and Ctrl-Z are ASCII, never part of a UTF-8 sequence: the
  // lines are the same before and after the conversion. A mark alone on the
  // last line is no line of the text after it.
  text.lines.clear();
  splitTextLines(body, text.lines);
  // Each character turns into one byte, never more than its UTF-8 took, so
  // the converted lines fit in as many bytes as the body.
  TextBlock converted;
  converted.bytes = std::make_unique_for_overwrite<char[]>(body.size() + 1);
  converted.capacity = body.size() + 1;
  std::string line;
  std::string why;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    if (!cp437FromUtf8(text.lines[i], line, why)) text.unconverted.push_back({i + 1, why});
    char* at = converted.bytes.get() + converted.size;
    line.copy(at, line.size());
    text.lines[i] = std::string_view(at, line.size());
    converted.size += line.size();
  }
  text.bytes = std::move(converted);
}

}  // namespace

ConfigurationText readConfiguration(const std::string& name) {
  constexpr Address kConfigurationFile{phase::kRunControl, 0x10};
  TextReader reader = openTextReader(resolveFileName(name, kConfigurationFile), kConfigurationFile);
  ConfigurationText text;
  readAllLines(reader, text.bytes, text.lines);
  closeReader(reader);
  readAsUtf8(text);
  return text;
}

ConfigurationText configurationTextOf(std::string_view bytes) {
  ConfigurationText text;
  text.bytes.bytes = std::make_unique_for_overwrite<char[]>(bytes.size() + 1);
  text.bytes.capacity = bytes.size() + 1;
  text.bytes.size = bytes.size();
  bytes.copy(text.bytes.bytes.get(), bytes.size());
  splitTextLines(textOf(text.bytes), text.lines);
  readAsUtf8(text);
  return text;
}

}  // namespace orvanel
