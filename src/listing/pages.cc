#include "listing/pages.h"

#include "files/text_file.h"
#include "listing/page_format.h"

namespace orvanel {

void writePageHeader(Run& run, PageState& page, std::string_view heading) {
  const Settings& settings = run.settings;
  TextWriter& out = run.display;
  writeLine(out, clearLine());
  writeLine(out, boxTop(settings));
  writeLine(out, titleLine(settings));
  writeLine(out, boxBottom(settings));
  writeLine(out, blankLine());
  writeLine(out, networkHeaderRow(settings, heading));
  writeLine(out, blankLine());
  page.newPage = false;
  page.lineCount = kCountAfterHeader;
}

void countFullRow(Run& run, PageState& page, std::string_view heading) {
  ++page.lineCount;
  if (page.lineCount < kCountClosingPage) return;
  writePageFooter(run, page);
  page.newPage = true;
  writePageHeader(run, page, heading);
}

void finishNetwork(Run& run, PageState& page, std::size_t position) {
  for (int count = page.lineCount + 1; count <= kCountFilledTo; ++count) {
    writeLine(run.display, blankLine());
  }
  if (position == run.networks.size()) page.lastPage = true;
  writePageFooter(run, page);
}

void writePageFooter(Run& run, PageState& page) {
  writeLine(run.display, footerLine(run.settings, page.lastPage));
}

}  // namespace orvanel
