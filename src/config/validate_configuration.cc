/*
 * Takes the configuration's entry lines one by one into the run's settings and tables, then checks
 * that the required keys were given. Each line is matched to a key by how it begins, and the key
 * decides how the rest is checked and where it is stored. A rejection ends the run from inside the
 * reporting call, so the code after such a call counts on a good value.
 */
#include "config/validate_configuration.h"

#include <optional>

#include "base/text.h"
#include "config/leading_lines.h"
#include "config/network_definitions.h"
#include "files/file_names.h"
#include "state/progress.h"
#include "state/reports.h"

namespace orvanel {

namespace {

// Both limits apply to the value without its key, and the rejection messages in validateEntry
// repeat them as text, so the two must change together.
constexpr std::size_t kBottomLineMaximum = 70;
constexpr std::size_t kNetLineMaximum = 78;

enum class Key {
  kNetworkDescription,
  kNetworkRange,
  kForum,
  kInput,
  kOutput,
  kSort,
  kNumberColumn,
  kBottomLine,
  kNetLine,
  kColour,
};

// colour is the setting a kColour entry fills and is null for the other keys, so it may be
// followed only in the kColour case.
struct KeyEntry {
  std::string_view text;
  Key key;
  std::string Settings::*colour;
};

const KeyEntry kKeys[] = {
    {"NDESC=", Key::kNetworkDescription, nullptr},
    {"NETCONF=", Key::kNetworkRange, nullptr},
    {"CONF=", Key::kForum, nullptr},
    {"INPUT=", Key::kInput, nullptr},
    {"OUTPUT=", Key::kOutput, nullptr},
    {"SORT=", Key::kSort, nullptr},
    {"NUMCOL=", Key::kNumberColumn, nullptr},
    {"BLINE=", Key::kBottomLine, nullptr},
    {"NETLINE=", Key::kNetLine, nullptr},
    {"XCNF=", Key::kColour, &Settings::nameColour},
    {"XTYP=", Key::kColour, &Settings::typeColour},
    {"XCFN=", Key::kColour, &Settings::numberColour},
    {"XHDB=", Key::kColour, &Settings::frameColour},
    {"XBBS=", Key::kColour, &Settings::titleColour},
    {"XNET=", Key::kColour, &Settings::networkColour},
    {"XBBG=", Key::kColour, &Settings::bottomLineColour},
    {"XMRE=", Key::kColour, &Settings::moreColour},
};

// Only the start of the line is compared, in any letter case: "sort=N" finds "SORT=", while "
// SORT=A" and "SORT =A" find nothing. No key in the table begins another, so the table's order
// does not affect the result.
const KeyEntry* findKey(const std::string& line) {
  for (const KeyEntry& entry : kKeys) {
    if (line.size() >= entry.text.size() &&
        equalIgnoringCase(std::string_view(line).substr(0, entry.text.size()), entry.text)) {
      return &entry;
    }
  }
  return nullptr;
}

void rejectWith(Run& run, const std::string& line, std::string_view message) {
  reportConfigError(run, line, {message}, EmptyLine::kNone);
}

}  // namespace

void validateEntry(Run& run, const std::string& line) {
  const KeyEntry* entry = findKey(line);
  // This call must not return, as entry is followed on the next line.
  if (entry == nullptr) reportInvalidEntry(run, line);
  // The value is kept exactly as written, blanks and letter case included, which is why "SORT=A "
  // and "SORT=a" are rejected.
  std::string value = line.substr(entry->text.size());
  Settings& settings = run.settings;
  switch (entry->key) {
    case Key::kNetworkDescription:
      addNetworkDefinition(run, line);
      break;
    case Key::kNetworkRange:
      addRangeDefinition(run, line);
      break;
    case Key::kForum:
      addConfiguredForum(run, line);
      break;
    case Key::kInput:
      settings.inputFile = value;
      break;
    case Key::kOutput:
      settings.outputFile = value;
      break;
    case Key::kSort:
      if (value != "A" && value != "N") reportInvalidEntry(run, line);
      // A repeated key overwrites the earlier value, so the last one counts.
      settings.sortOrder = value;
      break;
    case Key::kNumberColumn:
      if (value != "LEFT" && value != "RIGHT") {
        rejectWith(run, line, " Valid Entries = LEFT or RIGHT ");
      }
      settings.numberColumn = value;
      break;
    case Key::kBottomLine:
      if (value.size() > kBottomLineMaximum) {
        rejectWith(run, line, " Too Long! Maximum = 70 Characters ");
      }
      settings.bottomLine = value;
      break;
    case Key::kNetLine:
      if (value.size() > kNetLineMaximum) {
        rejectWith(run, line, " Too Long! Maximum = 78 Characters ");
      }
      settings.netLine = value;
      break;
    case Key::kColour:
      if (!isValidColourCode(value)) rejectWith(run, line, " Invalid Color Codes... ");
      settings.*(entry->colour) = value;
      break;
  }
}

// A key counts as given once its optional holds a value, even an empty one: "INPUT=" alone
// satisfies the check.
std::vector<std::string_view> missingEntries(const Settings& settings) {
  std::vector<std::string_view> missing;
  if (!settings.sortOrder) missing.push_back("'SORT=' Entry Missing!");
  if (!settings.numberColumn) missing.push_back("'NUMCOL=' Entry Missing!");
  if (!settings.inputFile) missing.push_back("'INPUT=' Entry Missing!");
  if (!settings.outputFile) missing.push_back("'OUTPUT=' Entry Missing!");
  return missing;
}

// The length is tested first so that the indexing stays in range. The casts matter where char is
// signed: byte 0x80 would be negative there and pass, but as 128 it is above 'F' (70).
bool isValidColourCode(std::string_view value) {
  return value.size() == 4 && value[0] == '@' && value[1] == 'X' &&
         static_cast<unsigned char>(value[3]) <= static_cast<unsigned char>('F');
}

void validateConfiguration(Run& run, const ConfigurationText& text) {
  constexpr Address kForumLinesFile{phase::kValidation, 0x10};
  CursorPosition progress = beginProgress(run.console, "Validating Configuration File : ");
  OpenedWorkFile forumLines =
      createWorkFile(run.workFiles, run.workFilesMade, WorkFile::kTempHold, kForumLinesFile);
  // The run holds the file before the first entry is read, so a rejection partway through finds it
  // there.
  run.forumLines = adoptTextWriter(forumLines.file, forumLines.path, kForumLinesFile);
  // Comment lines among the leading lines are passed over as the leading-line
  // reading passes over them, so both agree on where the entries begin.
  // One string takes each line in turn: its room, once grown, serves them all.
  std::string line;
  for (std::size_t i = firstEntryLine(text); i < text.lines.size(); ++i) {
    run.configurationLine = i + 1;
    line.assign(text.lines[i]);
    validateEntry(run, line);
  }
  run.configurationLine = 0;
  endProgress(run.console, progress);
  std::vector<std::string_view> missing = missingEntries(run.settings);
  // Just the first missing key is reported, below the finished progress line.
  if (!missing.empty()) reportMissingEntry(run, missing.front());
}

}  // namespace orvanel
