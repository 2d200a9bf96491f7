#include "listing/write_listing.h"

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

// The record's network id field, all three bytes, equals the network's id; an
// id of another length matches no record. Compared where the record stands
// in the forum table's cache, so only the network's own records are copied.
bool belongsTo(const char* record, std::string_view networkId) {
  return networkId.size() == forum_record::kIdLength &&
         std::memcmp(record + forum_record::kIdOffset, networkId.data(), forum_record::kIdLength) ==
             0;
}

// Adds one forum to the row being assembled; a row of four is written at
// once and counted.
void addEntry(Run& run, PageState& page, const ForumRecord& record, std::string_view heading) {
  page.rowText += formatForumEntry(run.settings, record);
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

}  // namespace

void writeListing(Run& run) {
  Console& console = run.console;
  CursorPosition networksLeft = beginProgress(console, "Creating Forum Listing        : PASS #");
  CursorPosition recordsLeft = beginProgress(console, "    READING Rcd:");

  openDisplayFile(run);
  run.forumTable = openRecordFile(resolveFileName("THOLD"), kForumRecordLength,
                                  RecordAccess::kReadOnly, kForumTable);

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
    const std::int64_t forumCount = run.forumCount;
    const std::string_view networkId = network.networkId;
    for (std::int64_t r = 1; r <= forumCount; ++r) {
      showProgress(console, recordsLeft, forumCount - r, kListingCountColour);
      const char* stored = recordAt(run.forumTable, r);
      if (!belongsTo(stored, networkId)) continue;
      std::memcpy(record.data(), stored, record.size());
      addEntry(run, page, record, heading);
    }
    if (page.rowEntries != 0) {
      // A partial row, not counted: each entry keeps its trailing blank.
      writeLine(run.display, page.rowText);
      page.rowEntries = 0;
      page.rowText.clear();
    }
    finishNetwork(run, page, n);
  }
}

}  // namespace orvanel
