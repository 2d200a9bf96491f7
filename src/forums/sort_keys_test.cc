#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forums/sort_order.h"
#include "tests/support/random.h"

namespace orvanel {
namespace {

using testing::nextNumber;
using testing::Random;

using namespace std::string_literals;

// sortLines settles most comparisons on the first sixteen folded bytes, as
// two numbers; the lines here differ in either of them, only after them,
// only in case, only in length, or in bytes that folding must leave alone.
TEST(SortKeys, SortLinesKeepsTheOrderOfLineBefore) {
  const std::string same16 = "ABC-Chess Club 1";  // sixteen bytes
  std::vector<std::string> lines = {
      same16 + "7   9",
      same16 + "7   1",
      same16,
      same16 + "z",
      same16 + "Z",
      same16 + std::string(1, '\0'),
      "abc-chess club 1" + std::string("7   9"),
      "ABC-",
      "ABC",
      "",
      "ABC-" + std::string("\xe9t\xe9", 3),
      "ABC-" + std::string("\xc9T\xc9", 3),
      "ABC-" + std::string(1, '\0') + "x",
      "ABC-" + std::string(1, '\0'),
      "abc-CHESS CLUB 17   9",
      "ABC-Chess Club 17   9",
      "ABD-a",
      "ABC-Chess Alpha",
      "ABC-Chess beta",
      "ABC-Chess Beta",
      "ABC-Chess",
      "ABC-Chess Club",
      "ABc-b",
      "ABC-Chess Club 1" + std::string(40, 'q'),
      "ABC-Chess Club 1" + std::string(40, 'Q'),
      "   1ABC-Number first",
      "  12ABC-Number first",
      "9999ABC-Number first",
  };
  std::vector<std::string> expected = lines;
  std::sort(expected.begin(), expected.end(),
            [](const std::string& a, const std::string& b) { return lineBefore(a, b); });
  for (int turn = 0; turn < 3; ++turn) {
    std::vector<std::string> sorted = lines;
    sortLines(sorted);
    EXPECT_EQ(sorted, expected);
    std::rotate(lines.begin(), lines.begin() + 7, lines.end());
    std::reverse(lines.begin() + 3, lines.end());
  }
}

// Many lines from a few bytes, of every length around the packed bytes:
// groups by the first bytes, ties in the packed bytes, case and 8-bit bytes.
// The lines stand in strings of their own, wherever those are.
TEST(SortKeys, ManyLinesOfFewBytesKeepTheOrderOfLineBefore) {
  const std::string bytes = "aA b\0\xe9\xc9zZ-1\0"s;
  Random random{11};
  // The last prefix is longer than the first word, which most lines then share.
  for (const std::string& prefix :
       {std::string(), std::string("ABC-"), std::string("  12"), std::string("ABC-Chess Club ")}) {
    std::vector<std::string> lines;
    for (int n = 0; n < 3000; ++n) {
      const std::uint32_t drawn = nextNumber(random);
      std::string line = (drawn >> 20) % 4 == 0 ? std::string() : prefix;
      const std::size_t length = (drawn >> 8) % 24;
      for (std::size_t i = 0; i < length; ++i) {
        const std::uint32_t pick = nextNumber(random);
        // Few bytes early on, so that many lines share their first bytes.
        line += bytes[(pick >> 16) % (i < 3 ? 3 : bytes.size())];
      }
      lines.push_back(line);
    }
    std::vector<std::string> expected = lines;
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return lineBefore(a, b); });
    sortLines(lines);
    EXPECT_EQ(lines, expected) << "prefix '" << prefix << "'";
  }
}

// The order of lines, one byte at a time: folded first, then raw.
bool plainBefore(std::string_view a, std::string_view b) {
  const auto fold = [](char c) {
    return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  };
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  }
  return false;
}

// Bytes are folded eight at a time: every byte value, at every place of a
// step, must fold and order as one byte at a time ('@', '`', '{', 0x7F and
// the letters with the high bit set are the neighbours of the letters).
TEST(SortKeys, EveryByteValueAtEveryPlaceOfAStep) {
  std::vector<std::string> lines;
  for (std::size_t place = 0; place < 31; ++place) {
    for (int value = 0; value < 256; ++value) {
      std::string line(31, 'm');
      line[place] = static_cast<char>(value);
      lines.push_back(line);
      // The same line with the letter before it in the other case.
      if (place > 0) {
        line[place - 1] = 'M';
        lines.push_back(line);
      }
    }
  }
  // Lines of every length up to past two steps, cut from them.
  for (std::size_t i = 0; i < 2000; i += 7) lines.push_back(lines[i].substr(0, i % 29));
  std::vector<std::string> expected = lines;
  std::sort(expected.begin(), expected.end(), plainBefore);
  // Neighbours in that order: lineBefore puts the first before the second,
  // unless they are the same line.
  for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
    ASSERT_FALSE(lineBefore(expected[i + 1], expected[i])) << i;
    if (expected[i] != expected[i + 1]) {
      ASSERT_TRUE(lineBefore(expected[i], expected[i + 1])) << i;
    }
  }
  std::reverse(lines.begin(), lines.end());
  sortLines(lines);
  EXPECT_EQ(lines, expected);
}

// Forum lines as a large board holds them: ids of a few networks, names
// from a few words in either case (some with 8-bit bytes), many lines alike
// in their first bytes and some alike in all of them, in lines of one
// length and of others.
TEST(SortKeys, ManyForumLinesKeepTheOrderOfLineBefore) {
  const std::vector<std::string> words = {"Chess", "chat",      "CHESS", "Cars", "Help",
                                          "help",  "\xe9t\xe9", "Zoo",   "zone", "Chess Club"};
  Random random{5};
  std::vector<std::string> lines;
  for (int n = 0; n < 20000; ++n) {
    const std::uint32_t drawn = nextNumber(random);
    std::string line = std::string(1, "ABC9"[drawn % 4]) + "QZ"[(drawn >> 2) % 2] +
                       "1x"[(drawn >> 3) % 2] + "-" + words[(drawn >> 4) % words.size()];
    if ((drawn >> 8) % 3 == 0) line += " " + words[(drawn >> 10) % words.size()];
    line.resize(24, ' ');
    // Many lines the same up to the number, a few the same in all.
    line += std::to_string((drawn >> 14) % 300);
    if ((drawn >> 24) % 50 == 0) line.resize(8 + (drawn >> 26) % 20);
    lines.push_back(line);
  }
  std::vector<std::string> expected = lines;
  std::sort(expected.begin(), expected.end(), plainBefore);
  sortLines(lines);
  EXPECT_EQ(lines, expected);
}

TEST(SortKeys, SortLineViewsSortsLinesHeldElsewhere) {
  const std::string text = "ABC-bABC-aabc-Aabd";
  std::vector<std::string_view> views = {
      std::string_view(text).substr(0, 5), std::string_view(text).substr(5, 5),
      std::string_view(text).substr(10, 5), std::string_view(text).substr(15, 3)};
  std::vector<std::string_view> within = views;
  within.push_back({});  // an empty line, standing nowhere
  sortLineViews(views);
  // Equal when folded: the raw bytes decide, and "A" comes before "a".
  EXPECT_EQ(views, (std::vector<std::string_view>{"ABC-a", "abc-A", "ABC-b", "abd"}));
  // The same, told the text the lines lie in.
  sortLineViews(within, text);
  EXPECT_EQ(within, (std::vector<std::string_view>{"", "ABC-a", "abc-A", "ABC-b", "abd"}));
}

}  // namespace
}  // namespace orvanel
