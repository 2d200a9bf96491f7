#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_file.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using testing::ScratchDir;
using testing::writeFile;

std::vector<std::string> linesOf(const std::string& bytes) {
  writeFile("LINES", bytes);
  TextReader reader = openTextReader("LINES", Address{});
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

}  // namespace
}  // namespace orvanel
