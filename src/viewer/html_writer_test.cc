/*
 * Checks the two public functions on literal input: htmlText against a table of exact results,
 * displayHtml by searching its output for the parts that matter. The display pages come from the
 * real decoder, so a change in decoding can fail these tests too.
 */
#include "viewer/html_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanel {
namespace {

// The search goes on one byte after each hit, so overlapping hits would count separately.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

TEST(HtmlWriterTest, TextIsEscapedAndAlwaysWellFormed) {
  struct Case {
    std::string text;
    std::string html;
  };
  const Case cases[] = {
      {"FORUMS.BBS", "FORUMS.BBS"},
      {"a&b<c>\"d'.bbs", "a&amp;b&lt;c&gt;&quot;d&#39;.bbs"},
      {"K\xc3\xa4se.bbs", "K\xc3\xa4se.bbs"},
      {"\xc9\xcd.bbs", "\xef\xbf\xbd\xef\xbf\xbd.bbs"},  // code page 437 bytes, not UTF-8
      {"a\x1b[2Jb", "a\xef\xbf\xbd[2Jb"},
      {"\xe2\x82", "\xef\xbf\xbd\xef\xbf\xbd"},  // cut short
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},  // overlong
  };
  for (const Case& c : cases) EXPECT_EQ(htmlText(c.text), c.html) << c.text;
}

TEST(HtmlWriterTest, PageHoldsEveryPagePauseAndCellWithoutOutsideResources) {
  // Three "@CLS@" codes give three pages here, because the one at the very start opens no empty
  // page before it.
  DecodedPages file = decodeDisplayFile(
      "@CLS@\r\n@X1A\xc9\xcd\xbb<&>\r\nA@MORE@\r\n@CLS@\r\nB\x07@MORE@\r\nC\r\n@CLS@\r\nD");
  ASSERT_EQ(file.pages.size(), 3u);
  std::string html = displayHtml(file, "my <board>.bbs", 0, 3);
  // Searching backwards from position 0 can match only at the very start.
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("<title>my &lt;board&gt;.bbs</title>"), std::string::npos);
  EXPECT_EQ(occurrences(html, "<div class=\"page\""), 3u);
  EXPECT_EQ(occurrences(html, "<div class=\"pause\""), 2u);
  // Attribute 1A is background 1 and foreground A; the six cells share it, so they must form one
  // span.
  EXPECT_NE(html.find("<span class=\"b1 fA\">\u2554\u2550\u2557&lt;&amp;&gt;</span>"),
            std::string::npos);
  EXPECT_NE(html.find("B\u2022"), std::string::npos);  // byte 7 as its glyph
  for (const char* outside : {"http:", "https:", "src=", "href=", "url(", "@import"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
  // The 0x07 in the input must come out as a glyph, never as a raw control byte.
  for (char c : html) {
    auto byte = static_cast<unsigned char>(c);
    EXPECT_FALSE((byte < 0x20 && byte != '\n') || byte == 0x7F) << static_cast<int>(byte);
  }

  // first is 0-based, while the id and the label count from 1 and still give the whole file's
  // total.
  std::string second = displayHtml(file, "x", 1, 1);
  EXPECT_EQ(occurrences(second, "<div class=\"page\""), 1u);
  EXPECT_NE(second.find("id=\"page-2\""), std::string::npos);
  EXPECT_NE(second.find("Page 2 of 3"), std::string::npos);
}

}  // namespace
}  // namespace orvanel
