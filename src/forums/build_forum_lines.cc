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

// What the lines of a range entry take from it.
struct EntryColumns {
  FixedLineParts parts;
  // The id has three characters: the lines are made in their fixed columns
  // from parts; else each is made whole by appendForumLine.
  bool fixed = false;
};

// What every line of the phase is made from, and the walk over the runs of
// the range index, in step with the conferences: run is the first run that
// ends at the next conference or after it.
struct LineMaker {
  const RangeTable& ranges;
  const std::vector<RangeRun>& runs;
  std::vector<EntryColumns> entries;
  std::string line;  // one text for every line not in fixed columns
  std::size_t run = 0;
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

// The line, without its end, of conference n of a range entry whose id does
// not have three characters.
std::string_view anyForumLine(LineMaker& maker, const RangeEntry& range, const char* name,
                              std::int64_t n) {
  char digits[20];
  const std::to_chars_result text = std::to_chars(digits, digits + sizeof digits, n);
  maker.line.clear();
  appendForumLine(maker.line, range.networkId, std::string_view(name, kNameRecordLength),
                  range.typeLetter,
                  std::string_view(digits, static_cast<std::size_t>(text.ptr - digits)));
  return maker.line;
}

// The lines written, as the bytes of fixed-column lines (kLineBytes each)
// and the number of the others: the division is made once, at the end.
struct LinesWritten {
  std::int64_t fixedBytes = 0;
  std::int64_t others = 0;
};

// Writes at out the lines of conferences first to last, whose name records
// stand at names on, and returns where the next line goes; written counts
// them. The run of the maker is the first run that ends at first or after
// it, and after them at last + 1 or after it.
char* writeForumLines(LineMaker& maker, char* out, const char* names, std::int64_t first,
                      std::int64_t last, LinesWritten& written) {
  const std::vector<RangeRun>& runs = maker.runs;
  for (; maker.run < runs.size() && runs[maker.run].first <= last; ++maker.run) {
    const RangeRun& run = runs[maker.run];
    const auto from = static_cast<std::int32_t>(std::max<std::int64_t>(run.first, first));
    const auto to = static_cast<std::int32_t>(std::min<std::int64_t>(run.last, last));
    const char* name = names + static_cast<std::size_t>(from - first) * kNameRecordLength;
    const EntryColumns& columns = maker.entries[run.entry];
    if (columns.fixed) {
      char* const start = out;
      out = writeFixedForumLines(out, name, from, to, columns.parts);
      written.fixedBytes += out - start;
    } else {
      for (std::int32_t n = from; n <= to; ++n, name += kNameRecordLength) {
        if (isBlankName(name)) continue;
        const std::string_view line = anyForumLine(maker, maker.ranges[run.entry], name, n);
        std::memcpy(out, line.data(), line.size());
        out += line.size();
        *out++ = '\r';
        *out++ = '\n';
        ++written.others;
      }
    }
    // The run goes on past these conferences: it is the next one's too.
    if (run.last > last) break;
  }
  return out;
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
  // Held here rather than read through run again after every byte written.
  Console& console = run.console;
  RecordFile& names = run.nameRecords;
  TextWriter& forumLines = run.forumLines;
  BlockFile& lineBlocks = forumLines.blocks;
  LineMaker maker{run.ranges, index.runs, std::vector<EntryColumns>(run.ranges.size()), {}, 0};
  // What each entry's lines take from it, made once for the entry rather
  // than for each line.
  for (std::size_t e = 0; e < run.ranges.size(); ++e) {
    const RangeEntry& range = run.ranges[e];
    maker.entries[e].fixed = range.networkId.size() == forum_line::kIdLength;
    if (maker.entries[e].fixed) {
      maker.entries[e].parts = fixedLineParts(range.networkId.data(), range.typeLetter);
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
  maker.line.reserve(longestLine);
  LinesWritten written;
  for (std::int64_t i = 1; i <= considered;) {
    // A stretch of conferences whose names stand in TEMP's cache and whose
    // lines all fit in TEMPHOLD's buffer short of its next write touches no
    // file and cannot fail: its lines are made where the buffer keeps them,
    // then its counts shown at once, as making and showing each in turn
    // would leave them.
    const std::int64_t stretch =
        std::min(quietStretch(names, forumLines, i, longestLine), considered - i + 1);
    const std::int64_t last = i + std::max<std::int64_t>(stretch, 1) - 1;
    if (stretch > 1) {
      // The stretch's room is there already and its lines stay short of the
      // boundary (quietStretch): neither call below touches the file.
      char* const start = reserve(lineBlocks, static_cast<std::size_t>(stretch) * longestLine);
      const char* end = writeForumLines(maker, start, recordAt(names, i), i, last, written);
      markWritten(lineBlocks, static_cast<std::size_t>(end - start));
      consoleWriteCountsDown(console, progress, static_cast<std::uint64_t>(nameCount - i),
                             static_cast<std::uint64_t>(nameCount - last), kCountColour, kNormal);
      i = last + 1;
      continue;
    }
    // A conference that may read TEMP or write TEMPHOLD: its count first, so
    // that a failure there is reported under it. Its line, if it has one,
    // is made in room for the longest and then written.
    showProgress(console, progress, nameCount - i, kCountColour);
    const char* name = recordAt(names, i);
    char* const room = reserve(lineBlocks, longestLine);
    const char* end = writeForumLines(maker, room, name, i, i, written);
    if (end != room) markWritten(lineBlocks, static_cast<std::size_t>(end - room));
    ++i;
  }
  run.forumCount +=
      written.fixedBytes / static_cast<std::int64_t>(fixed_lines::kLineBytes) + written.others;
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
