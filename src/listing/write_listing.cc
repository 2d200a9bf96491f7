#include "listing/write_listing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/file_names.h"
#include "common/record_file.h"
#include "forums/work_records.h"
#include "listing/display_file.h"
#include "listing/page_format.h"
#include "listing/pages.h"
#include "run/progress.h"

namespace orvanel {

namespace {

constexpr Address kForumTable{phase::kListing, 0x20};
constexpr std::size_t kRowWidth = 4;

// The three bytes of a network id packed into one number, as idBytesOf packs
// a record's id field; an id of any other length matches no record, and its
// number is one that no three bytes give.
std::uint32_t idKeyOf(std::string_view networkId) {
  if (networkId.size() != forum_record::kIdLength) return ~std::uint32_t{0};
  return static_cast<std::uint32_t>(static_cast<unsigned char>(networkId[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(networkId[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(networkId[2])) << 16;
}

// The record's id field, all three bytes, read where the record stands in the
// forum table's cache (the reserved byte after it is dropped).
std::uint32_t idBytesOf(const char* record) {
  unsigned char bytes[4];
  std::memcpy(bytes, record + forum_record::kIdOffset, sizeof bytes);
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16;
}

// True when none of the four records from stored on has the id: the four
// are compared without a branch between them.
bool noneOfFourIs(const char* stored, std::uint32_t idKey) {
  return std::min({idBytesOf(stored) ^ idKey, idBytesOf(stored + kForumRecordLength) ^ idKey,
                   idBytesOf(stored + 2 * kForumRecordLength) ^ idKey,
                   idBytesOf(stored + 3 * kForumRecordLength) ^ idKey}) != 0;
}

// Adds one forum to the row being assembled; a row of four is written at
// once and counted.
void addEntry(Run& run, PageState& page, const ForumRecord& record, std::string_view heading) {
  appendForumEntry(page.rowText, run.settings, record);
  ++page.rowEntries;
  if (page.rowEntries < static_cast<int>(kRowWidth)) {
    page.rowText += ' ';
    return;
  }
  writeLine(run.display, page.rowText);
  page.rowEntries = 0;
  page.rowText.clear();
  countFullRow(run, page, heading);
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
  run.forumTable = openRecordFile(resolveFileName("THOLD"), kForumRecordLength,
                                  RecordAccess::kReadOnly, kForumTable);
  // Every pass reads the table where it stands in the page cache.
  mapRecordFile(run.forumTable);

  const std::size_t networkCount = run.networks.size();
  PageState page;
  ForumRecord record{};
  for (std::size_t n = 1; n <= networkCount; ++n) {
    const NetworkEntry& network = run.networks[n - 1];
    showProgress(console, networksLeft, static_cast<std::int64_t>(networkCount - n),
                 kListingCountColour);
    std::string heading = networkHeading(network.description);
    page.newPage = true;
    writePageHeader(run, page, heading);
    // The forum table is read in full for every network, in sorted order.
    // Each record is looked at where it stands in the table's cache, a run
    // of cached records at a time. Record r is counted down to forumCount - r
    // before it is read; the counts of the records passed over between two
    // that are listed are written together.
    const std::int64_t forumCount = run.forumCount;
    const std::uint32_t idKey = idKeyOf(network.networkId);
    std::int64_t shown = forumCount;  // no count of this pass yet
    for (std::int64_t r = 1; r <= forumCount;) {
      countDownTo(console, recordsLeft, shown, forumCount - r);
      std::int64_t cached = 0;
      const char* stored = cachedRecords(run.forumTable, r, cached);
      const std::int64_t last = std::min(forumCount, r + cached - 1);
      for (; r <= last; ++r, stored += kForumRecordLength) {
        // Most records are another network's: four are passed over in one
        // step while none of them is this one's.
        while (r + 3 <= last && noneOfFourIs(stored, idKey)) {
          r += 4;
          stored += 4 * kForumRecordLength;
        }
        if (r > last) break;
        if (idBytesOf(stored) != idKey) continue;
        countDownTo(console, recordsLeft, shown, forumCount - r);
        std::memcpy(record.data(), stored, record.size());
        addEntry(run, page, record, heading);
      }
      countDownTo(console, recordsLeft, shown, forumCount - last);
    }
    if (page.rowEntries != 0) {
      // A partial row, not counted: each entry keeps its trailing blank.
      writeLine(run.display, page.rowText);
      page.rowEntries = 0;
      page.rowText.clear();
    }
    finishNetwork(run, page, n);
  }
  finishDisplayFile(run);
}

}  // namespace orvanel
