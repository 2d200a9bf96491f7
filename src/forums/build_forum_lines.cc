#include "forums/build_forum_lines.h"

#include <cstdint>
#include <string>

#include "config/settings.h"
#include "forums/range_index.h"
#include "forums/work_records.h"
#include "run/progress.h"

namespace orvanel {

namespace {

bool isBlankName(const NameRecord& name) {
  for (std::size_t i = 0; i < kConferenceNameLength; ++i) {
    if (name[i] != ' ') return false;
  }
  return true;
}

}  // namespace

void buildForumLines(Run& run, std::int64_t nameCount) {
  // Failures on the two files during this phase are reported as this phase's.
  run.forumLines.address = Address{phase::kForumRecords, 0x10};
  run.names.address = Address{phase::kForumRecords, 0x20};
  CursorPosition progress = beginProgress(run.console, "Creating Forum Records        : ");
  bool limitReached = false;
  NameRecord name;
  const RangeIndex index = rangeIndex(run.ranges, static_cast<std::int32_t>(kForumLimit));
  std::string line;  // one text for every forum line
  for (std::int64_t i = 1; i <= nameCount; ++i) {
    if (i > kForumLimit) {
      limitReached = true;
      break;
    }
    showProgress(run.console, progress, nameCount - i, kCountColour);
    readRecord(run.names, i, name.data());
    if (isBlankName(name)) continue;
    const RangeEntry* range = findRange(run.ranges, index, i);
    if (range == nullptr) continue;
    ++run.forumCount;
    line.clear();
    appendForumLine(line, range->networkId, std::string_view(name.data(), name.size()),
                    range->typeLetter, std::to_string(i));
    writeLine(run.forumLines, line);
  }
  closeWriter(run.forumLines);
  closeRecordFile(run.names);
  if (limitReached) {
    endProgress(run.console, progress, "MAXIMUM FORUMS REACHED", kLimitColour);
  } else {
    endProgress(run.console, progress);
  }
}

}  // namespace orvanel
