/*
 * Runs writeListing on small forum tables and checks the display file it leaves, and the progress
 * line on the console. One test compares every byte; most others reduce the file to a string with
 * one letter per line, so that page breaks, filling and footers can be compared at a glance. The
 * expected strings are built from header() and repeat(), and rest on 14 full rows closing a page
 * and 13 blank lines filling one without full rows.
 */
#include "listing/write_listing.h"

#include <gtest/gtest.h>

#include "base/run_end.h"
#include "listing/display_file.h"
#include "terminal/colour.h"
#include "tests/support/listing_fixture.h"

namespace orvanel::testing {
namespace {

// writeListing leaves the display file open, so it is committed and all files are closed before it
// is read back. Tests that look at the console call this too, for its effect on the screen.
std::string listing(ListingRun& listing) {
  writeListing(listing.run);
  commitDisplayFile(listing.run);
  closeAllFiles(listing.run);
  return readFile("FORUMS.BBS");
}

// One letter per line of a display file: C clear line, T box top, t title
// line, B box bottom, _ blank line, H network header row, F full forum row,
// P partial forum row, M footer with "@MORE@", E the file's last footer.
std::string shapeOf(const std::string& file) {
  std::string shape;
  for (const std::string& line : splitLines(file)) {
    // A line that fits no pattern stays '?', which no expected shape contains, so an unknown line
    // fails the comparison.
    char kind = '?';
    if (line == "@CLS@") {
      kind = 'C';
    } else if (line == " ") {
      // The whole line must be one blank; the last footer also starts with blanks and is told
      // apart further down.
      kind = '_';
    } else if (line.rfind("@X1A\xC9", 0) == 0) {
      // The three box lines share their colour code, so the byte after it decides between them.
      kind = 'T';
    } else if (line.rfind("@X1A\xBA", 0) == 0) {
      kind = 't';
    } else if (line.rfind("@X1A\xC8", 0) == 0) {
      kind = 'B';
    } else if (line.rfind("@X57", 0) == 0) {
      kind = 'H';
    } else if (line.rfind("@X8C    @X1F", 0) == 0 && line.ends_with("@X07@MORE@")) {
      kind = 'M';
    } else if (line.rfind("    @X1F", 0) == 0 && line.ends_with("    @X07")) {
      kind = 'E';
    } else if (line.rfind("@X0A", 0) == 0) {
      std::size_t entries = 0;
      // Each entry opens with this code once, so counting the code counts the entries of the row.
      for (std::size_t at = line.find("@X0A"); at != std::string::npos;
           at = line.find("@X0A", at + 1)) {
        ++entries;
      }
      kind = entries == 4 ? 'F' : 'P';
    }
    shape += kind;
  }
  return shape;
}

// The seven lines that open a page, in the letters of shapeOf.
std::string header() {
  return "CTtB_H_";
}
std::string repeat(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

std::vector<ForumRecord> hobbyForums(int count) {
  std::vector<ForumRecord> records;
  for (int i = 1; i <= count; ++i) records.push_back(forumRecord("HOB", "Forum", ' ', i));
  return records;
}

// Six forums give one full and one partial row, and the second network has none, so the file shows
// both kinds of row, an empty page and both footers. The first page has 7 + 1 + 1 + 12 + 1 = 22
// lines and the second 7 + 13 + 1 = 21, 43 together.
TEST(Listing, WorkedExample) {
  ListingRun fixture;
  fixture.run.networks = {{"HOB", "Hobby Net"}, {"TST", "Test Network"}};
  fixture.setForums(
      {forumRecord("HOB", "General Chat", ' ', 1), forumRecord("HOB", "Amateur Radio Club", ' ', 2),
       forumRecord("HOB", "Sysop Corner", 'R', 3), forumRecord("HOB", "Programming", ' ', 4),
       forumRecord("HOB", "Games", ' ', 5), forumRecord("HOB", "Music", ' ', 6)});

  // With a corner at each end the box is 79 wide. The title line matches it: 21 blanks, 37
  // characters of title and 19 blanks make 77 between the sides.
  std::string rule(77, '\xCD');
  auto headerLines = [&](const std::string& heading) {
    std::string one = "@X57" + heading + "@X07";
    return std::vector<std::string>{
        "@CLS@",
        "@X1A\xC9" + rule + "\xBB",
        "@X1A\xBA@X1F" + repeat(' ', 21) + "Example Board Forum List (By Network)" +
            repeat(' ', 19) + "@X1A\xBA",
        "@X1A\xC8" + rule + "\xBC@X07",
        " ",
        one + " " + one + " " + one + " " + one,
        " ",
    };
  };
  std::string field = repeat(' ', 29) + "R = Restricted" + repeat(' ', 29);
  std::vector<std::string> expected = headerLines("     Hobby Net     ");
  // Names are cut or padded to 12 characters, so "Amateur Radio Club" loses its end. A blank parts
  // the entries but does not follow the fourth: the one after "Programming" is padding.
  expected.push_back(
      "@X0A   1 @X07  @X06General Chat @X0A   2 @X07  @X06Amateur Radi "
      "@X0A   3 @X07R @X06Sysop Corner @X0A   4 @X07  @X06Programming ");
  // A partial row keeps the parting blank after its last entry, so "Music" is followed by 8
  // blanks, 7 of padding and that one.
  expected.push_back("@X0A   5 @X07  @X06Games        @X0A   6 @X07  @X06Music        ");
  // The full row raised the count from 6 to 7 and the partial row did not count, which leaves 12
  // blank lines up to 19.
  for (int i = 0; i < 12; ++i) expected.push_back(" ");
  expected.push_back("@X8C    @X1F" + field + "@X8C    @X07@MORE@");
  for (const std::string& line : headerLines("   Test Network    ")) expected.push_back(line);
  for (int i = 0; i < 13; ++i) expected.push_back(" ");
  expected.push_back("    @X1F" + field + "    @X07");
  ASSERT_EQ(expected.size(), 43u);

  std::string file;
  for (const std::string& line : expected) file += line + "\r\n";
  EXPECT_EQ(listing(fixture), file);
}

// The counts lie on both sides of each change in layout. With 55 forums, 13 full rows bring the
// count to 19, so the partial row is followed by the footer with no blank lines. With 56, the 14th
// full row closes the page at 20 and a header is written at once, which leaves an empty last page.
TEST(Listing, PagesForForumCounts) {
  struct Case {
    int forums;
    std::string shape;
  };
  std::string fullPage = header() + repeat('F', 14) + "M";
  std::string emptyLastPage = header() + repeat('_', 13) + "E";
  const Case cases[] = {
      {0, emptyLastPage},
      {1, header() + "P" + repeat('_', 13) + "E"},
      {4, header() + "F" + repeat('_', 12) + "E"},
      {5, header() + "FP" + repeat('_', 12) + "E"},
      {55, header() + repeat('F', 13) + "P" + "E"},
      {56, fullPage + emptyLastPage},
      {57, fullPage + header() + "P" + repeat('_', 13) + "E"},
      {112, fullPage + fullPage + emptyLastPage},
  };
  for (const Case& c : cases) {
    ListingRun fixture;
    fixture.run.networks = {{"HOB", "Hobby Net"}};
    fixture.setForums(hobbyForums(c.forums));
    EXPECT_EQ(shapeOf(listing(fixture)), c.shape) << c.forums << " forums";
  }
}

// Footers of a page filled in mid-network, of a network's last page and of a network without
// forums all carry "@MORE@". The record of XYZ belongs to no network of the table and is not
// listed.
TEST(Listing, OnlyTheFilesLastFooterStopsWithoutMore) {
  ListingRun fixture;
  fixture.run.networks = {{"HOB", "Hobby Net"}, {"EMP", "Empty Net"}, {"TST", "Test Network"}};
  std::vector<ForumRecord> records = hobbyForums(57);
  records.push_back(forumRecord("TST", "Testing", ' ', 100));
  records.push_back(forumRecord("XYZ", "Nobody's", ' ', 101));
  fixture.setForums(records);
  std::string emptyPage = header() + repeat('_', 13);
  EXPECT_EQ(shapeOf(listing(fixture)), header() + repeat('F', 14) + "M" + header() + "P" +
                                           repeat('_', 13) + "M" + emptyPage + "M" + header() +
                                           "P" + repeat('_', 13) + "E");
}

TEST(Listing, NetworksMatchTheWholeIdField) {
  // Networks with the same id list the same forums; a two-letter id never
  // matches its forums, whose id field holds the letters and "-".
  ListingRun fixture;
  fixture.run.networks = {{"HOB", "Hobby Net"}, {"HOB", "Hobby Again"}, {"HO", "Short Id"}};
  // The id in small letters matches no network either: case counts.
  fixture.setForums({forumRecord("HOB", "Chess", ' ', 1), forumRecord("HO-", "Short", ' ', 2),
                     forumRecord("HOB", "Darts", 'S', 3), forumRecord("hob", "Lower", ' ', 4)});
  std::string file = listing(fixture);
  std::vector<std::string> lines = splitLines(file);
  std::string partial = "@X0A   1 @X07  @X06Chess        @X0A   3 @X07S @X06Darts        ";
  // A page with one partial row has 7 + 1 + 13 + 1 = 22 lines; the page of "HO", without forums,
  // has 21.
  ASSERT_EQ(lines.size(), 22u + 22u + 21u);
  // Index 7 is the first line after the header.
  EXPECT_EQ(lines[7], partial);
  EXPECT_EQ(lines[22 + 7], partial);
  EXPECT_EQ(shapeOf(file), header() + "P" + repeat('_', 13) + "M" + header() + "P" +
                               repeat('_', 13) + "M" + header() + repeat('_', 13) + "E");
}

TEST(Listing, ForumsApartInTheTableListAsForumsTogether) {
  // Each network's records one apart, between records of no network, so
  // that rows and pages take entries of many runs: the listing is the one
  // of the records grouped by network.
  std::vector<ForumRecord> apart;
  std::vector<ForumRecord> hobby;
  std::vector<ForumRecord> test;
  for (int i = 1; i <= 150; ++i) {
    apart.push_back(forumRecord("HOB", "Hobby", ' ', i));
    hobby.push_back(apart.back());
    // Strays after every seventh record make the gaps between a network's records uneven.
    if (i % 7 == 0) apart.push_back(forumRecord("XYZ", "Nobody's", ' ', 1000 + i));
    apart.push_back(forumRecord("TST", "Test", 'R', 500 + i));
    test.push_back(apart.back());
  }
  std::vector<ForumRecord> together = hobby;
  together.insert(together.end(), test.begin(), test.end());
  std::string listings[2];
  for (int i = 0; i < 2; ++i) {
    ListingRun fixture;
    fixture.run.networks = {{"HOB", "Hobby Net"}, {"TST", "Test Network"}};
    fixture.setForums(i == 0 ? apart : together);
    listings[i] = listing(fixture);
  }
  EXPECT_EQ(listings[0], listings[1]);
  // 150 forums make 37 full rows and a partial one of 2, on pages of 14, 14 and 9 full rows. The
  // third page has 7 + 9 + 1 + 4 + 1 = 22 lines, as many as a full one, so two networks give 6
  // pages of 22.
  EXPECT_EQ(shapeOf(listings[0]).size(), 6U * 22U);
}

// Both counts are written inside the loop over networks, so without networks only the captions
// stand on the screen, although the table holds a record.
TEST(Listing, EmptyNetworkTableGivesAnEmptyFileAndNoCounts) {
  ListingRun fixture;
  fixture.setForums({forumRecord("HOB", "Chess", ' ', 1)});
  EXPECT_EQ(listing(fixture), "");
  EXPECT_TRUE(pathExists("FORUMS.BBS"));
  EXPECT_EQ(rowText(consoleScreen(fixture.console), 1),
            "Creating Forum Listing        : PASS #    READING Rcd:");
}

// The second network lists no forum, yet its pass still ends at 0, as the records it passes over
// are counted too.
TEST(Listing, ProgressLineCountsDownToZeroInYellow) {
  ListingRun fixture;
  fixture.run.networks = {{"HOB", "Hobby Net"}, {"TST", "Test Network"}};
  fixture.setForums(hobbyForums(12));
  listing(fixture);
  const Screen& screen = consoleScreen(fixture.console);
  // The network count stands on the blanks that open "    READING Rcd:".
  EXPECT_EQ(rowText(screen, 1), "Creating Forum Listing        : PASS # 0  READING Rcd: 0");
  // The captions end in columns 38 and 54. Each final count covers the three cells after its
  // caption: a blank, the 0 and another blank, all in the count's colour.
  for (int column : {39, 40, 41, 55, 56, 57}) {
    EXPECT_EQ(cellAt(screen, 1, column).colour, kListingCountColour) << column;
  }
  EXPECT_EQ(cellAt(screen, 1, 38).colour, kNormal);
  // The colour is back to normal after the last count, so later text does not take it on.
  EXPECT_EQ(screen.colour, kNormal);
  EXPECT_EQ(rowText(screen, 2), "");
}

}  // namespace
}  // namespace orvanel::testing
