#include "forums/build_forum_lines.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "forums/range_index.h"
#include "forums/work_records.h"
#include "screens/progress.h"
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

// How many conferences from i on have their names in the cache of names and
// their lines, of at most longest bytes each, room in the writer's buffer
// short of the block boundary that makes it write: none of them reads or
// writes the files.
std::int64_t quietStretch(const RecordFile& names, const TextWriter& forumLines, std::int64_t i,
                          std::size_t longest) {
  const auto index = static_cast<std::uint64_t>(i - names.cacheFirst);
  if (index >= static_cast<std::uint64_t>(names.cacheCount)) return 0;
  const std::int64_t cached = names.cacheCount - static_cast<std::int64_t>(index);
  const BlockFile& blocks = forumLines.blocks;
  // The room is there already (none is made), and every line leaves the
  // buffer short of the boundary.
  if (spareBytes(blocks) < bytesToBoundary(blocks)) return 0;
  const auto lines = static_cast<std::int64_t>((bytesToBoundary(blocks) - 1) / longest);
  return std::min(cached, lines);
}

}  // namespace

void buildForumLines(Run& run, std::int64_t nameCount) {
  // Failures on the two files during this phase are reported as this phase's.
  failAt(run.forumLines.blocks, FailureSite{phase::kForumRecords, 0x10});
  failAt(run.nameRecords.blocks, FailureSite{phase::kForumRecords, 0x20});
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
  RecordFile& names = run.nameRecords;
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
  // The longest line a conference gives, its line end too: the id, and the
  // 28 columns after it for a number of at most four digits.
  std::size_t longestLine = forum_line::kFixedLength;
  for (const RangeEntry& range : run.ranges) {
    longestLine = std::max(
        longestLine, range.networkId.size() + forum_line::kFixedLength - forum_line::kIdLength);
  }
  longestLine += 2;
  // Room made once: no line of the loop asks for memory.
  line.reserve(longestLine);
  // The line of conference i, if it is a forum; made in the loops below
  // rather than called, as it is for every conference.
  const auto addForumLine = [&](std::int64_t i) __attribute__((always_inline)) {
    // The name where it stands in the file's cache: kNameRecordLength bytes.
    const char* name = recordAt(names, i);
    if (isBlankName(name)) return;
    const std::size_t entry = entryNumberOf(lookup, i);
    if (entry == 0) return;
    ++run.forumCount;
    const EntryColumns& columns = entryColumns[entry - 1];
    if (columns.fixed) {
      // Made where the writer's next line goes: no copy of the line.
      makeFixedForumLine(lineRoom(forumLines, forum_line::kFixedLength), columns.head, name,
                         number);
      endLine(forumLines, forum_line::kFixedLength);
      return;
    }
    const RangeEntry& range = lookup.entries[entry - 1];
    char digits[20];
    const std::to_chars_result text = std::to_chars(digits, digits + sizeof digits, i);
    line.clear();
    appendForumLine(line, range.networkId, std::string_view(name, kNameRecordLength),
                    range.typeLetter,
                    std::string_view(digits, static_cast<std::size_t>(text.ptr - digits)));
    writeLine(forumLines, line);
  };
  for (std::int64_t i = 1; i <= considered;) {
    // A stretch of conferences whose names stand in TEMP's cache and whose
    // lines all fit in TEMPHOLD's buffer short of its next write touches no
    // file and cannot fail: its lines are made, then its counts shown at
    // once, as making and showing each in turn would leave them.
    const std::int64_t stretch =
        std::min(quietStretch(names, forumLines, i, longestLine), considered - i + 1);
    if (stretch > 1) {
      for (std::int64_t k = i; k < i + stretch; ++k) {
        stepNumberColumns(number);
        addForumLine(k);
      }
      consoleWriteCountsDown(console, progress, static_cast<std::uint64_t>(nameCount - i),
                             static_cast<std::uint64_t>(nameCount - (i + stretch - 1)),
                             kCountColour, kNormal);
      i += stretch;
      continue;
    }
    // A conference that may read TEMP or write TEMPHOLD: its count first, so
    // that a failure there is reported under it.
    stepNumberColumns(number);
    showProgress(console, progress, nameCount - i, kCountColour);
    addForumLine(i);
    ++i;
  }
  closeWriter(run.forumLines);
  closeRecordFile(run.nameRecords);
  // Their buffers given back now, so that the sort's text takes their pages
  // rather than fresh ones.
  run.forumLines = TextWriter{};
  run.nameRecords = RecordFile{};
  if (limitReached) {
    endProgress(run.console, progress, "MAXIMUM FORUMS REACHED", kLimitColour);
  } else {
    endProgress(run.console, progress);
  }
}

}  // namespace orvanel
