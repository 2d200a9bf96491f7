// Any bytes as a configuration file, through the first reading and the
// validation pass. The pass touches no file but the configuration file and
// TEMPHOLD, so the fuzzer cannot make it write elsewhere.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "base/run_end.h"
#include "config/entry_line.h"
#include "config/leading_lines.h"
#include "console/console.h"
#include "files/file_names.h"
#include "fuzz/fuzz_support.h"
#include "run/validation_pass.h"
#include "screens/start_and_close.h"
#include "state/run_state.h"

namespace orvanel::fuzz {
namespace {

bool isTypeLetter(char c) {
  return c == 'P' || c == 'R' || c == 'S';
}

// What a run holds after the pass, whether or not it ended it: the tables
// within their capacities and every entry as validation lets it through.
void checkTables(const Run& run) {
  FUZZ_CHECK(run.networks.size() <= kNetworkCapacity);
  FUZZ_CHECK(run.ranges.size() <= kRangeCapacity);
  for (const NetworkEntry& network : run.networks) {
    FUZZ_CHECK(network.description.size() >= 2 && network.description.size() <= 17);
  }
  for (const RangeEntry& range : run.ranges) {
    FUZZ_CHECK(range.lowBound >= 0 && range.lowBound <= range.highBound);
    FUZZ_CHECK(isTypeLetter(range.typeLetter));
  }
}

void checkAccepted(const Run& run) {
  const Settings& settings = run.settings;
  FUZZ_CHECK(settings.sortOrder && (*settings.sortOrder == "A" || *settings.sortOrder == "N"));
  FUZZ_CHECK(settings.numberColumn &&
             (*settings.numberColumn == "LEFT" || *settings.numberColumn == "RIGHT"));
  FUZZ_CHECK(settings.inputFile && settings.outputFile);
  FUZZ_CHECK(settings.bottomLine.size() <= 70);
  FUZZ_CHECK(settings.netLine.size() <= 78);
  for (const std::string* code :
       {&settings.nameColour, &settings.typeColour, &settings.numberColour, &settings.frameColour,
        &settings.titleColour, &settings.networkColour, &settings.bottomLineColour,
        &settings.moreColour}) {
    FUZZ_CHECK(isValidColourCode(*code));
  }
}

// One forum line per configured forum, each ended by CR LF.
void checkForumLines(const Run& run) {
  std::string lines = readBytes("TEMPHOLD");
  std::int64_t ends = 0;
  for (std::size_t at = lines.find("\r\n"); at != std::string::npos;
       at = lines.find("\r\n", at + 2)) {
    ++ends;
  }
  FUZZ_CHECK(ends == run.forumCount);
  FUZZ_CHECK(lines.empty() || lines.size() >= 2 && lines.compare(lines.size() - 2, 2, "\r\n") == 0);
}

// Every line read on its own: a refusal names a cause and a column within
// the line or just past its end.
void checkLineReadings(std::string_view bytes) {
  const ConfigurationText text = configurationTextOf(bytes);
  for (std::string_view line : text.lines) {
    EntryReading reading = readEntryLine(line);
    if (const Refusal* refusal = std::get_if<Refusal>(&reading)) {
      FUZZ_CHECK(!refusal->cause.empty());
      FUZZ_CHECK(refusal->column >= 1 && refusal->column <= line.size() + 1);
    }
  }
}

}  // namespace
}  // namespace orvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvanel;
  fuzz::enterScratchDirectory();
  removeWorkFiles();
  fuzz::writeBytes("BOARD.CFG", data, size);

  Console console;
  std::string transcript;
  openCaptureConsole(console, &transcript);
  Run run(console);
  bool accepted = false;
  try {
    consoleClear(console);
    const ConfigurationText configuration = readConfiguration("BOARD.CFG");
    // Read into the board's code page, no line grows.
    FUZZ_CHECK(configuration.lines.size() == configuration.writtenLines.size());
    for (std::size_t i = 0; i < configuration.lines.size(); ++i) {
      FUZZ_CHECK(configuration.lines[i].size() <= configuration.writtenLines[i].size());
    }
    readLeadingLines(run, configuration);
    showStartScreen(console);
    showRule(console);
    validateConfiguration(run, configuration);
    accepted = true;
  } catch (const RunEnd& end) {
    // Validation rejects with a report and exit code 1; nothing in it may
    // fail as a fatal error on a readable file.
    FUZZ_CHECK(!end.fatal);
    FUZZ_CHECK(end.exitCode == kConfigurationErrorExit);
  }
  fuzz::checkTables(run);
  if (accepted) fuzz::checkAccepted(run);
  closeAllFiles(run);
  fuzz::checkForumLines(run);
  consoleFinish(console, false);
  FUZZ_CHECK(!transcript.empty());
  fuzz::checkLineReadings(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
