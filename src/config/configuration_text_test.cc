#include "config/configuration_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "base/line_stops.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using testing::ScratchDir;
using testing::writeFile;

// The lines the long way: the text after any byte-order mark split afresh,
// each line copied, or turned into code page 437, on its own.
struct PlainText {
  std::vector<std::string> lines;
  std::vector<std::pair<std::size_t, std::string>> unconverted;
};
PlainText plainText(std::string_view bytes) {
  const bool utf8 = bytes.starts_with("\xEF\xBB\xBF");
  if (utf8) bytes.remove_prefix(3);
  std::vector<std::string_view> split;
  splitTextLines(bytes, split);
  PlainText plain;
  for (std::size_t i = 0; i < split.size(); ++i) {
    std::string line(split[i]);
    std::string why;
    if (utf8 && !cp437FromUtf8(split[i], line, why)) plain.unconverted.emplace_back(i + 1, why);
    plain.lines.push_back(line);
  }
  return plain;
}

void expectText(const ConfigurationText& text, const PlainText& plain, const std::string& bytes) {
  ASSERT_EQ(text.lines.size(), plain.lines.size()) << bytes;
  for (std::size_t i = 0; i < plain.lines.size(); ++i) {
    EXPECT_EQ(text.lines[i], plain.lines[i]) << bytes << " line " << i + 1;
  }
  ASSERT_EQ(text.unconverted.size(), plain.unconverted.size()) << bytes;
  for (std::size_t i = 0; i < plain.unconverted.size(); ++i) {
    EXPECT_EQ(text.unconverted[i].line, plain.unconverted[i].first) << bytes;
    EXPECT_EQ(text.unconverted[i].why, plain.unconverted[i].second) << bytes;
  }
}

const std::string kMark = "\xEF\xBB\xBF";
const std::string kTexts[] = {
    "",
    "A",
    "Board\r\nLine 2\r\nLine 3\r\nSORT=A\r\n",
    "LF\nalone\nCR\ralone\r\r\n\n",
    "no end",
    "before\x1A after",
    "\x1A",
    "line\r\n\x1A\r\nafter",
    "\xEF\xBB\xBF",
    "\xEF\xBB\xBF\x1A",
    "\xEF\xBB\xBF\r\n",
    kMark + "Caf\xC3\xA9\r\nplain\r\n\xE2\x94\x80\xE2\x94\x80 box\r\n",
    kMark + "Euro \xE2\x82\xAC here\r\nnext\r\nbad \xFF byte\r\n\xC3\xA9",
    "\xEF\xBB\xBF\xEF\xBB\xBF twice\n",
    "no mark \xC3\xA9 stays as it is\r\n",
    " \xEF\xBB\xBF not first\r\n",
};

// Reading a file gives the lines the reader found, without splitting them
// again, and holds them as views: they must be the lines read the long way.
TEST(ConfigurationText, FileAndBytesGiveTheLinesReadTheLongWay) {
  ScratchDir dir;
  for (const std::string& bytes : kTexts) {
    const PlainText plain = plainText(bytes);
    writeFile("BOARD.CFG", bytes);
    expectText(readConfiguration("BOARD.CFG"), plain, bytes);
    expectText(configurationTextOf(bytes), plain, bytes);
  }
  // Lines of every length around the reader's blocks and the split's steps.
  std::string many = "\xEF\xBB\xBF";
  std::string plainBytes;
  for (std::size_t length = 0; length < 300; ++length) {
    const std::string line = std::string(length % 40, 'x') + (length % 7 == 0 ? "\xC3\xA9" : "");
    many += line + (length % 3 == 0 ? "\n" : "\r\n");
    plainBytes += line + "\r";
  }
  for (const std::string& bytes : {many, plainBytes}) {
    writeFile("BOARD.CFG", bytes);
    expectText(readConfiguration("BOARD.CFG"), plainText(bytes), "(many lines)");
  }
}

// The lines are views into the text's bytes: moved, by construction or by
// assignment, short texts too, they still read the same.
TEST(ConfigurationText, MovedTextKeepsItsLines) {
  ScratchDir dir;
  for (const std::string& bytes :
       {std::string("a\r\nb\r\n"), std::string("\xEF\xBB\xBF\xC3\xA9\nx"),
        std::string(kTexts[2])}) {
    writeFile("BOARD.CFG", bytes);
    ConfigurationText read = readConfiguration("BOARD.CFG");
    ConfigurationText moved(std::move(read));
    read = configurationTextOf("zzzzzzzzzzzz\r\nzzzz");
    expectText(moved, plainText(bytes), bytes);
    ConfigurationText assigned;
    assigned = std::move(moved);
    moved = configurationTextOf("yyyyyyyyyyyyyyy\nyyyyyy");
    expectText(assigned, plainText(bytes), bytes);
  }
}

}  // namespace
}  // namespace orvanel
