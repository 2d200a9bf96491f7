#include "run/validation_pass.h"

#include <string>

#include "config/entry_line.h"
#include "config/leading_lines.h"
#include "config/validate_configuration.h"
#include "config/written_text.h"
#include "files/work_files.h"
#include "forums/work_records.h"
#include "screens/progress.h"
#include "screens/reports.h"

namespace orvanel {

namespace {

[[noreturn]] void reportRefusal(Run& run, std::string_view line, const Refusal& refusal) {
  std::string_view message = refusalMessage(refusal.display);
  switch (refusal.display) {
    case RefusalDisplay::kInvalidEntry:
      reportConfigError(run, line, {kInvalidEntry, kCorrectAndRerun},
                        EmptyLine::kBeforeColourSwitch, refusal.column, refusal.cause);
    case RefusalDisplay::kNetworkDefinition:
      reportConfigError(run, line, {message}, EmptyLine::kBeforeColourSwitch, refusal.column,
                        refusal.cause);
    case RefusalDisplay::kDefinition:
      reportConfigError(run, line, {message}, EmptyLine::kAfterColourSwitch, refusal.column,
                        refusal.cause);
    case RefusalDisplay::kNumberColumn:
    case RefusalDisplay::kBottomLine:
    case RefusalDisplay::kNetLine:
    case RefusalDisplay::kColour:
      break;
  }
  reportConfigError(run, line, {message}, EmptyLine::kNone, refusal.column, refusal.cause);
}

}  // namespace

void validateConfiguration(Run& run, const ConfigurationText& text) {
  constexpr FailureSite kForumLinesFile{phase::kValidation, 0x10};
  CursorPosition progress = beginProgress(run.console, "Validating Configuration File : ");
  OpenedWorkFile forumLines =
      createWorkFile(run.workFileNames, run.workFilesMade, WorkFile::kTempHold, kForumLinesFile);
  run.forumLines = adoptTextWriter(forumLines.file, forumLines.path, kForumLinesFile);
  // The tables at their capacity once, rather than grown line by line.
  run.networks.reserve(kNetworkCapacity);
  run.ranges.reserve(kRangeCapacity);
  // Comment lines among the leading lines are passed over as the leading-line
  // reading passes over them, so both agree on where the entries begin.
  // One entry for every line: each takes from it only its own key's parts.
  Entry entry;
  for (std::size_t i = firstEntryLine(text); i < text.lines.size(); ++i) {
    run.configurationLine = i + 1;
    std::string_view line = text.lines[i];
    if (std::optional<Refusal> refusal = readEntryLine(line, entry)) {
      // The cause in the characters the operator wrote, for a log to show.
      refusal->cause = inWrittenCharacters(refusal->cause, text.reading);
      reportRefusal(run, line, *refusal);
    }
    if (std::optional<Refusal> refusal =
            applyEntry(entry, run.settings, run.networks, run.ranges)) {
      reportRefusal(run, line, *refusal);
    }
    if (entry.key->key == EntryKey::kForum) {
      const ConfiguredForum& forum = entry.forum;
      ++run.forumCount;
      writeLine(run.forumLines,
                formatForumLine(forum.networkId, forum.name, forum.typeLetter, forum.numberText));
    }
  }
  run.configurationLine = 0;
  endProgress(run.console, progress);
  std::vector<RequiredKey> missing = missingEntries(run.settings);
  if (!missing.empty()) {
    MissingCause cause = missingEntryCause(text, missing.front().key);
    reportMissingEntry(run, missing.front().message, cause.line, cause.column, cause.cause);
  }
}

}  // namespace orvanel
