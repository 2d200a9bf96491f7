#include "listing/pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/block_file.h"
#include "files/text_file.h"
#include "tests/support/listing_fixture.h"

namespace orvanel::testing {
namespace {

constexpr FailureSite kSite{phase::kListing, 0x10};

std::size_t capacityOf(const BlockFile& blocks) {
  return bufferedBytes(blocks) + spareBytes(blocks);
}

// Entries that quietEntries counts, added at once after a display file
// buffer filled to every distance from its block boundary and a page at
// every line count, with and without a row begun: no write (the file is not
// open, so a write would drop what is buffered), no growth of the buffer and
// no page closed, for entries of the listing's width and for entries wider
// than the room the buffer keeps past its boundary.
TEST(QuietEntries, AddedAtOnceTheyWriteNothingGrowNothingAndCloseNoPage) {
  std::string table;
  for (int i = 1; i <= 300; ++i) {
    const ForumRecord record = forumRecord("HOB", "Forum", ' ', i);
    table.append(record.data(), record.size());
  }
  Settings settings;
  settings.numberColumn = "LEFT";
  Settings wide = settings;
  wide.nameColour = std::string(150, 'c');
  std::size_t added = 0;
  for (const Settings* s : {&settings, &wide}) {
    const RowLayout layout = rowLayout(*s);
    const std::size_t rowBytes = layout.text.size() + 2;
    for (std::size_t toBoundary = 1; toBoundary <= 3 * rowBytes; toBoundary += 7) {
      for (int lineCount = kCountAfterHeader; lineCount < kCountClosingPage; ++lineCount) {
        for (std::size_t entries = 0; entries < kRowEntries; ++entries) {
          Console console;
          std::string shown;
          openCaptureConsole(console, &shown);
          orvanel::Run run(console);
          run.display = adoptTextWriter(platform::File{}, "LISTING", kSite);
          BlockFile& blocks = run.display.blocks;
          const std::size_t filler = bytesToBoundary(blocks) - toBoundary;
          std::memset(reserve(blocks, filler), 'x', filler);
          markWritten(blocks, filler);
          PageState page;
          page.lineCount = lineCount;
          char* row = nullptr;
          if (entries > 0 && spareBytes(blocks) >= rowBytes) {
            row = reserve(blocks, rowBytes);
            for (std::size_t i = 0; i < entries; ++i) {
              putEntry(row + i * layout.entryWidth, layout, table.data());
            }
            page.rowEntries = entries;
          }
          const std::size_t quiet = quietEntries(run.display, page, layout);
          if (quiet == 0) continue;
          const std::size_t capacity = capacityOf(blocks);
          const std::size_t before = bufferedBytes(blocks);
          const std::size_t heldBefore = page.rowEntries;
          addQuietEntries(run, page, layout, row, table.data(), quiet);
          added += quiet;
          const std::size_t rows = (heldBefore + quiet) / kRowEntries;
          ASSERT_EQ(capacityOf(blocks), capacity)
              << layout.entryWidth << " " << toBoundary << " " << lineCount << " " << entries;
          ASSERT_EQ(bufferedBytes(blocks), before + rows * (rowLength(layout, kRowEntries) + 2))
              << layout.entryWidth << " " << toBoundary << " " << lineCount << " " << entries;
          ASSERT_LT(page.lineCount, kCountClosingPage);
          ASSERT_EQ(page.lineCount, lineCount + static_cast<int>(rows));
        }
      }
    }
  }
  // Far from the boundary the rows of the listing's width fill the page.
  EXPECT_GT(added, 0U);
  Console console;
  std::string shown;
  openCaptureConsole(console, &shown);
  orvanel::Run run(console);
  run.display = adoptTextWriter(platform::File{}, "LISTING", kSite);
  PageState page;
  page.lineCount = kCountAfterHeader;
  EXPECT_EQ(quietEntries(run.display, page, rowLayout(settings)),
            (kCountClosingPage - 1 - kCountAfterHeader) * kRowEntries + kRowEntries - 1);
}

// A page's lines go to the display file as writing them one by one would,
// and a buffer close to its block boundary does not grow for them.
TEST(PageLines, WrittenWholeTheyAreTheLinesAndNeedNoMoreRoom) {
  ScratchDir dir;
  Console console;
  std::string shown;
  openCaptureConsole(console, &shown);
  orvanel::Run run(console);
  run.settings.listTitle = "Title";
  run.networks = {{"HOB", "Hobby Net"}};
  std::string expected;
  run.display = createTextWriter("LISTING", kSite);
  BlockFile& blocks = run.display.blocks;
  const std::size_t capacity = capacityOf(blocks);
  // Lines of 100 bytes up to a few bytes short of the boundary.
  const std::string filler(98, 'f');
  while (bytesToBoundary(blocks) > 150) {
    writeLine(run.display, filler);
    expected += filler + "\r\n";
  }
  PageState page;
  for (int i = 0; i < 3; ++i) {
    writePageHeader(run, page, networkHeading("Hobby Net"));
    ASSERT_EQ(capacityOf(blocks), capacity);
    finishNetwork(run, page, 1);
    ASSERT_EQ(capacityOf(blocks), capacity);
  }
  closeWriter(run.display);
  for (int i = 0; i < 3; ++i) {
    for (const std::string& line :
         {clearLine(), boxTop(run.settings), titleLine(run.settings), boxBottom(run.settings),
          blankLine(), networkHeaderRow(run.settings, networkHeading("Hobby Net")), blankLine()}) {
      expected += line + "\r\n";
    }
    for (int count = kCountAfterHeader + 1; count <= kCountFilledTo; ++count) expected += " \r\n";
    expected += footerLine(run.settings, true) + "\r\n";
  }
  EXPECT_EQ(readFile("LISTING"), expected);
}

}  // namespace
}  // namespace orvanel::testing
