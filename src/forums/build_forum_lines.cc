#include "forums/build_forum_lines.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "forums/range_index.h"
#include "forums/work_records.h"
#include "state/progress.h"
#include "state/settings.h"

namespace orvanel {

namespace {

// The name's first bytes all blanks: read as two words that overlap.
bool isBlankName(const char* name) {
  static_assert(kConferenceNameLength > 8 && kConferenceNameLength <= 16);
  constexpr std::uint64_t kBlanks = 0x0101010101010101ULL * ' ';
  std::uint64_t first;
  std::uint64_t last;
  std::memcpy(&first, name, sizeof first);
  std::memcpy(&last, name + kConferenceNameLength - sizeof last, sizeof last);
  return first == kBlanks && last == kBlanks;
}

}  // namespace

void buildForumLines(Run& run, std::int64_t nameCount) {
  // Failures on the two files during this phase are reported as this phase's.
  run.forumLines.blocks.address = Address{phase::kForumRecords, 0x10};
  run.names.blocks.address = Address{phase::kForumRecords, 0x20};
  CursorPosition progress = beginProgress(run.console, "Creating Forum Records        : ");
  const bool limitReached = nameCount > kForumLimit;
  const std::int64_t considered = std::min(nameCount, kForumLimit);
  // Numbered for the conferences this phase considers.
  const RangeIndex index = rangeIndex(run.ranges, static_cast<std::int32_t>(considered));
  static_assert(kForumLimit <= 9999, "forum numbers fit their four columns");
  NumberColumns number = kNumberColumnsOfZero;
  std::string line;  // one text for every other forum line
  // Held here rather than read through run again after every byte written.
  Console& console = run.console;
  RecordFile& names = run.names;
  TextWriter& forumLines = run.forumLines;
  const std::uint16_t* const entryOf = index.entryOf.data();
  const RangeEntry* const entries = run.ranges.data();
  // The line's leading columns made once for each entry, not for each line;
  // an entry whose id is not of three characters has its line made in full.
  std::vector<UsualLineHead> heads(run.ranges.size());
  std::vector<char> usual(run.ranges.size());
  for (std::size_t e = 0; e < run.ranges.size(); ++e) {
    usual[e] = run.ranges[e].networkId.size() == 3;
    if (usual[e] != 0) {
      heads[e] = usualLineHead(run.ranges[e].networkId.data(), run.ranges[e].typeLetter);
    }
  }
  for (std::int64_t i = 1; i <= considered; ++i) {
    stepNumberColumns(number);
    showProgress(console, progress, nameCount - i, kCountColour);
    // The name where it stands in the file's cache: kNameRecordLength bytes.
    const char* name = recordAt(names, i);
    if (isBlankName(name)) continue;
    // findRange, from the index's own numbers.
    const std::uint16_t entry = entryOf[i];
    if (entry == 0) continue;
    ++run.forumCount;
    if (usual[entry - 1U] != 0) {
      // Made where the writer's next line goes: no copy of the line.
      makeUsualForumLine(lineRoom(forumLines, kUsualForumLineLength), heads[entry - 1U], name,
                         number);
      endLine(forumLines, kUsualForumLineLength);
      continue;
    }
    const RangeEntry* range = entries + (entry - 1);
    char digits[20];
    const std::to_chars_result text = std::to_chars(digits, digits + sizeof digits, i);
    line.clear();
    appendForumLine(line, range->networkId, std::string_view(name, kNameRecordLength),
                    range->typeLetter,
                    std::string_view(digits, static_cast<std::size_t>(text.ptr - digits)));
    writeLine(forumLines, line);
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
