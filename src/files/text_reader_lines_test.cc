#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/text_file.h"
#include "tests/support/random.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using testing::nextNumber;
using testing::Random;

using namespace std::string_literals;

using testing::ScratchDir;
using testing::writeFile;

// sizeKnown false reads as for a file of no known size, to its end.
std::vector<std::string> linesOf(const std::string& bytes, bool sizeKnown = true) {
  writeFile("LINES", bytes);
  TextReader reader = openTextReader("LINES", FailureSite{});
  if (!sizeKnown) reader.regularSize = -1;
  std::vector<std::string> lines;
  std::string line;
  while (readLine(reader, line)) lines.push_back(line);
  return lines;
}

// Line ends are found several bytes at a time: every line end and Ctrl-Z must
// be found at every place within such a step, among all kinds of bytes.
TEST(TextReaderLines, LineEndsAreFoundAtEveryOffset) {
  ScratchDir dir;
  const std::string filler = std::string("ab\x01\x7f\x80\xff\x09 ", 8) + "\x0b\x0c\x19\x1b";
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    for (std::size_t length = 0; length <= 24; ++length) {
      std::string first;
      for (std::size_t i = 0; i < length; ++i) first += filler[i % filler.size()];
      std::string second = first + "z";
      std::string text = first;
      text += end;
      text += second;
      text += end;
      text += "last";
      std::vector<std::string> lines = linesOf(text);
      ASSERT_EQ(lines.size(), 3u) << length;
      EXPECT_EQ(lines[0], first) << length;
      EXPECT_EQ(lines[1], second) << length;
      EXPECT_EQ(lines[2], "last");
    }
  }
  for (std::size_t length = 0; length <= 24; ++length) {
    std::string text(length, 'q');
    std::vector<std::string> lines = linesOf("one\r\n" + text + "\x1a" + "after");
    ASSERT_EQ(lines.size(), length == 0 ? 1u : 2u) << length;
    if (length > 0) {
      EXPECT_EQ(lines[1], text);
    }
  }
}

// Lines that cross the end of the reader's block, with the line end on
// either side of it or split across it.
TEST(TextReaderLines, LinesAcrossTheReadBlock) {
  ScratchDir dir;
  constexpr std::size_t kBlock = 64 * 1024;
  for (std::size_t cut = kBlock - 10; cut <= kBlock + 10; ++cut) {
    std::string first(cut, 'x');
    std::vector<std::string> lines = linesOf(first + "\r\nsecond\r\n");
    ASSERT_EQ(lines.size(), 2u) << cut;
    EXPECT_EQ(lines[0].size(), cut);
    EXPECT_EQ(lines[1], "second");
  }
}

// All the lines at once, after the first `before` read one by one.
std::vector<std::string> allLinesOf(const std::string& bytes, int before, bool sizeKnown = true) {
  writeFile("LINES", bytes);
  TextReader reader = openTextReader("LINES", FailureSite{});
  if (!sizeKnown) reader.regularSize = -1;
  std::vector<std::string> lines;
  std::string line;
  for (int i = 0; i < before && readLine(reader, line); ++i) lines.push_back(line);
  TextBlock text;
  std::vector<std::string_view> views;
  readAllLines(reader, text, views);
  lines.insert(lines.end(), views.begin(), views.end());
  return lines;
}

TEST(TextReaderLines, AllLinesAtOnceAreTheLinesReadOneByOne) {
  ScratchDir dir;
  std::vector<std::string> texts = {
      "",
      "one",
      "one\r\n",
      "\r\n\r\n",
      "a\rb\nc\r\nd\n\re",
      "ends in CR\r",
      "one\r\ntwo\032after\r\nmore",
      "\032after",
      "one\r\n\x1a",
      "NUL\0inside\r\n"s,
      std::string(70000, 'x') + "\r\n" + std::string(70000, 'y'),
  };
  // Bytes of every kind, line ends and Ctrl-Z among them, in lines of any
  // length, across the reader's block.
  Random random{7};
  const std::string bytes = "\r\n\032ab \x80\xff\0\0"s;
  for (int n = 0; n < 20; ++n) {
    std::string text;
    const std::size_t length = n < 10 ? 40 : 140000;
    for (std::size_t i = 0; i < length; ++i) {
      const std::uint32_t drawn = nextNumber(random);
      const std::uint32_t pick = drawn >> 16;
      // Ctrl-Z only now and then in the short texts, none in the long
      // ones, which are to go on past the reader's block.
      char c = bytes[pick % bytes.size()];
      if (c == '\x1a' && (length > 40 || pick % 5 != 0)) c = 'z';
      text += c;
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const std::vector<std::string> expected = linesOf(text);
    for (int before : {0, 1, 3}) {
      EXPECT_EQ(allLinesOf(text, before), expected) << before << " " << text.substr(0, 40);
    }
    // A regular file's end is seen from its size: the lines are those read
    // on to the end.
    EXPECT_EQ(linesOf(text, false), expected) << text.substr(0, 40);
    EXPECT_EQ(allLinesOf(text, 1, false), expected) << text.substr(0, 40);
  }
}

// One block of text serves several files in turn, as the sort's reads use
// it: each file, larger or smaller than the one before, gives its own lines.
TEST(TextReaderLines, ATextBlockUsedAgainHoldsOnlyTheNewFile) {
  ScratchDir dir;
  const std::vector<std::string> texts = {
      "short\r\nfile",     std::string(90000, 'a') + "\r\n" + std::string(50000, 'b'),
      "one\r\n",           "",
      "tail\nwithout end",
  };
  TextBlock text;
  std::vector<std::string_view> views;
  for (bool sizeKnown : {true, false}) {
    for (const std::string& bytes : texts) {
      const std::vector<std::string> expected = linesOf(bytes);
      TextReader reader = openTextReader("LINES", FailureSite{});
      if (!sizeKnown) reader.regularSize = -1;
      readAllLines(reader, text, views);
      EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), expected)
          << sizeKnown << " " << bytes.substr(0, 20);
      EXPECT_EQ(text.size, bytes.size());
    }
  }
}

}  // namespace
}  // namespace orvanel
