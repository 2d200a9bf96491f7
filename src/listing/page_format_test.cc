#include "listing/page_format.h"

#include <gtest/gtest.h>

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

// A row laid out once and filled in entry by entry from records where they
// stand must give the entries built field by field and joined by blanks, a
// partial row keeping the blank after its last entry.
TEST(FormatForumEntry, TheFilledRowIsTheEntriesJoined) {
  Random random{11};
  Settings settings;
  for (const char* column : {"LEFT", "RIGHT"}) {
    for (const char* colour : {"@X0A", "", "@X1F@X07@X4E", "\xff"}) {
      settings.numberColumn = column;
      settings.nameColour = std::string(colour) + "c";
      settings.typeColour = colour;
      settings.numberColour = std::string("@X").append(colour);
      const RowLayout layout = rowLayout(settings);
      for (std::size_t entries = 1; entries <= kRowEntries; ++entries) {
        std::string table;
        std::string plain;
        for (std::size_t i = 0; i < entries; ++i) {
          const ForumRecord record = randomRecord(random);
          table.append(record.data(), record.size());
          appendForumEntry(plain, settings, record);
          if (i + 1 < kRowEntries) plain += ' ';
        }
        std::string row(layout.text.size(), '\x5a');
        beginRow(row.data(), layout);
        for (std::size_t i = 0; i < entries; ++i) {
          fillRowEntry(row.data(), layout, i, table.data() + i * kForumRecordLength);
        }
        ASSERT_EQ(row.substr(0, rowLength(layout, entries)), plain)
            << column << " " << colour << " " << entries;
      }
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
