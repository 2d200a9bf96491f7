/*
 * Writes the header and footer lines of the listing's pages to run.display and keeps the line
 * count in the shared PageState. A network begins with writePageHeader, reports each full row to
 * countFullRow and ends with finishNetwork. The repeated lines are built once and kept in the same
 * state.
 */
#include "listing/pages.h"

#include "files/text_file.h"
#include "listing/page_format.h"

namespace orvanel {

namespace {

void makeLines(const Settings& settings, PageState& page) {
  if (page.linesMade) return;
  page.boxTop = boxTop(settings);
  page.titleLine = titleLine(settings);
  page.boxBottom = boxBottom(settings);
  page.footer = footerLine(settings, false);
  page.lastFooter = footerLine(settings, true);
  page.linesMade = true;
}

}  // namespace

void writePageHeader(Run& run, PageState& page, std::string_view heading) {
  const Settings& settings = run.settings;
  TextWriter& out = run.display;
  makeLines(settings, page);
  // Rebuilt only when the heading changes, so a network's further pages reuse the row.
  if (page.headerRow.empty() || page.headerHeading != heading) {
    page.headerHeading = heading;
    page.headerRow.clear();
    appendNetworkHeaderRow(page.headerRow, settings, heading);
  }
  writeLine(out, clearLine());
  writeLine(out, page.boxTop);
  writeLine(out, page.titleLine);
  writeLine(out, page.boxBottom);
  writeLine(out, blankLine());
  writeLine(out, page.headerRow);
  writeLine(out, blankLine());
  page.newPage = false;
  page.lineCount = kCountAfterHeader;
}

void countFullRow(Run& run, PageState& page, std::string_view heading) {
  ++page.lineCount;
  // The count starts at 6, so the 14th full row closes the page, even when no forum follows.
  if (page.lineCount < kCountClosingPage) return;
  writePageFooter(run, page);
  page.newPage = true;
  writePageHeader(run, page, heading);
}

void finishNetwork(Run& run, PageState& page, std::size_t position) {
  // A page still at count 6 gets 13 blank lines, for counts 7 to 19.
  for (int count = page.lineCount + 1; count <= kCountFilledTo; ++count) {
    writeLine(run.display, blankLine());
  }
  if (position == run.networks.size()) page.lastPage = true;
  writePageFooter(run, page);
}

void writePageFooter(Run& run, PageState& page) {
  makeLines(run.settings, page);
  writeLine(run.display, page.lastPage ? page.lastFooter : page.footer);
}

}  // namespace orvanel
