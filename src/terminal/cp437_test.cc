#include "terminal/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanel {
namespace {

TEST(Cp437, FromUtf8) {
  struct Case {
    std::string utf8;
    bool converts;
    std::string bytes;  // what is converted (up to the failure)
    std::string why;
  };
  const Case cases[] = {
      {"Plain ASCII: ~!", true, "Plain ASCII: ~!", ""},
      {"Caf\xc3\xa9 \xc3\x91o\xc3\xb1o", true, "Caf\x82 \xa5o\xa4o", ""},
      {"\xe2\x96\x88\xe2\x95\x90\xc2\xa0", true, "\xdb\xcd\xff", ""},
      {"tab\tand\x01", true, "tab\tand\x01", ""},
      {"price \xe2\x82\xac 5", false, "price ", "U+20AC has no code page 437 form"},
      // The faces and bullets drawn for control bytes are no way to write
      // those bytes: one of them is a line end.
      {"a\xe2\x97\x99z", false, "a", "U+25D9 has no code page 437 form"},
      {"\xf0\x9f\x98\x80", false, "", "U+1F600 has no code page 437 form"},
      {"ok\xff", false, "ok", "a byte 0xFF that is not UTF-8"},
      {"\xc3", false, "", "a byte 0xC3 that is not UTF-8"},
      {"\xc0\xaf", false, "", "a byte 0xC0 that is not UTF-8"},      // overlong "/"
      {"\xed\xa0\x80", false, "", "a byte 0xED that is not UTF-8"},  // a surrogate
      {"\xe2\x96x", false, "", "a byte 0xE2 that is not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string out;
    std::string why;
    EXPECT_EQ(cp437FromUtf8(c.utf8, out, why), c.converts);
    EXPECT_EQ(out, c.bytes);
    EXPECT_EQ(why, c.why);
  }
  // Every byte from 128 on comes back from the character it shows as.
  for (int byte = 128; byte < 256; ++byte) {
    std::string out;
    std::string why;
    EXPECT_TRUE(cp437FromUtf8(cp437Utf8(static_cast<std::uint8_t>(byte)), out, why)) << byte;
    EXPECT_EQ(out, std::string(1, static_cast<char>(byte)));
  }
}

}  // namespace
}  // namespace orvanel
