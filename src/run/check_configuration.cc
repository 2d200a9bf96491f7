#include "run/check_configuration.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>
#include <variant>
#include <vector>

#include "base/paths.h"
#include "base/text.h"
#include "config/configuration_text.h"
#include "config/entry_line.h"
#include "config/leading_lines.h"
#include "config/numeric_value.h"
#include "config/validate_configuration.h"
#include "config/written_text.h"
#include "files/file_names.h"
#include "files/record_file.h"
#include "files/system_failure.h"
#include "forums/extract_names.h"
#include "forums/work_records.h"
#include "listing/display_file.h"
#include "platform/file_name_form.h"
#include "platform/folder_access.h"
#include "run/run_main.h"
#include "screens/reports.h"
#include "state/run_state.h"

namespace orvanel {

namespace {

// The listing shows this much of a forum's name.
constexpr std::size_t kListedNameLength = 12;
constexpr std::size_t kListedIdLength = 3;
// The record numbers a warning of cut conference names gives.
constexpr std::size_t kRecordsNamed = 5;

struct Finding {
  std::size_t line = 0;    // 0: the file as a whole, after every line
  std::size_t column = 0;  // 0: the line as a whole
  bool warning = false;
  std::string message;
  bool quotesNames = false;  // names files in the system's bytes, not texts as read
};

// An accepted definition line, kept for what only the whole file tells.
struct Definition {
  std::size_t line = 0;
  Entry entry;
};

struct Check {
  Run& run;
  std::vector<Finding> findings;
  std::size_t inputLine = 0;
  std::size_t inputColumn = 0;
  std::size_t outputLine = 0;
  std::size_t outputColumn = 0;
  std::vector<Definition> networks;
  std::vector<Definition> ranges;
  std::vector<Definition> forums;
  // The keys of every line that begins with one, accepted or refused.
  std::set<EntryKey> keysFound;
  std::set<std::string_view> requiredFound;
  // Networks that conferences of the conference file are listed under, once
  // it was read.
  bool conferencesRead = false;
  std::set<std::string> listedNetworks;
  // Lines refused for a key that is no key, by the key each is nearest to.
  std::vector<std::pair<std::size_t, const KeyInfo*>> meant;
  // What refused NDESC= lines hold after their key: a network they may have
  // meant to describe is not warned of again as undescribed.
  std::vector<std::string> refusedDescriptions;

  explicit Check(Run& r) : run(r) {}
};

void addProblem(Check& check, std::size_t line, std::size_t column, std::string message) {
  check.findings.push_back(Finding{line, column, false, std::move(message)});
}

void addWarning(Check& check, std::size_t line, std::size_t column, std::string message) {
  check.findings.push_back(Finding{line, column, true, std::move(message)});
}

std::string_view trimmed(std::string_view message) {
  std::size_t first = message.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return message.substr(first, message.find_last_not_of(' ') - first + 1);
}

std::string refusalText(const Refusal& refusal) {
  return std::string(trimmed(refusalMessage(refusal.display))) + ": " + refusal.cause;
}

// A way out of the run as a problem of the file; the check goes on.
void addEnd(Check& check, const RunEnd& end) {
  if (end.configuration) {
    addProblem(check, end.line, end.column,
               end.cause.empty() ? end.message : end.message + ": " + end.cause);
  } else {
    addProblem(check, check.run.configurationLine, 0,
               end.cause.empty() ? end.failureText : end.cause + " (" + end.failureText + ")");
  }
}

void checkNetworkId(Check& check, std::size_t line, std::size_t column, std::string_view id) {
  if (id.size() != kListedIdLength) {
    addWarning(check, line, column,
               "network id '" + std::string(id) +
                   "' is not 3 characters long: its forums are never listed");
  }
}

void checkNumber(Check& check, std::size_t line, std::size_t column, std::string_view text) {
  if (!text.empty() && !isWholeNumber(text)) {
    addWarning(check, line, column,
               quoted(text) + " is not a number; it is taken as " + numberText(numericValue(text)));
  }
}

// A range inside an earlier one gives none of its conferences: the earlier
// range is found first for each.
void checkRangeInside(Check& check, const Definition& later) {
  const ConfiguredRange& range = later.entry.range;
  for (const Definition& before : check.ranges) {
    const ConfiguredRange& earlier = before.entry.range;
    if (!(earlier.lowBound <= range.lowBound && range.highBound <= earlier.highBound)) continue;
    std::string where = "the range lies inside the range on line " + std::to_string(before.line);
    if (earlier.networkId != range.networkId) {
      addWarning(check, later.line, later.entry.columns[1],
                 "the range lies inside the range of '" + std::string(earlier.networkId) +
                     "' on line " + std::to_string(before.line) +
                     ": its conferences are listed under '" + std::string(earlier.networkId) + "'");
      return;
    }
    if (earlier.typeLetter != range.typeLetter) {
      addWarning(check, later.line, later.entry.columns[3],
                 where + " of the same network: its conferences keep the type " +
                     std::string(1, earlier.typeLetter) + " of that line, not " +
                     std::string(1, range.typeLetter));
      return;
    }
  }
}

// What an accepted entry line holds that a run takes without a word but
// that the listing will not show as the operator may think.
void checkAcceptedEntry(Check& check, std::size_t line, const Entry& entry) {
  const std::array<std::size_t, 4>& columns = entry.columns;
  switch (entry.key->key) {
    case EntryKey::kInput:
      check.inputLine = line;
      check.inputColumn = columns[0];
      break;
    case EntryKey::kOutput:
      check.outputLine = line;
      check.outputColumn = columns[0];
      break;
    case EntryKey::kForum: {
      const ConfiguredForum& forum = entry.forum;
      if (forum.name.size() > kListedNameLength) {
        addWarning(check, line, columns[1] + kListedNameLength,
                   "'" + std::string(forum.name) + "' is listed as '" +
                       std::string(forum.name.substr(0, kListedNameLength)) + "'");
      }
      checkNetworkId(check, line, columns[0], forum.networkId);
      checkNumber(check, line, columns[2], forum.numberText);
      check.forums.push_back(Definition{line, entry});
      break;
    }
    case EntryKey::kNetworkRange: {
      const ConfiguredRange& range = entry.range;
      checkNetworkId(check, line, columns[0], range.networkId);
      std::string_view value = entry.value;
      std::size_t first = columns[0];
      checkNumber(check, line, columns[1],
                  value.substr(columns[1] - first, columns[2] - columns[1] - 1));
      checkNumber(check, line, columns[2],
                  value.substr(columns[2] - first, columns[3] - columns[2] - 1));
      if (range.lowBound > static_cast<double>(kForumLimit)) {
        addWarning(check, line, columns[1],
                   "the range begins past " + std::to_string(kForumLimit) +
                       ", the last conference a listing takes: it lists none");
      }
      Definition definition{line, entry};
      checkRangeInside(check, definition);
      check.ranges.push_back(definition);
      break;
    }
    case EntryKey::kNetworkDescription:
      for (const Definition& earlier : check.networks) {
        if (earlier.entry.network.networkId == entry.network.networkId) {
          addWarning(check, line, columns[0],
                     "network '" + std::string(entry.network.networkId) +
                         "' is described again (first on line " + std::to_string(earlier.line) +
                         "): its forums are listed twice");
          break;
        }
      }
      check.networks.push_back(Definition{line, entry});
      break;
    default:
      break;
  }
}

bool described(const Check& check, std::string_view id) {
  auto meantFor = [&id](const std::string& value) { return value.starts_with(id); };
  return std::any_of(check.networks.begin(), check.networks.end(),
                     [&id](const Definition& n) { return n.entry.network.networkId == id; }) ||
         std::any_of(check.refusedDescriptions.begin(), check.refusedDescriptions.end(), meantFor);
}

// What only the whole file tells: networks without a description, and
// descriptions without a network.
void checkNetworks(Check& check) {
  for (const Definition& range : check.ranges) {
    const std::string id(range.entry.range.networkId);
    if (!described(check, id)) {
      addWarning(check, range.line, range.entry.columns[0],
                 "no NDESC= line for network '" + id + "': its conferences are not listed");
    }
  }
  for (const Definition& forum : check.forums) {
    const std::string id(forum.entry.forum.networkId);
    if (!described(check, id)) {
      addWarning(check, forum.line, forum.entry.columns[0],
                 "no NDESC= line for network '" + id + "': the forum is not listed");
    }
  }
  std::set<std::string> reported;
  for (const Definition& network : check.networks) {
    const std::string id(network.entry.network.networkId);
    auto ofRange = [&id](const Definition& d) { return d.entry.range.networkId == id; };
    auto ofForum = [&id](const Definition& d) { return d.entry.forum.networkId == id; };
    if (std::any_of(check.forums.begin(), check.forums.end(), ofForum) ||
        !reported.insert(id).second) {
      continue;
    }
    bool ranged = std::any_of(check.ranges.begin(), check.ranges.end(), ofRange);
    if (!ranged) {
      addWarning(check, network.line, network.entry.columns[0],
                 "network '" + id +
                     "' has no NETCONF= range and no CONF= forum: its pages list "
                     "no forum");
    } else if (check.conferencesRead && check.listedNetworks.count(id) == 0) {
      addWarning(check, network.line, network.entry.columns[0],
                 "network '" + id +
                     "' gets no forum: no conference of the conference file is listed in "
                     "its ranges, and no CONF= names it");
    }
  }
}

// A leading line that reads as an entry is taken as the board's name or a
// header line all the same: said once for each, where no missing key says it.
void checkLeadingEntries(Check& check, const ConfigurationText& text) {
  constexpr const char* kRoles[3] = {"the board's name", "the first header line",
                                     "the second header line"};
  int role = 0;
  for (std::size_t i = 0; i < firstEntryLine(text) && role < 3; ++i) {
    std::string_view line = text.lines[i];
    if (isCommentLine(line)) continue;
    const KeyInfo* key = findKey(line);
    const std::size_t number = i + 1;
    bool said = std::any_of(check.findings.begin(), check.findings.end(),
                            [number](const Finding& f) { return f.line == number; });
    if (key != nullptr && !said) {
      addWarning(check, number, 1,
                 "line " + std::to_string(number) + " is taken as " + kRoles[role] +
                     ", not as the " + std::string(key->text) +
                     " entry it reads as; the first three lines are the board's name and two "
                     "header lines");
    }
    ++role;
  }
}

void checkQuotedName(Check& check, std::size_t line, std::size_t column, const std::string& name) {
  // Where a quotation mark can be part of a name, it is taken as one.
  if (platform::fileNameForm() != platform::FileNameForm::kBytes) return;
  std::size_t quote = name.find('"');
  if (quote != std::string::npos) {
    addWarning(check, line, column + quote,
               "the name holds quotation marks, which are taken as part of the file's name");
  }
}

// A way out that a run would take at a name, in the words of the run's line
// on standard error, without the site: "NAME: CAUSE (TEXT)".
std::string runWords(const Run& run, const RunEnd& end) {
  std::string words = standardErrorLine(run, end);
  constexpr std::string_view kProgram = "orvanel: ";
  if (words.rfind(kProgram, 0) == 0) words.erase(0, kProgram.size());
  if (!words.empty() && words.back() == '\n') words.pop_back();
  std::size_t at = words.rfind(" at ");
  if (at != std::string::npos && words.size() - at == std::string_view(" at 0000:0000)").size()) {
    words.erase(at, words.size() - 1 - at);
  }
  return words;
}

// The conference names that the listing cuts: one warning for them all.
void checkConferenceNames(Check& check, RecordFile& conferences, std::int64_t records) {
  const RangeTable& ranges = check.run.ranges;
  std::size_t cut = 0;
  std::string named;
  std::int64_t last = std::min<std::int64_t>(records, kForumLimit);
  for (std::int64_t k = 1; k <= last; ++k) {
    NameRecord name = makeNameRecord(recordAt(conferences, k));
    std::string_view text(name.data(), kConferenceNameLength);
    std::size_t length = text.find_last_not_of(' ');
    length = length == std::string_view::npos ? 0 : length + 1;
    if (length == 0) continue;
    // The first range that holds the number gives the forum its network.
    auto range = std::find_if(ranges.begin(), ranges.end(), [k](const RangeEntry& r) {
      return r.lowBound <= static_cast<double>(k) && static_cast<double>(k) <= r.highBound;
    });
    if (range == ranges.end()) continue;
    check.listedNetworks.insert(range->networkId);
    if (length <= kListedNameLength) continue;
    if (++cut <= kRecordsNamed) named += (cut == 1 ? "" : ", ") + std::to_string(k);
  }
  check.conferencesRead = true;
  if (cut == 0) return;
  if (cut > kRecordsNamed) named += ", ...";
  addWarning(check, check.inputLine, check.inputColumn,
             std::to_string(cut) + (cut == 1 ? " conference name is" : " conference names are") +
                 " cut to 12 characters in the listing (record" + (cut == 1 ? " " : "s ") + named +
                 ")");
}

// The conference file taken as extraction takes it, in the same steps, and
// read, never written or locked.
void checkInput(Check& check, std::string& summary) {
  const Run& run = check.run;
  const std::string& name = *run.settings.inputFile;
  // In the phase the run would meet it, so that its words are the same.
  const FailureSite here{phase::kExtraction, 0};
  try {
    std::string conferencePath = resolveFileName(name, here);
    std::string target = followLinks(conferencePath, here);
    FileLookup state = lookUpFile(conferencePath);
    if (conferenceIsWorkFile(run, conferencePath, target, state)) {
      failFatal(kAccessText, here, conferencePath, "is a work file");
    }
    if (state.error.kind == platform::ErrorKind::kNotFound) failSystem(state.error, target, here);
    RecordFile conferences = openRecordFile(conferencePath, kConferenceRecordLength,
                                            RecordAccess::kReadOnlyRegular, here);
    std::int64_t records = recordCount(conferences);
    summary += run.configurationShown + ": INPUT=" + name + " holds " + std::to_string(records) +
               (records == 1 ? " conference record\n" : " conference records\n");
    checkConferenceNames(check, conferences, records);
    closeRecordFile(conferences);
  } catch (const RunEnd& end) {
    addProblem(check, check.inputLine, check.inputColumn, runWords(run, end));
    check.findings.back().quotesNames = true;
  }
}

// The display file taken as the listing's open takes it, in the same steps,
// up to the making of the new listing beside it: nothing is made, written or
// emptied, and a device or FIFO is not opened.
void checkOutput(Check& check) {
  const Run& run = check.run;
  const Settings& settings = run.settings;
  const FailureSite here{phase::kListing, 0};
  try {
    std::string named = resolveFileName(settings.outputFile.value_or(""), here);
    if (named.empty()) failFatal("Bad file name", here, named, kEmptyNameCause);
    std::string configurationFile = resolveFileName(run.configurationFile, here);
    std::string conferenceFile = resolveFileName(settings.inputFile.value_or(""), here);
    std::string target = followLinks(named, here);
    FileLookup namedState = lookUpFile(named);
    FileLookup targetState = target == named ? namedState : lookUpFile(target);
    std::string_view cause = protectedAs(named, namedState, run, configurationFile, conferenceFile);
    if (cause.empty() && target != named) {
      cause = protectedAs(target, targetState, run, configurationFile, conferenceFile);
    }
    if (!cause.empty()) failFatal(kAccessText, here, named, cause);
    const platform::SystemError& missing = targetState.error;
    bool replacing = !missing;
    if (!replacing && missing.kind != platform::ErrorKind::kNotFound) {
      failSystem(missing, target, here);
    }
    const platform::FileType type = targetState.status.type;
    if (replacing && type == platform::FileType::kDirectory) {
      failFatal(kAccessText, here, target, kDirectoryCause);
    }
    if (platform::namesOwnDescriptor(target)) {
      if (!replacing) failSystem(missing, target, here);
      platform::File file;
      if (platform::SystemError error = platform::openOwnDescriptor(target, file)) {
        failSystem(error, target, here);
      }
      platform::closeFile(file);
      return;
    }
    if (replacing && type != platform::FileType::kRegular) return;
    // The new listing is made beside the target: its folder must be there.
    std::string folder = platform::folderOf(target);
    if (!folder.empty()) {
      // (A folder that is some other file made the target's state fail.)
      // The target's own failure is the one the run's open meets.
      FileLookup folderState = lookUpFile(folder);
      if (folderState.error) failSystem(missing, target, here);
    }
    if (platform::SystemError refused = platform::newFileRefusedIn(folder)) {
      failSystem(refused, target, here);
    }
  } catch (const RunEnd& end) {
    addProblem(check, check.outputLine, check.outputColumn, runWords(run, end));
    check.findings.back().quotesNames = true;
  }
}

// Gives "1 problem", but "0 problems" and "2 problems".
std::string counted(std::size_t count, const char* what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// The line as the check shows it under a finding, as the operator wrote it:
// a tab, another control byte and each trailing blank written as an escape,
// so nothing that matters is invisible; and the caret under the byte at
// offset (past the end: after the line), each character taken as one
// column. No caret for offset npos.
std::string shownLine(std::string_view line, std::size_t offset, ConfigurationReading reading) {
  std::size_t trailing = line.find_last_not_of(' ');
  trailing = trailing == std::string_view::npos ? 0 : trailing + 1;
  std::string shown;
  std::size_t columns = 0;
  std::size_t caret = std::string::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i == offset) caret = columns;
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '\t') {
      shown += "\\t";
      columns += 2;
    } else if (c < 0x20 || c == 0x7F || (c == ' ' && i >= trailing)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      shown += escape;
      columns += 4;
    } else {
      shown += static_cast<char>(c);
      if (startsCharacter(line[i], reading)) ++columns;
    }
  }
  if (offset == std::string_view::npos) return shown + "\n";
  if (caret == std::string::npos) caret = columns;
  return shown + "\n" + std::string(caret, ' ') + "^\n";
}

}  // namespace

CheckResult checkConfiguration(const std::string& commandLine) {
  Console console;
  std::string discarded;
  openCaptureConsole(console, &discarded);
  Run run(console);
  run.configurationFile = configurationName(commandLine);
  run.configurationShown = commandLine.substr(commandLine.find_first_not_of(' '));
  const std::string& shown = run.configurationShown;
  CheckResult result;
  ConfigurationText text;
  try {
    text = readConfiguration(run.configurationFile);
  } catch (const RunEnd& end) {
    result.exitCode = 1;
    result.problems = shown + ": " + end.cause + " (" + end.failureText + ")\n";
    return result;
  }

  // Said where the reading matters: a file of ASCII alone reads the same
  // every way.
  if (text.reading != ConfigurationReading::kCp437 || !text.notUtf8.empty()) {
    result.summary +=
        shown + ": read as " + std::string(readingName(text.reading)) +
        (text.notUtf8.empty() ? "" : ", its bytes as they stand (" + text.notUtf8 + ")") + "\n";
  }

  Check check(run);
  // A line that is not what the operator wrote is judged no further.
  std::vector<bool> unconverted(text.lines.size(), false);
  for (const ConfigurationText::Unconverted& line : text.unconverted) {
    addProblem(check, line.line, text.lines[line.line - 1].size() + 1,
               std::string(kInvalidEntry) + ": " + line.why);
    unconverted[line.line - 1] = true;
  }
  text.unconverted.clear();
  try {
    readLeadingLines(run, text);
  } catch (const RunEnd& end) {
    addEnd(check, end);
  }
  for (std::size_t i = firstEntryLine(text); i < text.lines.size(); ++i) {
    if (unconverted[i]) continue;
    std::string_view line = text.lines[i];
    EntryReading reading = readEntryLine(line);
    if (const Refusal* refusal = std::get_if<Refusal>(&reading)) {
      if (refusal->key != nullptr) check.requiredFound.insert(refusal->key->text);
      if (refusal->meant != nullptr) check.meant.emplace_back(i + 1, refusal->meant);
      if (refusal->key != nullptr && refusal->key->key == EntryKey::kNetworkDescription) {
        check.refusedDescriptions.emplace_back(line.substr(refusal->key->text.size()));
      }
      addProblem(check, i + 1, refusal->column, refusalText(*refusal));
      continue;
    }
    const Entry& entry = std::get<Entry>(reading);
    check.requiredFound.insert(entry.key->text);
    if (std::optional<Refusal> refusal =
            applyEntry(entry, run.settings, run.networks, run.ranges)) {
      addProblem(check, i + 1, refusal->column, refusalText(*refusal));
      continue;
    }
    checkAcceptedEntry(check, i + 1, entry);
  }
  // A key whose line stands in the file but was refused is reported once,
  // as refused.
  for (const RequiredKey& missing : missingEntries(run.settings)) {
    if (check.requiredFound.count(missing.key) != 0) continue;
    MissingCause cause = missingEntryCause(text, missing.key);
    for (const auto& [line, key] : check.meant) {
      if (cause.line != 0 || key->text != missing.key) continue;
      cause.line = line;
      cause.column = 1;
      cause.cause += "; line " + std::to_string(line) + " may be meant for it";
      break;
    }
    addProblem(check, cause.line, cause.column, std::string(missing.message) + ": " + cause.cause);
  }
  checkLeadingEntries(check, text);
  if (run.settings.inputFile) {
    checkQuotedName(check, check.inputLine, check.inputColumn, *run.settings.inputFile);
    checkInput(check, result.summary);
  }
  if (run.settings.outputFile) {
    checkQuotedName(check, check.outputLine, check.outputColumn, *run.settings.outputFile);
    checkOutput(check);
  }
  checkNetworks(check);

  // In the order of the file, and of the line; what concerns the file as a
  // whole comes last.
  std::stable_sort(check.findings.begin(), check.findings.end(),
                   [](const Finding& a, const Finding& b) {
                     std::size_t aLine = a.line == 0 ? SIZE_MAX : a.line;
                     std::size_t bLine = b.line == 0 ? SIZE_MAX : b.line;
                     return aLine != bLine ? aLine < bLine : a.column < b.column;
                   });
  std::size_t problems = 0;
  for (const Finding& finding : check.findings) {
    result.problems += shown;
    if (finding.line != 0) {
      result.problems += ':';
      result.problems += std::to_string(finding.line);
      if (finding.column != 0) {
        result.problems += ':';
        result.problems += std::to_string(finding.column);
      }
    }
    result.problems += finding.warning ? ": warning: " : ": ";
    result.problems +=
        withControlsEscaped(finding.quotesNames
                                ? finding.message
                                : inWrittenCharacters(finding.message, text.reading)) +
        "\n";
    if (finding.line != 0 && finding.line <= text.lines.size()) {
      const std::size_t i = finding.line - 1;
      std::string_view written =
          i < text.writtenLines.size() ? text.writtenLines[i] : text.lines[i];
      // A name's bytes are those written, whatever the reading.
      const KeyInfo* key = findKey(text.lines[i]);
      bool name = key != nullptr && (key->key == EntryKey::kInput || key->key == EntryKey::kOutput);
      std::size_t offset = finding.column == 0
                               ? std::string_view::npos
                               : writtenOffset(written, finding.column, text.reading, name);
      result.problems += shownLine(written, offset, text.reading);
    }
    if (!finding.warning) ++problems;
  }
  result.summary += shown + ": " + counted(problems, "problem") + ", " +
                    counted(check.findings.size() - problems, "warning") + "\n";
  result.exitCode = problems == 0 ? 0 : 1;
  return result;
}

}  // namespace orvanel
