/*
 * Checks the decoder by feeding it short display files and comparing the pages that come back.
 * Most tests are tables of cases run through decodeDisplayFile, with rowBytes and pageRows
 * reducing the result to plain strings. Colours, pauses, line ends and row widths are compared
 * apart from the text, since those strings leave them out. The page count is asserted before a
 * page is indexed, so a wrong count ends the test instead of reading past the vector.
 */
#include "viewer/display_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "terminal/cp437.h"

namespace orvanel {
namespace {

std::string rowBytes(const DisplayRow& row) {
  std::string text;
  for (const DisplayCell& cell : row.cells) text.push_back(static_cast<char>(cell.byte));
  return text;
}

// An empty row becomes an empty string and a page without rows an empty list, so the two stay
// distinct in the expected values.
std::vector<std::string> pageRows(const DisplayPage& page) {
  std::vector<std::string> rows;
  for (const DisplayRow& row : page.rows) rows.push_back(rowBytes(row));
  return rows;
}

// The "a" before the code must keep the start colour and the "b" after it take the new one, which
// shows that a code acts on later cells only and takes no column itself.
TEST(DisplayDecoderTest, ColourCodesSetBackgroundThenForeground) {
  struct Case {
    std::string code;
    DisplayColour colour;
  };
  const Case cases[] = {
      {"@X07", {0, 7}},  {"@X1F", {1, 15}}, {"@X8C", {8, 12}},
      {"@XF0", {15, 0}}, {"@X57", {5, 7}},  {"@XAB", {10, 11}},
  };
  for (const Case& c : cases) {
    DecodedPages file = decodeDisplayFile("a" + c.code + "b");
    ASSERT_EQ(file.pages.size(), 1u) << c.code;
    const DisplayRow& row = file.pages[0].rows.at(0);
    EXPECT_EQ(rowBytes(row), "ab") << c.code;
    EXPECT_EQ(row.cells[0].colour, kDisplayStartColour) << c.code;
    EXPECT_EQ(row.cells[1].colour, c.colour) << c.code;
  }
}

// The colour belongs to the decoder's state and not to a page, so neither a line end nor "@CLS@"
// resets it.
TEST(DisplayDecoderTest, ColourHoldsAcrossLinesAndPages) {
  DecodedPages file = decodeDisplayFile("@X1Fa\r\nb@CLS@c");
  ASSERT_EQ(file.pages.size(), 2u);
  EXPECT_EQ(file.pages[0].rows[1].cells[0].colour, (DisplayColour{1, 15}));
  EXPECT_EQ(file.pages[1].rows[0].cells[0].colour, (DisplayColour{1, 15}));
}

TEST(DisplayDecoderTest, WhatIsNotACodeIsShownAsItStands) {
  // These fail in different ways: a digit that is not hexadecimal, a lower-case letter, or a text
  // that stops before the code is complete. In each the "@" becomes a cell and decoding goes on
  // with the very next byte.
  const std::string cases[] = {
      "@XZ9 name",  // a configured code the board does not know
      "@X1G",      "@x1F", "@X1f", "@Xa0",  "@X1",   "@X",     "@XZ",
      "@",         "a@",   "@CLS", "@cls@", "@MORE", "@More@", "@X 1F",
  };
  for (const std::string& text : cases) {
    DecodedPages file = decodeDisplayFile(text);
    ASSERT_EQ(file.pages.size(), 1u) << text;
    const DisplayPage& page = file.pages[0];
    ASSERT_EQ(page.rows.size(), 1u) << text;
    EXPECT_EQ(rowBytes(page.rows[0]), text);
    EXPECT_TRUE(page.pauses.empty()) << text;
    for (const DisplayCell& cell : page.rows[0].cells) {
      EXPECT_EQ(cell.colour, kDisplayStartColour) << text;
    }
  }
}

// The first "@" matches no code because another "@" follows it, so it is a cell in the start
// colour, and the second one then begins "@X1F". Likewise "@X@C" is no colour code, but only its
// "@" and "X" are used up as text, which leaves "@CLS@" whole to start the second page.
TEST(DisplayDecoderTest, AnAtSignBeforeACodeStaysLiteral) {
  DecodedPages file = decodeDisplayFile("@@X1Fa@X@CLS@b");
  ASSERT_EQ(file.pages.size(), 2u);
  const DisplayRow& row = file.pages[0].rows[0];
  EXPECT_EQ(rowBytes(row), "@a@X");
  EXPECT_EQ(row.cells[0].colour, kDisplayStartColour);
  EXPECT_EQ(row.cells[1].colour, (DisplayColour{1, 15}));
  EXPECT_EQ(pageRows(file.pages[1]), std::vector<std::string>{"b"});
}

TEST(DisplayDecoderTest, ClearScreenStartsPages) {
  struct Case {
    std::string text;
    std::vector<std::vector<std::string>> pages;
  };
  // Clears before anything else make no page, but later ones do even with nothing after them:
  // "A\r\n@CLS@" ends in a page without rows, and two clears in a row leave an empty page between
  // A and B.
  const Case cases[] = {
      {"", {}},
      {"@CLS@", {}},
      {"@CLS@\r\nA\r\n@CLS@\r\nB\r\n", {{"", "A"}, {"", "B"}}},
      {"X@CLS@Y", {{"X"}, {"Y"}}},
      {"@CLS@@CLS@Z", {{"Z"}}},
      {"A\r\n@CLS@", {{"A"}, {}}},
      {"A@CLS@@CLS@B", {{"A"}, {}, {"B"}}},
  };
  for (const Case& c : cases) {
    DecodedPages file = decodeDisplayFile(c.text);
    std::vector<std::vector<std::string>> pages;
    for (const DisplayPage& page : file.pages) pages.push_back(pageRows(page));
    EXPECT_EQ(pages, c.pages) << c.text;
  }
}

// The count includes a row still being written, so "AB@MORE@C" gives 1, the same as a pause after
// that row's line end. The pause does not break the row: C goes on beside AB.
TEST(DisplayDecoderTest, MoreMarksAPauseAfterTheRowsShown) {
  struct Case {
    std::string text;
    std::vector<std::size_t> pauses;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"A\r\n@MORE@B\r\n", {1}, {"A", "B"}},
      {"AB@MORE@C\r\n", {1}, {"ABC"}},
      {"@MORE@A", {0}, {"A"}},
      {"A\r\nB@MORE@\r\n", {2}, {"A", "B"}},
      {"A@MORE@@MORE@", {1, 1}, {"A"}},
  };
  for (const Case& c : cases) {
    DecodedPages file = decodeDisplayFile(c.text);
    ASSERT_EQ(file.pages.size(), 1u) << c.text;
    EXPECT_EQ(file.pages[0].pauses, c.pauses) << c.text;
    EXPECT_EQ(pageRows(file.pages[0]), c.rows) << c.text;
  }
}

// Where line ends, pauses and clear codes stood, for the writers that keep them.
TEST(DisplayDecoderTest, KeepsWhereLinesEndedAndPausesStood) {
  struct Case {
    std::string text;
    std::vector<bool> lineEnds;
    std::vector<std::size_t> pauseColumns;
  };
  // With 81 characters the first row ended by wrapping and has no line end; the CR LF closes the
  // second. A pause after 80 cells stands at column 80 of the full row, because the next row opens
  // only when the b arrives.
  const Case cases[] = {
      {"A\r\nB", {true, false}, {}},
      {std::string(81, 'a') + "\r\n", {false, true}, {}},
      {std::string(80, 'a') + "\r\n", {true}, {}},
      {"AB@MORE@C\r\n@MORE@D", {true, false}, {2, 0}},
      {std::string(80, 'a') + "@MORE@b", {false, false}, {80}},
      {"A@CLS@", {false}, {}},
  };
  for (const Case& c : cases) {
    DecodedPages file = decodeDisplayFile(c.text);
    ASSERT_FALSE(file.pages.empty()) << c.text;
    std::vector<bool> lineEnds;
    for (const DisplayRow& row : file.pages[0].rows) lineEnds.push_back(row.lineEnd);
    EXPECT_EQ(lineEnds, c.lineEnds) << c.text;
    EXPECT_EQ(file.pages[0].pauseColumns, c.pauseColumns) << c.text;
  }
  // The colour code between the first two clears puts nothing on the page, so both are leading.
  // The third comes after A and starts a page instead.
  EXPECT_EQ(decodeDisplayFile("@CLS@@X1F@CLS@A@CLS@B").leadingClears, 2u);
  EXPECT_EQ(decodeDisplayFile("@CLS@").leadingClears, 1u);
  EXPECT_EQ(decodeDisplayFile("A@CLS@B").leadingClears, 0u);
}

TEST(DisplayDecoderTest, EveryLineEndStartsARow) {
  struct Case {
    std::string text;
    std::vector<std::string> rows;
  };
  // A line end closes a row without opening the next, so "A\r\n" is one row and not two. The
  // Ctrl-Z literal is split because B is a hexadecimal digit and would be read as part of the
  // escape.
  const Case cases[] = {
      {"A\r\n", {"A"}},
      {"A\r\n\r\nB", {"A", "", "B"}},
      {"A\nB\rC\r\nD", {"A", "B", "C", "D"}},
      {"\r\n", {""}},
      {"A\r\n\x1a"
       "B\r\n",
       {"A"}},  // Ctrl-Z ends the file
  };
  for (const Case& c : cases) {
    DecodedPages file = decodeDisplayFile(c.text);
    ASSERT_EQ(file.pages.size(), 1u) << c.text;
    EXPECT_EQ(pageRows(file.pages[0]), c.rows) << c.text;
  }
}

TEST(DisplayDecoderTest, LinesWrapOnlyPastColumnEighty) {
  // The footer of a pausing page: 80 visible columns among codes.
  const std::string field(72, 'x');
  // 4 blanks, 72 letters and 4 blanks make 80 cells; the codes take no columns. If they did, the
  // row would wrap and "next" would not be the second row.
  const std::string footer = "@X8C    @X1F" + field + "@X8C    @X07@MORE@\r\n";
  struct Case {
    std::string text;
    std::vector<std::size_t> widths;
  };
  const Case cases[] = {
      {footer + "next\r\n", {80, 4}},
      {std::string(80, 'a') + "\r\n", {80}},
      {std::string(80, 'a'), {80}},
      {std::string(81, 'a') + "\r\n", {80, 1}},
      {std::string(160, 'a') + "\r\nb", {80, 80, 1}},
      {std::string(79, 'a') + "@X1F" + "b\r\n", {80}},
  };
  for (const Case& c : cases) {
    DecodedPages file = decodeDisplayFile(c.text);
    ASSERT_EQ(file.pages.size(), 1u);
    std::vector<std::size_t> widths;
    for (const DisplayRow& row : file.pages[0].rows) widths.push_back(row.cells.size());
    EXPECT_EQ(widths, c.widths) << c.text;
  }
  // Cells 0 to 3 are the left margin, 4 to 75 the field and 76 to 79 the right margin, so these
  // three probes catch a colour that changes at the wrong cell.
  DecodedPages file = decodeDisplayFile(footer);
  const DisplayRow& row = file.pages[0].rows[0];
  EXPECT_EQ(row.cells[0].colour, (DisplayColour{8, 12}));
  EXPECT_EQ(row.cells[4].colour, (DisplayColour{1, 15}));
  EXPECT_EQ(row.cells[79].colour, (DisplayColour{8, 12}));
  EXPECT_EQ(file.pages[0].pauses, std::vector<std::size_t>{1});
}

// The 48 box bytes and 6 control bytes make 54 cells, which fit one row. CR, LF and Ctrl-Z are
// left out because the decoder acts on them.
TEST(DisplayDecoderTest, BoxAndControlBytesAreCellsOfTheirOwn) {
  // Shades, lines, corners and blocks of code page 437: 176 to 223.
  std::string text;
  for (int byte = 176; byte <= 223; ++byte) text.push_back(static_cast<char>(byte));
  text += "\x01\x07\x08\x09\x1b\x7f";
  DecodedPages file = decodeDisplayFile(text);
  ASSERT_EQ(file.pages.size(), 1u);
  ASSERT_EQ(file.pages[0].rows.size(), 1u);
  EXPECT_EQ(rowBytes(file.pages[0].rows[0]), text);
  // The shades (176 to 178) and the blocks (219 to 223) stay out of this range, as Unicode keeps
  // them outside its box drawing characters.
  for (int byte = 179; byte <= 218; ++byte) {
    char32_t point = cp437CodePoint(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(point >= 0x2500 && point <= 0x257F) << byte;
  }
  // The listing's box: corners, double lines.
  const std::pair<int, char32_t> box[] = {{201, 0x2554}, {205, 0x2550}, {187, 0x2557},
                                          {186, 0x2551}, {200, 0x255A}, {188, 0x255D}};
  for (const auto& [byte, point] : box) {
    EXPECT_EQ(cp437CodePoint(static_cast<std::uint8_t>(byte)), point) << byte;
  }
}

TEST(DisplayDecoderTest, TextIsWhatHoldsNoNulBeforeTheEnd) {
  EXPECT_TRUE(isDisplayText(""));
  EXPECT_TRUE(isDisplayText("@CLS@\r\n\xc9\xcd\xbb"));
  // The length is given because a string built from the bare literal would stop at its first NUL
  // and the padding would never be tested.
  EXPECT_TRUE(isDisplayText(std::string("text\x1a\0\0", 7)));  // padding after the end mark
  EXPECT_FALSE(isDisplayText(std::string("te\0xt", 5)));
  EXPECT_FALSE(isDisplayText(std::string("\0", 1)));
}

}  // namespace
}  // namespace orvanel
