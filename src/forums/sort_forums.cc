#include "forums/sort_forums.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "files/file_names.h"
#include "forums/sort_order.h"
#include "forums/work_records.h"
#include "screens/progress.h"

namespace orvanel {

namespace {

constexpr FailureSite kSortInput{phase::kSorting, 0x10};
constexpr FailureSite kSortOutput{phase::kSorting, 0x20};
constexpr FailureSite kNumberFirstSource{phase::kSorting, 0x30};
constexpr FailureSite kNumberFirstFile{phase::kSorting, 0x40};
constexpr FailureSite kNumberFirstSortInput{phase::kSorting, 0x50};
constexpr FailureSite kNumberFirstSortOutput{phase::kSorting, 0x60};
constexpr FailureSite kNumberFirstSorted{phase::kSorting, 0x70};
constexpr FailureSite kSortedWritten{phase::kSorting, 0x80};
constexpr FailureSite kSortedFile{phase::kSorting, 0x90};
constexpr FailureSite kForumTableFile{phase::kSorting, 0xA0};

// The work file, opened for reading: the one this run made.
TextReader readWorkFile(Run& run, WorkFile file, FailureSite site) {
  OpenedWorkFile opened = reopenWorkFile(run.workFileNames, run.workFilesMade, file, site);
  return adoptTextReader(opened.file, opened.path, site);
}

// The work file, made anew for writing.
TextWriter writeWorkFile(Run& run, WorkFile file, FailureSite site) {
  OpenedWorkFile opened = createWorkFile(run.workFileNames, run.workFilesMade, file, site);
  return adoptTextWriter(opened.file, opened.path, site);
}

// The rest of the reader's file as lines: where the system keeps its bytes
// when it maps the file (the lines then stand until endMappedBytes), else
// read into text. Returns the bytes the lines stand in.
std::string_view readWorkLines(TextReader& reader, TextBlock& text, MappedBytes& mapped,
                               std::vector<std::string_view>& lines) {
  if (mapAllLines(reader, mapped, lines)) return {mapped.mapped.data, mapped.mapped.size};
  readAllLines(reader, text, lines);
  return textOf(text);
}

// Writes the lines of the source file, sorted, to the target file (which may
// be the source). No file is open while the lines are sorted.
// The text and the lines are the caller's, so that later reads use their room
// again: the lines are left sorted, views into the text.
void sortFile(Run& run, WorkFile source, WorkFile target, FailureSite inputSite,
              FailureSite outputSite, TextBlock& text, std::vector<std::string_view>& lines) {
  // The lines stay where they stand in the file's text, read in one piece.
  TextReader reader = readWorkFile(run, source, inputSite);
  MappedBytes mapped;
  const std::string_view within = readWorkLines(reader, text, mapped, lines);
  closeReader(reader);
  sortLineViews(lines, within);
  TextWriter writer;
  if (target == source) {
    OpenedWorkFile opened =
        recreateWorkFile(run.workFileNames, run.workFilesMade, target, outputSite);
    writer = adoptTextWriter(opened.file, opened.path, outputSite);
  } else {
    writer = writeWorkFile(run, target, outputSite);
  }
  writeLines(writer, lines);
  closeWriter(writer);
  endMappedBytes(mapped);
}

// Writes each line of the source file, transformed, to the target file.
// The source's lines are read in one piece into the caller's text and lines.
// A transform writes its line to the room given and returns its length; it
// adds at most kNumberFirstGrowth bytes to a line.
void transformFile(Run& run, WorkFile source, WorkFile target,
                   std::size_t (*transform)(char*, std::string_view), FailureSite inputSite,
                   FailureSite outputSite, TextBlock& text, std::vector<std::string_view>& lines) {
  TextWriter writer = writeWorkFile(run, target, outputSite);
  TextReader reader = readWorkFile(run, source, inputSite);
  MappedBytes mapped;
  readWorkLines(reader, text, mapped, lines);
  // Each line made where the writer keeps it: no copy between.
  for (std::string_view line : lines) {
    char* out = lineRoom(writer, line.size() + kNumberFirstGrowth);
    endLine(writer, transform(out, line));
  }
  closeWriter(writer);
  closeReader(reader);
  endMappedBytes(mapped);
}

}  // namespace

void sortForums(Run& run, const std::string& sortOrder, std::int64_t forumCount) {
  CursorPosition progress = beginProgress(run.console, "Sorting Forum Records         : ");
  TextBlock text;
  std::vector<std::string_view> lines;
  if (sortOrder == "A") {
    sortFile(run, WorkFile::kTempHold, WorkFile::kTempx, kSortInput, kSortOutput, text, lines);
  } else {
    transformFile(run, WorkFile::kTempHold, WorkFile::kConfSeq, toNumberFirst, kNumberFirstSource,
                  kNumberFirstFile, text, lines);
    sortFile(run, WorkFile::kConfSeq, WorkFile::kConfSeq, kNumberFirstSortInput,
             kNumberFirstSortOutput, text, lines);
    transformFile(run, WorkFile::kConfSeq, WorkFile::kTempx, fromNumberFirst, kNumberFirstSorted,
                  kSortedWritten, text, lines);
  }

  TextReader sorted = readWorkFile(run, WorkFile::kTempx, kSortedFile);
  OpenedWorkFile table =
      createWorkFile(run.workFileNames, run.workFilesMade, WorkFile::kThold, kForumTableFile);
  run.forumTable = adoptRecordFile(table.file, table.path, kForumRecordLength, kForumTableFile);
  // The sorted lines are read in one piece (mapped, or into the room the
  // unsorted ones took); a line short of the forum count ends the run as a
  // read past the end of the file would.
  MappedBytes mapped;
  readWorkLines(sorted, text, mapped, lines);
  closeReader(sorted);
  // Each record is made where the table's writer keeps it, as many at a time
  // as its buffer has room for.
  const auto lineCount = static_cast<std::int64_t>(lines.size());
  const std::int64_t written = std::min(forumCount, lineCount);
  for (std::int64_t k = 1; k <= written;) {
    std::int64_t room = 0;
    char* out = recordRoom(run.forumTable, k, room);
    const std::int64_t count = std::min(room, written - k + 1);
    for (std::int64_t i = 0; i < count; ++i, out += kForumRecordLength) {
      writeForumRecord(out, lines[static_cast<std::size_t>(k - 1 + i)]);
    }
    recordsFilled(run.forumTable, count);
    k += count;
  }
  endMappedBytes(mapped);
  if (forumCount > lineCount) {
    failFatal(kPastEndText, kSortedFile + fileop::kPastEnd, sorted.path, kPastEndCause);
  }
  closeRecordFile(run.forumTable);
  endProgress(run.console, progress);
}

}  // namespace orvanel
