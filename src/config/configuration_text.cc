#include "config/configuration_text.h"

#include <memory>
#include <utility>

#include "base/line_stops.h"
#include "base/text.h"
#include "config/entry_line.h"
#include "config/leading_lines.h"
#include "files/file_names.h"
#include "platform/file_name_form.h"

namespace orvanel {

namespace {

// The key of a line that names a file, as written, or empty.
std::string_view fileNameKey(std::string_view line) {
  const KeyInfo* key = findKey(line);
  if (key == nullptr || (key->key != EntryKey::kInput && key->key != EntryKey::kOutput)) return {};
  return line.substr(0, key->text.size());
}

// Completes text, whose bytes hold the file and whose lines are those
// splitTextLines gives of them: its reading is taken, and the lines become
// what that reading and this system make of them.
void readCharacters(ConfigurationText& text) {
  text.reading = configurationReadingOf(textOf(text.bytes), text.notUtf8);
  const platform::FileNameForm form = platform::fileNameForm();
  // Bytes that are the board's own, on a system whose names are bytes, are
  // already what every line should be.
  if (text.reading == ConfigurationReading::kCp437 && form == platform::FileNameForm::kBytes) {
    text.writtenLines = text.lines;
    return;
  }
  std::string decoded;
  std::string_view body = configurationBody(textOf(text.bytes), text.reading, decoded);
  if (text.reading == ConfigurationReading::kUtf16Le ||
      text.reading == ConfigurationReading::kUtf16Be) {
    text.written.bytes = std::make_unique_for_overwrite<char[]>(decoded.size() + 1);
    text.written.capacity = decoded.size() + 1;
    text.written.size = decoded.size();
    decoded.copy(text.written.bytes.get(), decoded.size());
    body = textOf(text.written);
  } else {
    // Moved, the file's bytes stay where body points.
    text.written = std::move(text.bytes);
  }
  // Line ends and Ctrl-Z are ASCII, never part of a UTF-8 sequence: the
  // lines are the same before and after the conversion. A mark alone on the
  // last line is no line of the text after it.
  text.writtenLines.clear();
  splitTextLines(body, text.writtenLines);
  text.lines = text.writtenLines;
  // Each character turns into one byte, never more than its UTF-8 took, and
  // a name loses bytes or keeps them, so the converted lines fit in as many
  // bytes as the body.
  TextBlock converted;
  converted.bytes = std::make_unique_for_overwrite<char[]>(body.size() + 1);
  converted.capacity = body.size() + 1;
  const std::size_t firstEntry = firstEntryLine(text);
  std::string line;
  std::string why;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    const std::string_view key = i < firstEntry ? std::string_view() : fileNameKey(text.lines[i]);
    bool read = true;
    if (key.empty()) {
      read = configuredText(text.lines[i], text.reading, line, why);
    } else {
      read = configuredFileName(text.lines[i].substr(key.size()), text.reading, form, line, why);
      line.insert(0, key);
    }
    if (!read) text.unconverted.push_back({i + 1, why});
    char* at = converted.bytes.get() + converted.size;
    line.copy(at, line.size());
    text.lines[i] = std::string_view(at, line.size());
    converted.size += line.size();
  }
  text.bytes = std::move(converted);
}

}  // namespace

ConfigurationText readConfiguration(const std::string& name) {
  constexpr FailureSite kConfigurationFile{phase::kRunControl, 0x10};
  TextReader reader = openTextReader(resolveFileName(name, kConfigurationFile), kConfigurationFile);
  ConfigurationText text;
  readAllLines(reader, text.bytes, text.lines, kConfigurationBound,
               "larger than 64 MiB, more than any configuration holds");
  closeReader(reader);
  readCharacters(text);
  return text;
}

ConfigurationText configurationTextOf(std::string_view bytes) {
  ConfigurationText text;
  text.bytes.bytes = std::make_unique_for_overwrite<char[]>(bytes.size() + 1);
  text.bytes.capacity = bytes.size() + 1;
  text.bytes.size = bytes.size();
  bytes.copy(text.bytes.bytes.get(), bytes.size());
  splitTextLines(textOf(text.bytes), text.lines);
  readCharacters(text);
  return text;
}

}  // namespace orvanel
