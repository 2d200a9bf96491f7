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

// Lines of one length standing a fixed stride apart in one text, as a work
// file's lines stand once read, are sorted in the room of their views with
// their keys made again from the text: the order must be lineBefore's all
// the same, for lines alike in every byte of the key, past it, and in all.
TEST(SortKeys, EvenLinesInOneTextKeepTheOrderOfLineBefore) {
  Random random{17};
  const auto drawn = [&random](const std::string& bytes, std::size_t length, std::size_t few) {
    std::string line;
    for (std::size_t i = 0; i < length; ++i) {
      const std::uint32_t pick = nextNumber(random);
      line += bytes[(pick >> 16) % (i < few ? 3 : bytes.size())];
    }
    return line;
  };
  std::vector<std::vector<std::string>> cases;
  // Every byte value at every place of the key and past it, in lines of a
  // forum line's length and in lines past the bytes a run's settling reads
  // at once.
  for (const std::size_t length : {std::size_t{31}, std::size_t{53}}) {
    cases.emplace_back();
    for (std::size_t place = 0; place < length; ++place) {
      for (int value = 0; value < 256; value += 3) {
        std::string line(length, 'm');
        line[place] = static_cast<char>(value);
        cases.back().push_back(line);
        if (place > 0) line[place - 1] = 'M';
        cases.back().push_back(line);
      }
    }
  }
  // Runs of two to nine lines alike in all but two bytes side by side (the
  // first three bytes name the run), whose orders differ: for every place
  // of the pair and runs of every length, some lines alike but for case.
  for (const std::size_t length : {std::size_t{31}, std::size_t{53}}) {
    cases.emplace_back();
    const std::string values = "mMaAz\xe9\x01 Q";
    for (std::size_t group = 0; group < 8 * (length - 3); ++group) {
      std::string line(length, 'm');
      line[0] = static_cast<char>('0' + group / 400);
      line[1] = static_cast<char>('0' + group / 20 % 20);
      line[2] = static_cast<char>('0' + group % 20);
      const std::size_t place = 3 + group % (length - 3);
      for (std::size_t k = 0; k < 2 + group % 8; ++k) {
        line[place] = values[(k + group) % values.size()];
        if (place + 1 < length) line[place + 1] = values[(values.size() - k) % values.size()];
        cases.back().push_back(line);
      }
    }
  }
  // Sixteen bytes of few values: ties through the whole key, settled by the
  // raw bytes; lines past two keys' length alike in their first 32 bytes.
  const std::string bytes = "aA b\0\xe9\xc9zZ-1\x1f"s;
  for (const std::size_t length : {std::size_t{16}, std::size_t{17}, std::size_t{40}}) {
    cases.emplace_back();
    for (int n = 0; n < 4000; ++n) {
      cases.back().push_back(length == 40 ? std::string(32, 'q') + drawn(bytes, 8, 2)
                                          : drawn(bytes, length, length));
    }
  }
  // Forum lines of one length, many alike but for their numbers.
  cases.emplace_back();
  const std::vector<std::string> words = {"Chess", "chat", "CHESS", "Help", "\xe9t\xe9", "Zoo"};
  for (int n = 0; n < 20000; ++n) {
    const std::uint32_t d = nextNumber(random);
    std::string line =
        std::string(1, "ABC9"[d % 4]) + "QZ"[(d >> 2) % 2] + "-" + words[(d >> 4) % words.size()];
    line.resize(24, ' ');
    const std::string number = std::to_string((d >> 14) % 300);
    line += std::string(4 - number.size(), ' ') + number;
    cases.back().push_back(line);
  }
  for (std::size_t c = 0; c < cases.size(); ++c) {
    std::vector<std::string> expected = cases[c];
    std::sort(expected.begin(), expected.end(), plainBefore);
    for (const std::size_t gap : {std::size_t{2}, std::size_t{5}}) {
      // Each line followed by gap bytes, a CR LF first.
      std::string text;
      for (const std::string& line : cases[c]) text += line + "\r\n" + std::string(gap - 2, 'g');
      const std::size_t stride = cases[c][0].size() + gap;
      std::vector<std::string_view> views;
      for (std::size_t i = 0; i < cases[c].size(); ++i) {
        views.push_back(std::string_view(text).substr(i * stride, cases[c][0].size()));
      }
      sortLineViews(views, text);
      ASSERT_EQ(std::vector<std::string>(views.begin(), views.end()), expected)
          << "case " << c << ", gap " << gap;
    }
  }
  // Where the lines would stand but one is shorter (a last line without its
  // line end), they are not lines of one length.
  const std::string text = "zzzz-sixteen-one\r\nAAAA-sixteen-two\r\nmm";
  std::vector<std::string_view> views = {std::string_view(text).substr(0, 16),
                                         std::string_view(text).substr(18, 16),
                                         std::string_view(text).substr(36, 2)};
  sortLineViews(views, text);
  EXPECT_EQ(views, (std::vector<std::string_view>{"AAAA-sixteen-two", "mm", "zzzz-sixteen-one"}));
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
