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

// What the lines of a range entry take from it.
struct EntryColumns {
  ForumLineHead head;
  // The id has three characters: the lines are made in their fixed columns
  // from head; else each is made whole by appendForumLine.
  bool fixed = false;
};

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
  std::string line;  // one text for every line not in fixed columns
  // Held here rather than read through run again after every byte written.
  Console& console = run.console;
  RecordFile& names = run.names;
  TextWriter& forumLines = run.forumLines;
  const RangeLookup lookup = rangeLookup(run.ranges, index);
  // What each entry's lines take from it, made once for the entry rather
  // than for each line.
  std::vector<EntryColumns> entryColumns(run.ranges.size());
  for (std::size_t e = 0; e < run.ranges.size(); ++e) {
    const RangeEntry& range = run.ranges[e];
    entryColumns[e].fixed = range.networkId.size() == forum_line::kIdLength;
    if (entryColumns[e].fixed) {
      entryColumns[e].head = forumLineHead(range.networkId.data(), range.typeLetter);
    }
  }
  for (std::int64_t i = 1; i <= considered; ++i) {
    stepNumberColumns(number);
    showProgress(console, progress, nameCount - i, kCountColour);
    // The name where it stands in the file's cache: kNameRecordLength bytes.
    const char* name = recordAt(names, i);
    if (isBlankName(name)) continue;
    const std::size_t entry = entryNumberOf(lookup, i);
    if (entry == 0) continue;
    ++run.forumCount;
    const EntryColumns& columns = entryColumns[entry - 1];
    if (columns.fixed) {
      // Made where the writer's next line goes: no copy of the line.
      makeFixedForumLine(lineRoom(forumLines, forum_line::kFixedLength), columns.head, name,
                         number);
      endLine(forumLines, forum_line::kFixedLength);
      continue;
    }
    const RangeEntry& range = lookup.entries[entry - 1];
    char digits[20];
    const std::to_chars_result text = std::to_chars(digits, digits + sizeof digits, i);
    line.clear();
    appendForumLine(line, range.networkId, std::string_view(name, kNameRecordLength),
                    range.typeLetter,
                    std::string_view(digits, static_cast<std::size_t>(text.ptr - digits)));
    writeLine(forumLines, line);
  }
  closeWriter(run.forumLines);
  closeRecordFile(run.names);
  // Their buffers given back now, so that the sort's text takes their pages
  // rather than fresh ones.
  run.forumLines = TextWriter{};
  run.names = RecordFile{};
  if (limitReached) {
    endProgress(run.console, progress, "MAXIMUM FORUMS REACHED", kLimitColour);
  } else {
    endProgress(run.console, progress);
  }
}

}  // namespace orvanel
