/*
 * Checks the bytes that appendRowAnsi produces: the colour codes around a row, and the characters
 * between them. The rows with cells have one colour throughout, so one opening code and one reset
 * are expected. The output is compared whole, or cut at those two codes.
 */
#include "viewer/terminal_pager.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanel {
namespace {

DisplayRow rowOf(const std::string& bytes, DisplayColour colour) {
  DisplayRow row;
  for (char c : bytes) row.cells.push_back(DisplayCell{static_cast<std::uint8_t>(c), colour});
  return row;
}

TEST(TerminalPagerTest, ColoursBecomeAnsiCodesWithBrightBackgrounds) {
  struct Case {
    DisplayColour colour;
    std::string code;
  };
  // The background stands first: {1, 15} is bright white on blue, 97 and 44, as colour 1 is blue
  // here while ANSI numbers blue 4.
  const Case cases[] = {
      {{0, 7}, "\x1b[0;37;40m"}, {{1, 15}, "\x1b[0;97;44m"},  {{1, 10}, "\x1b[0;92;44m"},
      {{5, 7}, "\x1b[0;37;45m"}, {{8, 12}, "\x1b[0;91;100m"}, {{15, 0}, "\x1b[0;30;107m"},
      {{6, 3}, "\x1b[0;36;43m"}, {{12, 9}, "\x1b[0;94;101m"},
  };
  for (const Case& c : cases) {
    std::string out;
    appendRowAnsi(out, rowOf("ab", c.colour));
    EXPECT_EQ(out, c.code + "ab\x1b[0m\n");
  }
  std::string out;
  appendRowAnsi(out, DisplayRow{});
  EXPECT_EQ(out, "\n");
}

TEST(TerminalPagerTest, NoByteOfTheFileReachesTheTerminalAsAControl) {
  std::string bytes;
  // Zero is left out of the bytes tried.
  for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  std::string out;
  DisplayRow row;
  for (char c : bytes) {
    row.cells.push_back(DisplayCell{static_cast<std::uint8_t>(c), {0, 7}});
  }
  appendRowAnsi(out, row);
  const std::string open = "\x1b[0;37;40m";
  const std::string close = "\x1b[0m\n";
  ASSERT_EQ(out.substr(0, open.size()), open);
  ASSERT_EQ(out.substr(out.size() - close.size()), close);
  std::string body = out.substr(open.size(), out.size() - open.size() - close.size());
  // Bytes from 0x80 up pass, being parts of UTF-8 characters.
  for (char c : body) {
    auto byte = static_cast<unsigned char>(c);
    EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << static_cast<int>(byte);
  }
  // The box bytes as their characters.
  for (const char* box : {"\u2554", "\u2550", "\u2557", "\u2551", "\u255A", "\u255D"}) {
    EXPECT_NE(body.find(box), std::string::npos) << box;
  }
}

}  // namespace
}  // namespace orvanel
