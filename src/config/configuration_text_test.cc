#include "config/configuration_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/line_stops.h"
#include "platform/file_name_form.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using testing::ScratchDir;
using testing::writeFile;

// The lines the long way: the file's reading taken, its text after any mark
// split afresh, each line copied, or turned into code page 437, on its own.
// (These texts name no file.)
struct PlainText {
  ConfigurationReading reading = ConfigurationReading::kCp437;
  std::vector<std::string> lines;
  std::vector<std::string> written;
  std::vector<std::pair<std::size_t, std::string>> unconverted;
};
PlainText plainText(std::string_view bytes) {
  PlainText plain;
  std::string why;
  plain.reading = configurationReadingOf(bytes, why);
  std::string decoded;
  std::vector<std::string_view> split;
  splitTextLines(configurationBody(bytes, plain.reading, decoded), split);
  for (std::size_t i = 0; i < split.size(); ++i) {
    std::string line;
    if (!configuredText(split[i], plain.reading, line, why)) {
      plain.unconverted.emplace_back(i + 1, why);
    }
    plain.lines.push_back(line);
    plain.written.emplace_back(split[i]);
  }
  return plain;
}

void expectText(const ConfigurationText& text, const PlainText& plain, const std::string& bytes) {
  EXPECT_EQ(text.reading, plain.reading) << bytes;
  ASSERT_EQ(text.lines.size(), plain.lines.size()) << bytes;
  ASSERT_EQ(text.writtenLines.size(), plain.lines.size()) << bytes;
  for (std::size_t i = 0; i < plain.lines.size(); ++i) {
    EXPECT_EQ(text.lines[i], plain.lines[i]) << bytes << " line " << i + 1;
    EXPECT_EQ(text.writtenLines[i], plain.written[i]) << bytes << " line " << i + 1;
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
    "no mark \xC3\xA9 is UTF-8 too\r\n",
    "no mark \x82 stays as it is\r\n",
    " \xEF\xBB\xBF not first\r\n",
    "\xFF\xFE",
    std::string("\xFE\xFF\x00", 3),
    std::string("\xFF\xFE"
                "A\0\x1A\0B\0",
                8),
    testing::utf16File("Caf\xC3\xA9\r\nEuro \xE2\x82\xAC\nCR\rlast", false),
    testing::utf16File("Caf\xC3\xA9\r\nEuro \xE2\x82\xAC\nCR\rlast", true),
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

// The values of INPUT= and OUTPUT= after the leading lines are names, in
// the file system's form; every other line is text, and keeps its number.
TEST(ConfigurationText, NamesKeepTheFormTheSystemOpens) {
  const std::string utf8 =
      ";note\r\nOUTPUT=Caf\xC3\xA9\r\nLine 2\r\nLine 3\r\n;c\r\n"
      "input=\"B\xC3\xBCro/CONFS.DAT\"\r\nOUTPUT=Caf\xC3\xA9.BBS\r\nCONF=LOC:Euro "
      "\xE2\x82\xAC:1:P\r\n";
  const bool bytes = platform::fileNameForm() == platform::FileNameForm::kBytes;
  for (const std::string& file : {"\xEF\xBB\xBF" + utf8, testing::utf16File(utf8, false)}) {
    const ConfigurationText text = configurationTextOf(file);
    ASSERT_EQ(text.lines.size(), 8U);
    EXPECT_EQ(text.lines[1], "OUTPUT=Caf\x82");
    EXPECT_EQ(text.lines[5], bytes ? "input=\"B\xC3\xBCro/CONFS.DAT\"" : "input=B\x81ro/CONFS.DAT");
    EXPECT_EQ(text.lines[6], bytes ? "OUTPUT=Caf\xC3\xA9.BBS" : "OUTPUT=Caf\x82.BBS");
    EXPECT_EQ(text.lines[7], "CONF=LOC:Euro ");
    EXPECT_EQ(text.writtenLines[5], "input=\"B\xC3\xBCro/CONFS.DAT\"");
    EXPECT_EQ(text.writtenLines[7], "CONF=LOC:Euro \xE2\x82\xAC:1:P");
    ASSERT_EQ(text.unconverted.size(), 1U);
    EXPECT_EQ(text.unconverted[0].line, 8U);
    EXPECT_EQ(text.unconverted[0].why, "U+20AC has no code page 437 form");
  }
  // A board's own bytes: names as they stand, but for a Windows name's
  // quotation marks.
  const ConfigurationText dos =
      configurationTextOf("B\x82\r\n2\r\n3\r\nOUTPUT=\"B\x81ro.BBS\"\r\n");
  EXPECT_EQ(dos.reading, ConfigurationReading::kCp437);
  EXPECT_EQ(dos.lines[0], "B\x82");
  EXPECT_EQ(dos.lines[3], bytes ? "OUTPUT=\"B\x81ro.BBS\"" : "OUTPUT=B\x81ro.BBS");
}

// The lines are views into the text's bytes: moved, by construction or by
// assignment, short texts too, they still read the same.
TEST(ConfigurationText, MovedTextKeepsItsLines) {
  ScratchDir dir;
  for (const std::string& bytes :
       {std::string("a\r\nb\r\n"), std::string("\xEF\xBB\xBF\xC3\xA9\nx"), std::string(kTexts[2]),
        testing::utf16File("\xC3\xA9\r\nx", true)}) {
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
