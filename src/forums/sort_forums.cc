#include "forums/sort_forums.h"

#include <string_view>
#include <vector>

#include "files/file_names.h"
#include "forums/sort_order.h"
#include "forums/work_records.h"
#include "state/progress.h"

namespace orvanel {

namespace {

constexpr Address kSortInput{phase::kSorting, 0x10};
constexpr Address kSortOutput{phase::kSorting, 0x20};
constexpr Address kNumberFirstSource{phase::kSorting, 0x30};
constexpr Address kNumberFirstFile{phase::kSorting, 0x40};
constexpr Address kNumberFirstSortInput{phase::kSorting, 0x50};
constexpr Address kNumberFirstSortOutput{phase::kSorting, 0x60};
constexpr Address kNumberFirstSorted{phase::kSorting, 0x70};
constexpr Address kSortedWritten{phase::kSorting, 0x80};
constexpr Address kSortedFile{phase::kSorting, 0x90};
constexpr Address kForumTableFile{phase::kSorting, 0xA0};

// Writes the lines of the source file, sorted, to the target file (which may
// be the source). No file is open while the lines are sorted.
// The text and the lines are the caller's, so that later reads use their room
// again.
void sortFile(const std::string& source, const std::string& target, Address inputAddress,
              Address outputAddress, TextBlock& text, std::vector<std::string_view>& lines) {
  // The lines stay where they stand in the file's text, read in one piece.
  TextReader reader = openTextReader(source, inputAddress);
  readAllLines(reader, text, lines);
  closeReader(reader);
  sortLineViews(lines);
  TextWriter writer = createTextWriter(target, outputAddress);
  for (std::string_view sorted : lines) writeLine(writer, sorted);
  closeWriter(writer);
}

// Writes each line of the source file, transformed, to the target file.
void transformFile(const std::string& source, const std::string& target,
                   std::string (*transform)(std::string_view), Address inputAddress,
                   Address outputAddress) {
  TextWriter writer = createTextWriter(target, outputAddress);
  TextReader reader = openTextReader(source, inputAddress);
  std::string line;
  while (readLine(reader, line)) writeLine(writer, transform(line));
  closeWriter(writer);
  closeReader(reader);
}

}  // namespace

void sortForums(Run& run, const std::string& sortOrder, std::int64_t forumCount) {
  CursorPosition progress = beginProgress(run.console, "Sorting Forum Records         : ");
  std::string forumLines = workFileName(run.workFiles, WorkFile::kTempHold);
  TextBlock text;
  std::vector<std::string_view> lines;
  if (sortOrder == "A") {
    sortFile(forumLines, workFileName(run.workFiles, WorkFile::kTempx), kSortInput, kSortOutput,
             text, lines);
  } else {
    std::string numberFirst = workFileName(run.workFiles, WorkFile::kConfSeq);
    transformFile(forumLines, numberFirst, toNumberFirst, kNumberFirstSource, kNumberFirstFile);
    sortFile(numberFirst, numberFirst, kNumberFirstSortInput, kNumberFirstSortOutput, text, lines);
    transformFile(numberFirst, workFileName(run.workFiles, WorkFile::kTempx), fromNumberFirst,
                  kNumberFirstSorted, kSortedWritten);
  }

  TextReader sorted = openTextReader(workFileName(run.workFiles, WorkFile::kTempx), kSortedFile);
  run.forumTable = openRecordFile(workFileName(run.workFiles, WorkFile::kThold), kForumRecordLength,
                                  RecordAccess::kReadWrite, kForumTableFile);
  // The sorted lines are read in one piece; a line short of the forum count
  // ends the run as a read past the end of the file would.
  readAllLines(sorted, text, lines);
  closeReader(sorted);
  for (std::int64_t k = 1; k <= forumCount; ++k) {
    if (static_cast<std::size_t>(k) > lines.size()) {
      failFatal(kPastEndText, kSortedFile + fileop::kPastEnd);
    }
    ForumRecord record = parseForumLine(lines[static_cast<std::size_t>(k - 1)]);
    writeRecord(run.forumTable, k, record);
  }
  closeRecordFile(run.forumTable);
  endProgress(run.console, progress);
}

}  // namespace orvanel
