#include "listing/write_listing.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

#include "files/file_names.h"
#include "files/record_file.h"
#include "files/text_file.h"
#include "forums/work_records.h"
#include "listing/display_file.h"
#include "listing/network_forums.h"
#include "listing/page_format.h"
#include "listing/pages.h"
#include "screens/progress.h"

namespace orvanel {

namespace {

constexpr FailureSite kForumTable{phase::kListing, 0x20};

// Adds one forum, from its record where it stands in the table, to the row
// laid out where the display file's next line goes; a row of four is written
// at once and counted. Nothing is written to the display file while a row is
// laid out, so row stays where the row's first entry found room for it; it
// is null while no row is laid out. Made where it is called: it is called
// for every entry.
[[gnu::always_inline]] inline void addEntry(Run& run, PageState& page, const RowLayout& layout,
                                            char*& row, const char* record,
                                            std::string_view heading) {
  if (row == nullptr) row = lineRoom(run.display, layout.text.size());
  putEntry(row + page.rowEntries * layout.entryWidth, layout, record);
  if (++page.rowEntries < kRowEntries) return;
  endLine(run.display, rowLength(layout, kRowEntries));
  page.rowEntries = 0;
  row = nullptr;
  countFullRow(run, page, heading);
}

// A network's records, run after run.
struct ForumCursor {
  std::span<const ForumRun> runs;
  std::size_t next = 0;      // the run after the one of record
  std::uint32_t record = 0;  // the next record listed, up to end in its run
  std::uint32_t end = 0;

  // Moves on to the next run once record reaches the end of its own; false
  // after the network's last record.
  bool moveOn() {
    if (record != end) return true;
    if (next == runs.size()) return false;
    record = runs[next].first;
    end = record + runs[next].count;
    ++next;
    return true;
  }
};

const char* recordAt(const char* table, std::uint32_t r) {
  return table + (r - 1) * kForumRecordLength;
}

// Brings the records-left count from shown down to left, every count on the
// way written in turn.
void countDownTo(Console& console, CursorPosition position, std::int64_t& shown,
                 std::int64_t left) {
  if (left == shown) return;
  if (left + 1 == shown) {
    showProgress(console, position, left, kListingCountColour);
  } else {
    consoleWriteCountsDown(console, position, static_cast<std::uint64_t>(shown - 1),
                           static_cast<std::uint64_t>(left), kListingCountColour, kNormal);
  }
  shown = left;
}

}  // namespace

void writeListing(Run& run) {
  Console& console = run.console;
  CursorPosition networksLeft = beginProgress(console, "Creating Forum Listing        : PASS #");
  CursorPosition recordsLeft = beginProgress(console, "    READING Rcd:");

  openDisplayFile(run);
  OpenedWorkFile tableFile =
      reopenWorkFile(run.workFileNames, run.workFilesMade, WorkFile::kThold, kForumTable);
  run.forumTable = adoptRecordFile(tableFile.file, tableFile.path, kForumRecordLength, kForumTable);
  const std::int64_t forumCount = run.forumCount;
  // The table is mapped whole where it can be, else read once with ordinary
  // reads: either way a record the file no longer holds reads as NUL, and a
  // failed read ends the run with the fatal error report.
  const std::size_t tableCount = static_cast<std::size_t>(forumCount);
  MappedBytes mapped;
  std::unique_ptr<char[]> read;
  const char* table = mapRecords(run.forumTable, forumCount, mapped);
  if (table == nullptr) {
    read = std::make_unique_for_overwrite<char[]>(tableCount * kForumRecordLength);
    readRecords(run.forumTable, 1, forumCount, read.get());
    table = read.get();
  }
  const NetworkForums forums = networkForums(run.networks, table, tableCount);

  const RowLayout layout = rowLayout(run.settings);
  const std::size_t networkCount = run.networks.size();
  PageState page;
  char* row = nullptr;  // the row being laid out
  std::string heading;
  for (std::size_t n = 1; n <= networkCount; ++n) {
    const NetworkEntry& network = run.networks[n - 1];
    showProgress(console, networksLeft, static_cast<std::int64_t>(networkCount - n),
                 kListingCountColour);
    assignNetworkHeading(heading, network.description);
    page.newPage = true;
    writePageHeader(run, page, heading);
    // The network's forums in table order. Record r is counted down to
    // forumCount - r before it is listed, and every pass ends at 0, as a
    // scan of the whole table would count; the counts of the records passed
    // over between two that are listed are written together. Between two
    // counts written nothing happens that could fail, so a failure shows
    // the count that writing each one before its record would show.
    std::int64_t shown = forumCount;  // no count of this pass yet
    ForumCursor at{forumRuns(forums, n - 1)};
    while (at.moveOn()) {
      // Entries that go to rows with no write of the display file and no
      // page closed cannot fail: they are added, and their counts written
      // with the next entry's that may write, or with the pass's last.
      std::size_t quiet = quietEntries(run.display, page, layout);
      if (quiet > 1) {
        do {
          const std::size_t added = std::min<std::size_t>(quiet, at.end - at.record);
          addQuietEntries(run, page, layout, row, recordAt(table, at.record), added);
          at.record += static_cast<std::uint32_t>(added);
          quiet -= added;
        } while (quiet > 0 && at.moveOn());
        continue;
      }
      // An entry that may write: its count first, so that a failure there
      // is reported under it.
      countDownTo(console, recordsLeft, shown, forumCount - at.record);
      addEntry(run, page, layout, row, recordAt(table, at.record), heading);
      ++at.record;
    }
    if (forumCount > 0) countDownTo(console, recordsLeft, shown, 0);
    if (page.rowEntries != 0) {
      // A partial row, not counted: each entry keeps its trailing blank.
      endLine(run.display, rowLength(layout, page.rowEntries));
      page.rowEntries = 0;
      row = nullptr;
    }
    finishNetwork(run, page, n);
  }
  endMappedBytes(mapped);
  finishDisplayFile(run);
}

}  // namespace orvanel
