#include "viewer/ascii_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/random.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

std::string asciiOf(const std::string& display) {
  DecodedPages file = decodeDisplayFile(display);
  return displayAscii(file, 0, file.pages.size());
}

TEST(AsciiWriterTest, KeepsTheTextAndTheBoardsCodesWithoutColours) {
  struct Case {
    std::string display;
    std::string ascii;
  };
  const std::string long81(81, 'a');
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
  for (int byte = 0; byte < 256; ++byte) {
    auto b = static_cast<std::uint8_t>(byte);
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
  DecodedPages file = decodeDisplayFile(golden);
  ASSERT_GE(file.pages.size(), 2u);
  std::string joined;
  for (std::size_t p = 0; p < file.pages.size(); ++p) joined += displayAscii(file, p, 1);
  EXPECT_EQ(joined, displayAscii(file, 0, file.pages.size()));
  EXPECT_EQ(displayAscii(file, 1, 1).substr(0, 5), "@CLS@");
}

// The plain form read straight off the bytes, page by page: codes of colour
// dropped, box characters as their lookalikes, every line end as CR LF,
// "@CLS@" and "@MORE@" kept. A clear before anything else of the file
// belongs to the first page, as on the board; a file of clears alone has no
// page and its clears for a whole.
struct PlainPages {
  std::vector<std::string> pages;
  std::string whole;
};

PlainPages plainPagesOf(std::string_view bytes) {
  auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  PlainPages plain;
  std::string page;
  bool started = false;  // something but clears was written
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\x1a';) {
    std::string_view rest = bytes.substr(i);
    if (rest.size() >= 4 && rest.starts_with("@X") && hex(rest[2]) && hex(rest[3])) {
      i += 4;
    } else if (rest.starts_with("@CLS@")) {
      if (started) {
        plain.pages.push_back(page);
        page.clear();
      }
      page += "@CLS@";
      i += 5;
    } else if (rest.starts_with("@MORE@")) {
      page += "@MORE@";
      started = true;
      i += 6;
    } else if (rest[0] == '\r' || rest[0] == '\n') {
      page += "\r\n";
      started = true;
      i += rest.starts_with("\r\n") ? 2 : 1;
    } else {
      page.push_back(static_cast<char>(asciiLookalike(static_cast<std::uint8_t>(rest[0]))));
      started = true;
      ++i;
    }
  }
  if (started) plain.pages.push_back(page);
  plain.whole = started ? "" : page;
  for (const std::string& p : plain.pages) plain.whole += p;
  return plain;
}

// Clears stand anywhere in files the board's operators write by hand: in a
// line, at its end, after a pause, twice over, after a full row or at the
// end of the file. The whole file and each page alone (--page) are the
// file's own bytes.
TEST(AsciiWriterTest, ClearsAnywhereMakeThePagesTheFileHolds) {
  const std::string x80(80, 'x');
  std::vector<std::string> files = {
      "A@CLS@B",
      "A\r\n@CLS@B\r\n",
      "A@CLS@\r\nB",
      "A@MORE@@CLS@B@CLS@",
      "@X1F@CLS@A@CLS@@CLS@B\r\n\r\n@CLS@",
      x80 + "@CLS@" + x80 + "@MORE@@CLS@" + x80 + "y",
      "\r@CLS@\n",
      "@MORE@@CLS@@CLS@",
      "@CLS@@CLS@",
      "A@X@CLS@@XZ9@CLS@B@CLS",
      "@CLS@A@MORE@\r\n@MORE@@CLS@\xc4\xcd@CLS@\x1a@CLS@after the end",
  };
  // And files made of such pieces at random, from fixed seeds.
  const std::string pieces[] = {"a", "bc", " ",  "\xc4", "\xdb",  "@X1F",   "@X8E", "@XZ9",
                                "@", "\r", "\n", "\r\n", "@CLS@", "@MORE@", "@CLS", x80};
  testing::Random random{22};
  for (int n = 0; n < 300; ++n) {
    std::string file;
    for (std::uint32_t k = nextNumber(random) >> 27; k > 0; --k) {
      file += pieces[(nextNumber(random) >> 16) % std::size(pieces)];
    }
    files.push_back(file);
  }
  for (const std::string& bytes : files) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    const PlainPages plain = plainPagesOf(bytes);
    const DecodedPages file = decodeDisplayFile(bytes);
    ASSERT_EQ(file.pages.size(), plain.pages.size());
    EXPECT_EQ(displayAscii(file, 0, file.pages.size()), plain.whole);
    for (std::size_t p = 0; p < file.pages.size(); ++p) {
      EXPECT_EQ(displayAscii(file, p, 1), plain.pages[p]) << "page " << p + 1;
    }
  }
}

}  // namespace
}  // namespace orvanel
