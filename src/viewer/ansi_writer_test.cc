#include "viewer/ansi_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "terminal/ansi_colours.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

const std::string kEsc = "\x1b[";

// A cell as an art reader draws it: colours as the board numbers them.
struct ReadCell {
  std::uint8_t byte = 0;
  DisplayColour colour;
  bool operator==(const ReadCell&) const = default;
};

// Reads ANSI art the way the art scene's renderers do: bold brightens the
// foreground, blink the background (iCE colour), 90-107 mean nothing, a
// sequence ends within 14 bytes of its "ESC [", CR does nothing, LF starts
// the next row, the 81st character wraps, Ctrl-Z ends the art.
std::map<std::size_t, std::map<std::size_t, ReadCell>> readArt(const std::string& art) {
  std::map<std::size_t, std::map<std::size_t, ReadCell>> cells;
  std::size_t row = 0;
  std::size_t column = 0;
  int fg = 7;
  int bg = 0;
  bool bold = false;
  bool blink = false;
  for (std::size_t i = 0; i < art.size(); ++i) {
    if (column == 80) {
      ++row;
      column = 0;
    }
    auto byte = static_cast<std::uint8_t>(art[i]);
    if (byte == 26) break;
    if (byte == '\n') {
      ++row;
      column = 0;
    } else if (byte == '\r') {
    } else if (byte == 0x1b) {
      EXPECT_EQ(art.compare(i, 2, kEsc), 0) << "at " << i;
      std::size_t end = art.find('m', i + 2);
      EXPECT_NE(end, std::string::npos);
      if (end == std::string::npos) break;
      EXPECT_LE(end - (i + 2), 13u) << "a sequence too long to read at " << i;
      std::string parameters = art.substr(i + 2, end - i - 2);
      EXPECT_EQ(parameters.find_first_not_of("0123456789;"), std::string::npos) << parameters;
      std::size_t start = 0;
      while (start <= parameters.size()) {
        std::size_t stop = parameters.find(';', start);
        if (stop == std::string::npos) stop = parameters.size();
        int code = std::stoi(parameters.substr(start, stop - start));
        if (code == 0) {
          fg = 7;
          bg = 0;
          bold = blink = false;
        } else if (code == 1) {
          fg += 8;
          bold = true;
        } else if (code == 5) {
          bg += 8;
          blink = true;
        } else if (code >= 30 && code <= 37) {
          fg = code - 30 + (bold ? 8 : 0);
        } else if (code >= 40 && code <= 47) {
          bg = code - 40 + (blink ? 8 : 0);
        }
        start = stop + 1;
      }
      i = end;
    } else {
      auto board = [](int ansi) {
        return static_cast<std::uint8_t>((ansi & 8) | ansiColourOf(ansi));
      };
      cells[row][column] = ReadCell{byte, DisplayColour{board(bg), board(fg)}};
      ++column;
    }
  }
  return cells;
}

// What a reader of the art must draw: every page's rows one below the other,
// control bytes as blanks.
void expectArtShows(const std::string& art, const DecodedPages& file, const std::string& what) {
  auto cells = readArt(art);
  std::size_t r = 0;
  std::size_t previousWidth = 0;
  for (const DisplayPage& page : file.pages) {
    for (const DisplayRow& row : page.rows) {
      const auto& drawn = cells[r];
      // An empty row after a full one holds a blank in the reset colours.
      if (row.cells.empty() && previousWidth == kDisplayColumns) {
        ASSERT_EQ(drawn.size(), 1u) << what << " row " << r;
        EXPECT_EQ(drawn.at(0), (ReadCell{' ', kDisplayStartColour})) << what << " row " << r;
        previousWidth = 0;
        ++r;
        continue;
      }
      previousWidth = row.cells.size();
      ASSERT_EQ(drawn.size(), row.cells.size()) << what << " row " << r;
      for (std::size_t c = 0; c < row.cells.size(); ++c) {
        std::uint8_t byte = row.cells[c].byte;
        if (byte < 0x20 || byte == 0x7f) byte = ' ';
        ASSERT_TRUE(drawn.contains(c)) << what << " row " << r << " column " << c;
        EXPECT_EQ(drawn.at(c), (ReadCell{byte, row.cells[c].colour}))
            << what << " row " << r << " column " << c;
      }
      ++r;
    }
  }
  EXPECT_TRUE(cells.empty() || cells.rbegin()->first < r) << what << ": cells past the last row";
}

std::string ansiOf(const std::string& display) {
  bool bright = false;
  DecodedPages file = decodeDisplayFile(display);
  return ansiRows(file, 0, file.pages.size(), bright);
}

TEST(AnsiWriterTest, WritesRowsWithTheColourChangesAlone) {
  struct Case {
    std::string display;
    std::string ansi;
  };
  const std::string x80(80, 'x');
  const Case cases[] = {
      {"AB\r\n", kEsc + "0;37;40mAB\r\n" + kEsc + "0m"},
      // A bright foreground: bold, then the 90-97 form; the blue goes before the line end.
      {"@X1FA@X1EB\r\nC", kEsc + "0;1;37;97;44mA" + kEsc + "33;93mB" + kEsc + "0m\r\n" + kEsc +
                              "1;33;93;44mC" + kEsc + "0m\r\n"},
      // A bright background: blink, then 100-107; long lists split.
      {"@X8CA@X0CB@X07C", kEsc + "0;1;5;31;91m" + kEsc + "40;100mA" + kEsc + "0;1;31;91;40mB" +
                              kEsc + "0;37;40mC\r\n" + kEsc + "0m"},
      // A row of exactly 80 columns has no line end of its own; an empty
      // row after it is a blank, which ends the wrap a terminal waits for.
      {x80 + "\r\nA", kEsc + "0;37;40m" + x80 + "A\r\n" + kEsc + "0m"},
      {"@X1F" + x80 + "\r\n\r\n", kEsc + "0;1;37;97;44m" + x80 + kEsc + "0m \r\n"},
      {x80 + "x", kEsc + "0;37;40m" + x80 + "x\r\n" + kEsc + "0m"},
      // What is not a code is text; pauses and empty pages leave nothing.
      {"@XZ9@x1f", kEsc + "0;37;40m@XZ9@x1f\r\n" + kEsc + "0m"},
      {"A@MORE@B@CLS@@CLS@C", kEsc + "0;37;40mAB\r\nC\r\n" + kEsc + "0m"},
      {"\r\n\r\n", "\r\n\r\n"},
      {"", ""},
      // Control bytes would act on a terminal: they are blanks.
      {"\x1b[2J\x07\x7f", kEsc + "0;37;40m [2J  \r\n" + kEsc + "0m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ansiOf(c.display), c.ansi) << c.display;
  }
}

// Art readers know no 90-107 and read a bright colour from the bold or the
// blink before the 30-47 code, terminals from the 90-107 code: each colour
// has its exact sequence, from a fresh pen.
TEST(AnsiWriterTest, EachForegroundAndBackgroundHasItsExactCode) {
  struct Case {
    const char* code;
    const char* parameters;
  };
  // On black the colour is reset after the line end, on any other
  // background before it.
  const Case cases[] = {
      {"@X00", "0;30;40"},
      {"@X01", "0;34;40"},
      {"@X02", "0;32;40"},
      {"@X03", "0;36;40"},
      {"@X04", "0;31;40"},
      {"@X05", "0;35;40"},
      {"@X06", "0;33;40"},
      {"@X07", "0;37;40"},
      {"@X08", "0;1;30;90;40"},
      {"@X09", "0;1;34;94;40"},
      {"@X0A", "0;1;32;92;40"},
      {"@X0B", "0;1;36;96;40"},
      {"@X0C", "0;1;31;91;40"},
      {"@X0D", "0;1;35;95;40"},
      {"@X0E", "0;1;33;93;40"},
      {"@X0F", "0;1;37;97;40"},
      // The backgrounds, under light grey.
      {"@X17", "0;37;44"},
      {"@X27", "0;37;42"},
      {"@X37", "0;37;46"},
      {"@X47", "0;37;41"},
      {"@X57", "0;37;45"},
      {"@X67", "0;37;43"},
      {"@X77", "0;37;47"},
      {"@X87", "0;5;37;40;100"},
      {"@X97", "0;5;37;44;104"},
      {"@XA7", "0;5;37;42;102"},
      {"@XB7", "0;5;37;46;106"},
      {"@XC7", "0;5;37;41;101"},
      {"@XD7", "0;5;37;45;105"},
      {"@XE7", "0;5;37;43;103"},
      {"@XF7", "0;5;37;47;107"},
  };
  for (const Case& c : cases) {
    const bool black = c.code[2] == '0';
    EXPECT_EQ(ansiOf(std::string(c.code) + "x"),
              kEsc + c.parameters + "mx" + (black ? "\r\n" + kEsc + "0m" : kEsc + "0m\r\n"))
        << c.code;
  }
}

TEST(AnsiWriterTest, AnArtReaderDrawsTheCellsOfEveryPage) {
  const std::string fixtures[] = {
      "@X1FA@X1EB\r\nC@X8CD@X8FE@XF0F@X07G\r\n",
      std::string(80, 'x') + "\r\n@X4E" + std::string(90, 'y') + "\r\n\r\n@X07z",
      "@X1F" + std::string(80, 'x') + "\r\n\r\n@X4E" + std::string(80, 'y') + "@CLS@\r\nz",
      "@X2A\xc9\xcd\xbb@X07\r\n@MORE@@CLS@@X9Bnext page@CLS@@CLS@last",
      "@X8C" + std::string(80, ' ') + "@X07" + std::string(80, ' ') + "@X1F" + std::string(80, '-'),
      "@X0Fbright@X07dim@X80bg@X00black\x01\x1b\x7f\xff",
  };
  for (const std::string& display : fixtures) {
    DecodedPages file = decodeDisplayFile(display);
    expectArtShows(displayAnsi(file, 0, file.pages.size(), AnsiArtInfo{"T", "20240101"}), file,
                   display);
  }
  const std::string golden =
      testing::readFile(testing::sourceDir() + "/tests/golden/example_board.bbs");
  DecodedPages board = decodeDisplayFile(golden);
  expectArtShows(displayAnsi(board, 0, board.pages.size(), AnsiArtInfo{"FORUMS.BBS", ""}), board,
                 "the example board");
  for (std::size_t p = 0; p < board.pages.size(); ++p) {
    DecodedPages one;
    one.pages.push_back(board.pages[p]);
    expectArtShows(displayAnsi(board, p, 1, AnsiArtInfo{"FORUMS.BBS", ""}), one,
                   "page " + std::to_string(p + 1));
  }
}

std::uint32_t number(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

TEST(AnsiWriterTest, EndsWithTheRecordOfTheArt) {
  DecodedPages file = decodeDisplayFile("@X1FA\r\n@X07" + std::string(80, 'b') + "@CLS@C\r\n\r\n");
  const std::string ansi =
      displayAnsi(file, 0, file.pages.size(), AnsiArtInfo{"FORUMS.BBS", "20261224"});
  ASSERT_GE(ansi.size(), 129u);
  const std::string record = ansi.substr(ansi.size() - 128);
  const std::size_t dataSize = ansi.size() - 129;
  EXPECT_EQ(ansi[dataSize], '\x1a');
  EXPECT_EQ(record.substr(0, 7), "SAUCE00");
  EXPECT_EQ(record.substr(7, 35), "FORUMS.BBS" + std::string(25, ' '));
  EXPECT_EQ(record.substr(42, 40), std::string(40, ' '));  // author and group
  EXPECT_EQ(record.substr(82, 8), "20261224");
  EXPECT_EQ(number(record, 90, 4), dataSize);
  EXPECT_EQ(record[94], 1);  // character data
  EXPECT_EQ(record[95], 1);  // ANSI
  EXPECT_EQ(number(record, 96, 2), 80u);
  EXPECT_EQ(number(record, 98, 2), 4u);  // A, the 80 b, C and the empty row
  EXPECT_EQ(number(record, 100, 4), 0u);
  EXPECT_EQ(record[104], 0);  // no comment lines
  EXPECT_EQ(record[105], 2);  // 8-pixel letters; no bright background, so no iCE colour
  EXPECT_EQ(record.substr(106), std::string("IBM VGA") + std::string(15, '\0'));
  EXPECT_EQ(ansi, displayAnsi(file, 0, file.pages.size(), AnsiArtInfo{"FORUMS.BBS", "20261224"}));

  // A bright background asks for iCE colour; one page counts its own rows;
  // a long title is cut.
  DecodedPages bright = decodeDisplayFile("A@CLS@@X8Fb\r\nc\r\nd");
  const std::string title(40, 't');
  const std::string page = displayAnsi(bright, 1, 1, AnsiArtInfo{title, "20240101"});
  const std::string pageRecord = page.substr(page.size() - 128);
  EXPECT_EQ(pageRecord.substr(7, 35), std::string(35, 't'));
  EXPECT_EQ(pageRecord[105], 3);
  EXPECT_EQ(number(pageRecord, 98, 2), 3u);
  const std::string first = displayAnsi(bright, 0, 1, AnsiArtInfo{title, "20240101"});
  EXPECT_EQ(first.substr(first.size() - 128)[105], 2);
}

TEST(AnsiWriterTest, APicturePageHasEveryRowDrawn) {
  DecodedPages file = decodeDisplayFile("A\r\n\r\n@CLS@@CLS@B");
  ASSERT_EQ(file.pages.size(), 3u);
  // The empty last row gets a blank, so the picture is two rows tall.
  EXPECT_EQ(ansiPicturePage(file.pages[0]), kEsc + "0;37;40mA\r\n \r\n" + kEsc + "0m");
  EXPECT_EQ(ansiPicturePage(file.pages[1]), kEsc + "0;37;40m \r\n" + kEsc + "0m");
  EXPECT_EQ(ansiPicturePage(file.pages[2]), kEsc + "0;37;40mB\r\n" + kEsc + "0m");
}

}  // namespace
}  // namespace orvanel
