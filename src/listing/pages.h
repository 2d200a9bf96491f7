#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "listing/page_format.h"
#include "state/run_state.h"

namespace orvanel {

// Line counts of a page: after its header, when it is closed, and how far a
// network's last page is filled with blank lines.
constexpr int kCountAfterHeader = 6;
constexpr int kCountClosingPage = 20;
constexpr int kCountFilledTo = 19;

// Where the listing stands on its current page, one for the whole listing.
struct PageState {
  int lineCount = 0;           // lines counted on the page: 6 after a header, at most 20
  bool newPage = false;        // set only while a header is due
  bool lastPage = false;       // set just before the file's last footer, for good
  std::size_t rowEntries = 0;  // entries of the forum row being laid out, 0 to 4
  // The lines that every page repeats, each with its line end, made the
  // first time they are needed from settings that no longer change: the
  // header's lines before its network header row, the footers, the blank
  // lines a network's last page may need; and the header of the heading
  // last written, whole.
  bool linesMade = false;
  std::string headerOpening;
  std::string footer;
  std::string lastFooter;
  std::string blankLines;
  std::string headerHeading;
  std::string header;
};

// Writes the seven lines that open a page of the network with this heading
// to run.display and sets lineCount to 6.
void writePageHeader(Run& run, PageState& page, std::string_view heading);

// Counts a full row just written; at count 20 writes the footer and the next
// page's header at once.
void countFullRow(Run& run, PageState& page, std::string_view heading);

// Fills the last page of the network at position (from 1) with blank lines to
// count 19 and writes its footer, the file's last when position is the last
// network of the table.
void finishNetwork(Run& run, PageState& page, std::size_t position);

// Writes one footer line, with "@MORE@" unless lastPage is set.
void writePageFooter(Run& run, PageState& page);

// How many entries from here on go to rows that neither write the display
// file, nor make its buffer grow, nor close the page: every row they
// complete leaves the buffer short of its block boundary, a row they start
// finds its room in the buffer already, and the page takes every row they
// complete. Nothing that could fail happens while they are added.
std::size_t quietEntries(const TextWriter& display, const PageState& page, const RowLayout& layout);

// Adds count entries that quietEntries counted, from the records that
// follow one another from record on, to the row at `row` (null: none is
// laid out) and the rows after it: those they complete are written and
// counted at once, which writes nothing and closes no page; row is left at
// the row they begin, or null.
void addQuietEntries(Run& run, PageState& page, const RowLayout& layout, char*& row,
                     const char* record, std::size_t count);

}  // namespace orvanel
