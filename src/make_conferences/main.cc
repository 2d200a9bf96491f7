// Makes a board's conference file from a text list of names: one name a line,
// each becoming one 213-byte record in the order of the list; an empty line
// makes an empty record. The name stands in the record's first 14 bytes,
// blank-padded; the other bytes are NUL.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/line_stops.h"
#include "base/run_end.h"
#include "config/configuration_encoding.h"
#include "files/text_file.h"
#include "forums/work_records.h"
#include "platform/command_line.h"
#include "platform/conventions.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "screens/program_notice.h"

namespace {

constexpr const char* kUsage = "Usage: orvanel-make-conferences NAMES.TXT CONFERENCE-FILE\n";

constexpr const char* kHelp =
    "Writes one 213-byte conference record for each line of NAMES.TXT; an empty\n"
    "line gives an empty record. Names have at most 14 characters; every longer\n"
    "one is reported with its line, and then nothing is written.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and the licence, and exit\n"
    "\n"
    "Exit status: 0 written, 1 an error (said on standard error), 2 a usage\n"
    "error.\n";

// Bytes as they are, so that every system says the same.
void printError(const std::string& text) {
  orvanel::platform::writeFile(orvanel::platform::standardError(), text.data(), text.size());
}

int fail(const std::string& message) {
  printError("orvanel-make-conferences: " + message + "\n");
  return 1;
}

// Standard output that cannot take the answer is an error.
int printOrFail(const std::string& text) {
  if (orvanel::platform::SystemError error = orvanel::platform::writeFile(
          orvanel::platform::standardOutput(), text.data(), text.size())) {
    return fail("write error: " + orvanel::platform::systemMessage(error));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orvanel;
  const std::vector<std::string> arguments = platform::programArguments(argc, argv);
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h" ||
                                platform::isSystemHelpSwitch(arguments[0]))) {
    return printOrFail(std::string(kUsage) + kHelp + helpFooter("orvanel-make-conferences"));
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    return printOrFail(versionText("orvanel-make-conferences"));
  }
  if (arguments.size() != 2) {
    printError(kUsage);
    return 2;
  }
  const std::string& listName = arguments[0];
  const std::string& outputName = arguments[1];

  std::string records;
  // Every bad line is reported, so that one run shows all there is to mend.
  int badLines = 0;
  try {
    TextReader reader = openTextReader(listName, FailureSite{});
    TextBlock bytes;
    std::vector<std::string_view> lines;
    readAllLines(reader, bytes, lines);
    closeReader(reader);
    // Read as a configuration is, so that any editor's list gives the
    // board's code page 437 names.
    std::string why;
    const ConfigurationReading reading = configurationReadingOf(textOf(bytes), why);
    std::string decoded;
    lines.clear();
    splitTextLines(configurationBody(textOf(bytes), reading, decoded), lines);
    std::string line;
    for (std::size_t number = 1; number <= lines.size(); ++number) {
      std::string message = "orvanel-make-conferences: " + listName;
      message += ':';
      message += std::to_string(number);
      message += ": ";
      if (!configuredText(lines[number - 1], reading, line, why)) {
        message += why;
      } else if (line.size() > kConferenceNameLength) {
        message += "name longer than ";
        message += std::to_string(kConferenceNameLength);
        message += " characters: '";
        message += line;
        message += "'";
      } else {
        message.clear();
      }
      if (!message.empty()) {
        message += '\n';
        printError(message);
        ++badLines;
        continue;
      }
      std::string record(kConferenceRecordLength, '\0');
      if (!line.empty()) {
        line.resize(kConferenceNameLength, ' ');
        record.replace(0, kConferenceNameLength, line);
      }
      records += record;
    }
  } catch (const RunEnd& end) {
    return fail(listName + ": " + end.failureText);
  }
  if (badLines > 0) {
    return fail(std::to_string(badLines) + (badLines == 1 ? " bad line" : " bad lines") + " in " +
                listName + "; nothing written");
  }

  platform::File file;
  platform::SystemError error =
      platform::openFile(outputName, platform::OpenMode::kWriteTruncate, file);
  if (error) return fail(outputName + ": " + platform::systemMessage(error));
  error = platform::writeFile(file, records.data(), records.size());
  platform::SystemError closed = platform::closeFile(file);
  if (!error) error = closed;
  if (error) return fail(outputName + ": " + platform::systemMessage(error));
  const std::size_t count = records.size() / kConferenceRecordLength;
  return printOrFail(outputName + ": " + std::to_string(count) +
                     (count == 1 ? " conference record" : " conference records") + " written\n");
}
