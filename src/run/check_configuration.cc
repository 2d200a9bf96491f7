#include "run/check_configuration.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/paths.h"
#include "base/text.h"
#include "config/configuration_text.h"
#include "config/leading_lines.h"
#include "config/line_fields.h"
#include "config/validate_configuration.h"
#include "files/file_names.h"
#include "forums/work_records.h"
#include "platform/conventions.h"
#include "run/run_main.h"
#include "state/run_state.h"

namespace orvanel {

namespace {

// The listing shows this much of a forum's name.
constexpr std::size_t kListedNameLength = 12;
constexpr std::size_t kListedIdLength = 3;

struct Finding {
  std::size_t line = 0;  // 0: the file as a whole, after every line
  bool warning = false;
  std::string message;
};

struct Check {
  Run& run;
  std::vector<Finding> findings;
  std::size_t inputLine = 0;
  std::size_t outputLine = 0;
  std::vector<std::size_t> rangeLines;  // the line of each range entry

  explicit Check(Run& r) : run(r) {}
};

void addProblem(Check& check, std::size_t line, std::string message) {
  check.findings.push_back(Finding{line, false, std::move(message)});
}

void addWarning(Check& check, std::size_t line, std::string message) {
  check.findings.push_back(Finding{line, true, std::move(message)});
}

// A way out of the run as a problem of the file; the check goes on.
void addEnd(Check& check, const RunEnd& end) {
  if (end.configuration) {
    addProblem(check, end.line, end.message);
  } else {
    addProblem(check, check.run.configurationLine,
               end.cause.empty() ? end.failureText : end.cause + " (" + end.failureText + ")");
  }
}

bool hasKey(const std::string& line, std::string_view key) {
  return line.size() >= key.size() &&
         upperAscii(std::string_view(line).substr(0, key.size())) == key;
}

void checkNetworkId(Check& check, std::size_t line, const std::string& id) {
  if (id.size() != kListedIdLength) {
    addWarning(check, line,
               "network id '" + id + "' is not 3 characters long: its forums are never listed");
  }
}

// What an accepted entry line holds that a run takes without a word but
// that the listing will not show as the operator may think.
void checkAcceptedEntry(Check& check, std::size_t line, const std::string& text,
                        std::size_t rangesBefore, std::int64_t forumsBefore) {
  const Run& run = check.run;
  if (hasKey(text, "INPUT=")) check.inputLine = line;
  if (hasKey(text, "OUTPUT=")) check.outputLine = line;
  if (run.forumCount != forumsBefore) {
    std::vector<std::string> fields = *splitLineFields(text, 3);
    const std::string& name = fields[1];
    if (name.size() > kListedNameLength) {
      addWarning(check, line,
                 "'" + name + "' is listed as '" + name.substr(0, kListedNameLength) + "'");
    }
    checkNetworkId(check, line, fields[0]);
  }
  if (run.ranges.size() == rangesBefore) return;
  check.rangeLines.push_back(line);
  const RangeEntry& range = run.ranges.back();
  checkNetworkId(check, line, range.networkId);
  for (std::size_t i = 0; i + 1 < run.ranges.size(); ++i) {
    const RangeEntry& earlier = run.ranges[i];
    if (earlier.networkId != range.networkId && earlier.lowBound <= range.lowBound &&
        range.highBound <= earlier.highBound) {
      addWarning(check, line,
                 "the range lies inside the range of '" + earlier.networkId + "' on line " +
                     std::to_string(check.rangeLines[i]) + ": its conferences are listed under '" +
                     earlier.networkId + "'");
      break;
    }
  }
}

void checkRangesHaveNetworks(Check& check) {
  const Run& run = check.run;
  for (std::size_t i = 0; i < run.ranges.size(); ++i) {
    const std::string& id = run.ranges[i].networkId;
    bool described = std::any_of(run.networks.begin(), run.networks.end(),
                                 [&id](const NetworkEntry& n) { return n.networkId == id; });
    if (!described) {
      addWarning(check, check.rangeLines[i],
                 "no NDESC= line for network '" + id + "': its conferences are not listed");
    }
  }
}

// The name resolved as a run resolves it, or nothing with the problem noted.
std::optional<std::string> resolved(Check& check, std::size_t line, const std::string& name,
                                    std::string_view key) {
  if (name.empty()) {
    addProblem(check, line, std::string(key) + " names no file");
    return std::nullopt;
  }
  try {
    return resolveFileName(name, Address{});
  } catch (const RunEnd& end) {
    addProblem(check, line, name + ": " + end.cause + " (" + end.failureText + ")");
    return std::nullopt;
  }
}

void checkInput(Check& check, std::string& summary) {
  const std::string& name = *check.run.settings.inputFile;
  std::optional<std::string> path = resolved(check, check.inputLine, name, "INPUT=");
  if (!path) return;
  PathState state = pathState(*path);
  std::size_t line = check.inputLine;
  // In the order the run meets them.
  if (isWorkFile(*path, state, check.run.workFiles)) {
    addProblem(check, line, name + ": is a work file");
  } else if (state.error) {
    addProblem(
        check, line,
        name + ": " + causeOf(state.error) + " (" + failureTextFor(state.error.kind, *path) + ")");
  } else if (state.status.type == platform::FileType::kDirectory) {
    addProblem(check, line, name + ": " + std::string(kDirectoryCause));
  } else if (state.status.type != platform::FileType::kRegular) {
    addProblem(check, line, name + ": not a regular file");
  } else {
    std::int64_t records = state.status.size / static_cast<std::int64_t>(kConferenceRecordLength);
    summary += check.run.configurationShown + ": INPUT=" + name + " holds " +
               std::to_string(records) +
               (records == 1 ? " conference record\n" : " conference records\n");
  }
}

void checkOutput(Check& check, const std::string& configurationPath) {
  const Settings& settings = check.run.settings;
  const std::string& name = *settings.outputFile;
  std::size_t line = check.outputLine;
  std::optional<std::string> path = resolved(check, line, name, "OUTPUT=");
  if (!path) return;
  std::string folder = directoryOf(*path);
  if (!folder.empty()) {
    PathState folderState = pathState(folder);
    if (folderState.error || folderState.status.type != platform::FileType::kDirectory) {
      addProblem(check, line,
                 name + ": the folder " + platform::displayPath(folder) + " does not exist");
      return;
    }
  }
  PathState state = pathState(*path);
  if (!state.error && state.status.type == platform::FileType::kDirectory) {
    addProblem(check, line, name + ": " + std::string(kDirectoryCause));
  } else if (sameFile(state, configurationPath)) {
    addProblem(check, line, name + ": is the configuration file");
  } else if (settings.inputFile && !settings.inputFile->empty() &&
             sameFile(state, resolveFileName(*settings.inputFile))) {
    addProblem(check, line, name + ": is the conference file");
  } else if (isWorkFile(*path, state, check.run.workFiles)) {
    addProblem(check, line, name + ": is a work file");
  }
}

std::string counted(std::size_t count, const char* what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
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
    addProblem(check, line.line, line.why);
    unconverted[line.line - 1] = true;
  }
  text.unconverted.clear();
  try {
    readLeadingLines(run, text);
  } catch (const RunEnd& end) {
    addEnd(check, end);
  }
  std::string line;
  for (std::size_t i = firstEntryLine(text); i < text.lines.size(); ++i) {
    if (unconverted[i]) continue;
    line.assign(text.lines[i]);
    run.configurationLine = i + 1;
    std::size_t rangesBefore = run.ranges.size();
    std::int64_t forumsBefore = run.forumCount;
    try {
      validateEntry(run, line);
      checkAcceptedEntry(check, i + 1, line, rangesBefore, forumsBefore);
    } catch (const RunEnd& end) {
      addEnd(check, end);
    }
  }
  run.configurationLine = 0;
  checkRangesHaveNetworks(check);
  for (std::string_view missing : missingEntries(run.settings)) {
    addProblem(check, 0, std::string(missing));
  }
  std::string configurationPath = resolveFileName(run.configurationFile);
  if (run.settings.inputFile) checkInput(check, result.summary);
  if (run.settings.outputFile) checkOutput(check, configurationPath);

  // In the order of the file; what concerns the file as a whole comes last.
  std::stable_sort(check.findings.begin(), check.findings.end(),
                   [](const Finding& a, const Finding& b) {
                     return (a.line == 0 ? SIZE_MAX : a.line) < (b.line == 0 ? SIZE_MAX : b.line);
                   });
  std::size_t problems = 0;
  for (const Finding& finding : check.findings) {
    result.problems += shown;
    if (finding.line != 0) {
      result.problems += ':';
      result.problems += std::to_string(finding.line);
    }
    result.problems += finding.warning ? ": warning: " : ": ";
    result.problems += finding.message + "\n";
    if (!finding.warning) ++problems;
  }
  result.summary += shown + ": " + counted(problems, "problem") + ", " +
                    counted(check.findings.size() - problems, "warning") + "\n";
  result.exitCode = problems == 0 ? 0 : 1;
  return result;
}

}  // namespace orvanel
