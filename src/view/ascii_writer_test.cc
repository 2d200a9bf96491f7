/*
 * Checks the plain-text rendering of display files: colour codes vanish, box characters become
 * ASCII lookalikes and the board's page and pause codes survive. Most checks decode a byte string
 * and compare the text written from it; one walks all 256 byte values through the lookalike
 * mapping. The last renders a golden board page by page, so that page boundaries neither lose nor
 * repeat anything.
 */
#include "view/ascii_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace orvanel {
namespace {

std::string asciiOf(const std::string& display) {
  DisplayFile file = decodeDisplayFile(display);
  return displayAscii(file, 0, file.pages.size());
}

TEST(AsciiWriterTest, KeepsTheTextAndTheBoardsCodesWithoutColours) {
  struct Case {
    std::string display;
    std::string ascii;
  };
  const std::string long81(81, 'a');
  // Each pair is input and expected output. The end-of-file case splits its literal after \x1a
  // because the hex escape would otherwise swallow the letters "af" that follow.
  const Case cases[] = {
      {"@X1FA@X07B\r\n", "AB\r\n"},
      {"\xc9\xcd\xbb\r\n\xba \xb3\r\n\xc8\xc4\xbc", "+=+\r\n| |\r\n+-+"},
      {"\xb0\xb1\xb2\xdb\xdc\xdd\xde\xdf\xc5\xce", "########++"},
      {"@CLS@A\r\n@MORE@B@CLS@C", "@CLS@A\r\n@MORE@B@CLS@C"},
      {"@CLS@@X1F@CLS@Z", "@CLS@@CLS@Z"},
      {"@CLS@", "@CLS@"},
      {"A\r\n@CLS@", "A\r\n@CLS@"},
      {"A@CLS@@CLS@B", "A@CLS@@CLS@B"},
      {"A@MORE@@MORE@", "A@MORE@@MORE@"},
      {"A\r\nB@MORE@\r\n@MORE@", "A\r\nB@MORE@\r\n@MORE@"},
      {"A\nB\rC\r\n\r\nD", "A\r\nB\r\nC\r\n\r\nD"},
      // Lines of 80 and more stay one line each.
      {long81 + "\r\n" + std::string(80, 'b') + "@MORE@\r\nc",
       long81 + "\r\n" + std::string(80, 'b') + "@MORE@\r\nc"},
      // What is not a code is kept as it stands, like every other byte.
      {"@XZ9 @x1f @X1 \x01\x1b\x7f\x80\xe0\xff", "@XZ9 @x1f @X1 \x01\x1b\x7f\x80\xe0\xff"},
      {"A\r\n\x1a"
       "after the end",
       "A\r\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(asciiOf(c.display), c.ascii) << c.display;
  }
}

TEST(AsciiWriterTest, EachBoxCharacterHasOneLookalike) {
  const std::string kinds = "=-|+#";
  // An int counter, since a std::uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int byte = 0; byte < 256; ++byte) {
    auto b = static_cast<std::uint8_t>(byte);
    // Bytes 176 to 223 must map to one of the five kinds; those on either side must come back
    // unchanged.
    if (byte < 176 || byte > 223) {
      EXPECT_EQ(asciiLookalike(b), b) << byte;
    } else {
      EXPECT_NE(kinds.find(static_cast<char>(asciiLookalike(b))), std::string::npos) << byte;
    }
  }
  EXPECT_EQ(asciiLookalike(205), '=');  // double horizontal
  EXPECT_EQ(asciiLookalike(196), '-');  // single horizontal
  EXPECT_EQ(asciiLookalike(186), '|');
  EXPECT_EQ(asciiLookalike(179), '|');
  EXPECT_EQ(asciiLookalike(201), '+');
  EXPECT_EQ(asciiLookalike(197), '+');
  EXPECT_EQ(asciiLookalike(176), '#');
  EXPECT_EQ(asciiLookalike(219), '#');
}

TEST(AsciiWriterTest, ThePagesOneByOneMakeTheWhole) {
  const std::string golden =
      testing::readFile(testing::sourceDir() + "/tests/golden/example_board.bbs");
  DisplayFile file = decodeDisplayFile(golden);
  // With a single page the comparison below would prove nothing, and page 1 is read afterwards.
  ASSERT_GE(file.pages.size(), 2u);
  std::string joined;
  for (std::size_t p = 0; p < file.pages.size(); ++p) joined += displayAscii(file, p, 1);
  EXPECT_EQ(joined, displayAscii(file, 0, file.pages.size()));
  // The code that opens a later page belongs to that page's own text, even when it is written
  // alone.
  EXPECT_EQ(displayAscii(file, 1, 1).substr(0, 5), "@CLS@");
}

}  // namespace
}  // namespace orvanel
