#include "listing/page_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/listing_fixture.h"
#include "tests/support/random.h"

namespace orvanel {
namespace {

using namespace testing;

// A record of bytes of any kind, from a fixed-seed sequence.
ForumRecord randomRecord(Random& random) {
  ForumRecord record;
  for (char& byte : record) byte = static_cast<char>(nextNumber(random) >> 16);
  return record;
}

TEST(NetworkHeading, CentresWithTheOddBlankOnTheRight) {
  struct Case {
    std::string description;
    std::size_t left;
    std::size_t right;
  };
  for (const Case& c : {Case{"Hobby Net", 5, 5}, Case{"Test Network", 3, 4}, Case{"HN", 8, 9},
                        Case{"Seventeen Letters", 1, 1}}) {
    std::string expected = std::string(c.left, ' ') + c.description + std::string(c.right, ' ');
    EXPECT_EQ(networkHeading(c.description), expected) << c.description;
  }
}

TEST(FormatForumEntry, LeftAndRightLayouts) {
  Settings settings;
  settings.nameColour = "@X01";
  settings.typeColour = "@X02";
  settings.numberColour = "@X03";
  ForumRecord record = forumRecord("HOB", "Amateur Radio Club", 'R', 123);
  settings.numberColumn = "LEFT";
  EXPECT_EQ(formatForumEntry(settings, record), "@X03 123 @X02R @X01Amateur Radi");
  settings.numberColumn = "RIGHT";
  EXPECT_EQ(formatForumEntry(settings, record), "@X01Amateur Radi @X02R @X03 123");
  // A short name keeps its blanks so that every entry is 19 columns wide.
  EXPECT_EQ(formatForumEntry(settings, forumRecord("HOB", "Games", ' ', 9999)),
            "@X01Games        @X02  @X039999");
}

// The layout made once and filled in must give the entry built field by
// field, for both layouts, colour codes of any length and bytes of any kind.
TEST(FormatForumEntry, TheFilledLayoutIsTheEntry) {
  Random random{5};
  Settings settings;
  for (const char* column : {"LEFT", "RIGHT", "left"}) {
    for (const char* colour : {"@X01", "", "@X1F@X07", "\xff"}) {
      settings.numberColumn = column;
      settings.nameColour = colour;
      settings.typeColour = std::string(colour) + "t";
      settings.numberColour = std::string("n").append(colour);
      const EntryLayout layout = entryLayout(settings);
      for (int n = 0; n < 50; ++n) {
        const ForumRecord record = randomRecord(random);
        std::string built = "row ";
        appendForumEntry(built, settings, record);
        std::string filled = "row ";
        appendEntry(filled, layout, record);
        ASSERT_EQ(filled, built) << column << " " << colour;
      }
    }
  }
}

// Entries laid out one by one or in runs, from records where they stand,
// must give the entries built field by field and joined by blanks, each row
// of four ended by its line end and a partial row keeping the blank after
// its last entry; for both layouts and colour codes of any length, the
// four-character ones among them.
TEST(FormatForumEntry, LaidOutEntriesAreTheEntriesJoinedInRows) {
  Random random{11};
  Settings settings;
  for (const char* column : {"LEFT", "RIGHT"}) {
    for (const char* colour : {"@X0A", "", "@X1F@X07@X4E", "\xff"}) {
      settings.numberColumn = column;
      settings.nameColour = colour;
      settings.typeColour = colour;
      settings.numberColour = std::string(colour).append(std::strlen(colour) % 4 == 0 ? "" : "n");
      const RowLayout layout = rowLayout(settings);
      std::string table;
      std::string plain;
      constexpr std::size_t kCount = 23;
      for (std::size_t i = 0; i < kCount; ++i) {
        const ForumRecord record = randomRecord(random);
        table.append(record.data(), record.size());
        appendForumEntry(plain, settings, record);
        plain += (i + 1) % kRowEntries == 0 ? "\r\n" : " ";
      }
      // Runs of every length, one after another, then one entry at a time.
      for (std::size_t run = 1; run <= kCount; ++run) {
        std::string rows((kCount / kRowEntries + 1) * (layout.text.size() + 2), '\x5a');
        char* at = rows.data();
        std::size_t entries = 0;
        for (std::size_t done = 0; done < kCount;) {
          const std::size_t count = std::min(run, kCount - done);
          at = layOutEntries(at, entries, layout, table.data() + done * kForumRecordLength, count);
          done += count;
          ASSERT_EQ(entries, done % kRowEntries);
          ASSERT_EQ(static_cast<std::size_t>(at - rows.data()),
                    done / kRowEntries * (rowLength(layout, kRowEntries) + 2))
              << column << " " << colour << " " << run;
        }
        ASSERT_EQ(rows.substr(0, plain.size()), plain) << column << " " << colour << " " << run;
      }
      // The entry alone.
      std::string entry(layout.entryWidth, '\x5a');
      putEntry(entry.data(), layout, table.data());
      ASSERT_EQ(entry, plain.substr(0, layout.entryWidth)) << column << " " << colour;
    }
  }
}

TEST(TitleField, AlwaysSeventySevenCharacters) {
  struct Case {
    std::size_t length;
    std::size_t blanksBefore;
  };
  // 37 is the worked example's title; from 78 on there is no room for blanks,
  // and from 80 on the centring count would be negative.
  for (const Case& c : {Case{37, 21}, Case{76, 1}, Case{77, 1}, Case{78, 0}, Case{79, 0},
                        Case{80, 0}, Case{81, 0}, Case{200, 0}}) {
    std::string title;
    for (std::size_t i = 0; i < c.length; ++i) title += static_cast<char>('A' + i % 26);
    std::string field = titleField(title);
    ASSERT_EQ(field.size(), kTitleWidth) << c.length;
    std::string shown = title.substr(0, kTitleWidth - c.blanksBefore);
    EXPECT_EQ(field.substr(0, c.blanksBefore + shown.size()),
              std::string(c.blanksBefore, ' ') + shown)
        << c.length;
    EXPECT_EQ(field.find_first_not_of(' ', c.blanksBefore + shown.size()), std::string::npos)
        << c.length;
  }
}

TEST(BottomLineField, CentredAndCutToSeventyTwo) {
  struct Case {
    std::size_t length;
    std::size_t blanksBefore;
    std::size_t blanksAfter;
  };
  // An odd length centres to 73 characters; the cut drops one trailing blank.
  for (const Case& c : {Case{0, 72, 0}, Case{14, 29, 29}, Case{69, 2, 1}, Case{70, 1, 1}}) {
    std::string text(c.length, 'x');
    EXPECT_EQ(bottomLineField(text),
              std::string(c.blanksBefore, ' ') + text + std::string(c.blanksAfter, ' '))
        << c.length;
  }
}

TEST(PageLines, BoxHeaderRowAndFooters) {
  Settings settings;
  settings.listTitle = std::string("T");
  settings.frameColour = "@X1A";
  settings.networkColour = "@X57";
  settings.moreColour = "@X8C";
  settings.bottomLineColour = "@X1F";
  std::string rule(77, '\xCD');
  EXPECT_EQ(boxTop(settings), "@X1A\xC9" + rule + "\xBB");
  EXPECT_EQ(boxBottom(settings), "@X1A\xC8" + rule + "\xBC@X07");
  EXPECT_EQ(titleLine(settings), "@X1A\xBA@X1F" + titleField("T") + "@X1A\xBA");
  std::string one = "@X57" + networkHeading("Hobby Net") + "@X07";
  EXPECT_EQ(networkHeaderRow(settings, networkHeading("Hobby Net")),
            one + " " + one + " " + one + " " + one);
  std::string field = bottomLineField("R = Restricted");
  EXPECT_EQ(footerLine(settings, false), "@X8C    @X1F" + field + "@X8C    @X07@MORE@");
  EXPECT_EQ(footerLine(settings, true), "    @X1F" + field + "    @X07");
}

}  // namespace
}  // namespace orvanel
