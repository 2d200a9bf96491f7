#include "forums/sort_order.h"

#include <gtest/gtest.h>

namespace orvanel {
namespace {

struct OrderCase {
  const char* earlier;
  const char* later;
};

TEST(SortOrder, LinesCompareWithLettersFoldedThenByBytes) {
  const OrderCase cases[] = {
      {"ABC-Alpha", "ABC-Beta"},
      {"ABC-alpha", "ABC-Beta"},  // lower case sorts among the capitals
      {"ABC-Alpha", "ABC-beta"},
      {"ABC-ALPHA", "ABC-alpha"},  // equal but for case: byte order decides
      {"ABC-Alpha", "ABC-alpha"},
      {"   7ABC", "  12ABC"},  // a blank before every digit
      {"  12ABC", "1234ABC"},
      {"ABC", "ABC-"},        // a line before its continuations
      {"ABC-a", "ABC-_"},     // 'a' counts as 'A', which is below '_'
      {"ABC-Z", "ABC-\x80"},  // bytes above 127 after ASCII
      {"ABC-\x80", "ABC-\xFF"},
      {"", "A"},
  };
  for (const OrderCase& c : cases) {
    EXPECT_TRUE(lineBefore(c.earlier, c.later)) << c.earlier << " | " << c.later;
    EXPECT_FALSE(lineBefore(c.later, c.earlier)) << c.earlier << " | " << c.later;
  }
  EXPECT_FALSE(lineBefore("ABC-Same", "ABC-Same"));
}

TEST(SortOrder, SortLinesKeepsEveryLineExactly) {
  std::vector<std::string> lines = {"DEF-chess", "ABC-Zebra", "abc-apple",
                                    "ABC-Apple", "DEF-Chess", "ABC-Zebra"};
  sortLines(lines);
  std::vector<std::string> expected = {"ABC-Apple", "abc-apple", "ABC-Zebra",
                                       "ABC-Zebra", "DEF-Chess", "DEF-chess"};
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace orvanel
