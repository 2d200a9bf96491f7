/*
 * Writes the lines around a listing's forum rows and keeps the count that decides when a page
 * ends. The repeated lines are made once, held in PageState and written whole from there. A header
 * sets lineCount, full rows raise it, and the row that reaches the closing count brings a footer
 * and the next header. quietEntries and addQuietEntries take many entries at once; the second
 * relies on a count the first gave for the same buffer and page.
 */
#include "listing/pages.h"

#include <algorithm>

#include "files/block_file.h"
#include "files/text_file.h"
#include "listing/page_format.h"

namespace orvanel {

namespace {

// Two bytes, which the row sizes below add as a plain 2.
constexpr std::string_view kLineEnd = "\r\n";

std::string& appendLine(std::string& lines, std::string_view line) {
  return lines.append(line).append(kLineEnd);
}

void makeLines(const Settings& settings, PageState& page) {
  // The lines are appended, so a second pass would double them.
  if (page.linesMade) return;
  appendLine(page.headerOpening, clearLine());
  appendLine(page.headerOpening, boxTop(settings));
  appendLine(page.headerOpening, titleLine(settings));
  appendLine(page.headerOpening, boxBottom(settings));
  appendLine(page.headerOpening, blankLine());
  appendLine(page.footer, footerLine(settings, false));
  appendLine(page.lastFooter, footerLine(settings, true));
  for (int count = 1; count <= kCountFilledTo; ++count) appendLine(page.blankLines, blankLine());
  page.linesMade = true;
}

}  // namespace

std::size_t quietEntries(const TextWriter& display, const PageState& page,
                         const RowLayout& layout) {
  const BlockFile& blocks = display.blocks;
  const std::size_t rowBytes = layout.text.size() + 2;
  // Completed rows stop short of the boundary, so room for one row past it also holds the row
  // begun last.
  if (page.newPage || spareBytes(blocks) < bytesToBoundary(blocks) + rowBytes) return 0;
  // The minus 1 keeps the boundary itself out of reach: with 100 bytes left and rows of 50, one
  // row fits, not two.
  const std::size_t byBytes = (bytesToBoundary(blocks) - 1) / rowBytes;
  if (page.lineCount + 1 >= kCountClosingPage) return 0;
  const std::size_t byPage = static_cast<std::size_t>(kCountClosingPage - 1 - page.lineCount);
  const std::size_t rows = std::min(byBytes, byPage);
  // The rows completed, counting the one being laid out.
  return rows * kRowEntries + (kRowEntries - 1) - page.rowEntries;
}

void addQuietEntries(Run& run, PageState& page, const RowLayout& layout, char*& row,
                     const char* record, std::size_t count) {
  BlockFile& blocks = run.display.blocks;
  // The rows the entries reach, the one being laid out first, lie in the
  // spare room quietEntries found.
  const std::size_t rowBytes = layout.text.size() + 2;
  // Rounds up to whole rows: 2 entries held and 5 added reserve 2 rows.
  char* const start =
      reserve(blocks, (page.rowEntries + count + kRowEntries - 1) / kRowEntries * rowBytes);
  char* const rest = layOutEntries(start, page.rowEntries, layout, record, count);
  const auto done = static_cast<std::size_t>(rest - start);
  // Only completed rows are marked; a row still being laid out stays in the reserved room beyond
  // them.
  markWritten(blocks, done);
  page.lineCount += static_cast<int>(done / (rowLength(layout, kRowEntries) + 2));
  row = page.rowEntries == 0 ? nullptr : rest;
}

void writePageHeader(Run& run, PageState& page, std::string_view heading) {
  const Settings& settings = run.settings;
  makeLines(settings, page);
  // An empty heading would equal the initial headerHeading, hence the test for an empty header
  // too.
  if (page.header.empty() || page.headerHeading != heading) {
    page.headerHeading = heading;
    // The opening stays; the rest is made again, in the room it had.
    if (page.header.empty()) page.header = page.headerOpening;
    page.header.resize(page.headerOpening.size());
    appendNetworkHeaderRow(page.header, settings, heading);
    page.header.append(kLineEnd);
    appendLine(page.header, blankLine());
  }
  writeJoinedLines(run.display, page.header);
  page.newPage = false;
  page.lineCount = kCountAfterHeader;
}

void countFullRow(Run& run, PageState& page, std::string_view heading) {
  ++page.lineCount;
  if (page.lineCount < kCountClosingPage) return;
  writePageFooter(run, page);
  // The header follows even when the network has no forums left; finishNetwork then fills that
  // page.
  page.newPage = true;
  writePageHeader(run, page, heading);
}

void finishNetwork(Run& run, PageState& page, std::size_t position) {
  makeLines(run.settings, page);
  if (page.lineCount < kCountFilledTo) {
    // The last of the kCountFilledTo blank lines made.
    const std::size_t blanks = static_cast<std::size_t>(kCountFilledTo - page.lineCount);
    // Blank lines are equally long, so a tail of the string is a whole number of them: count 7
    // takes the last 12.
    const std::size_t lineBytes = page.blankLines.size() / kCountFilledTo;
    writeJoinedLines(
        run.display,
        std::string_view(page.blankLines).substr(page.blankLines.size() - blanks * lineBytes));
  }
  if (position == run.networks.size()) page.lastPage = true;
  writePageFooter(run, page);
}

void writePageFooter(Run& run, PageState& page) {
  makeLines(run.settings, page);
  writeJoinedLines(run.display, page.lastPage ? page.lastFooter : page.footer);
}

}  // namespace orvanel
