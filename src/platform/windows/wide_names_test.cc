#include "platform/windows/wide_names.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanel::platform {
namespace {

// Every byte goes to one UTF-16 unit and back unchanged; ASCII stays ASCII,
// the high half is code page 437's, never the machine's code page.
TEST(WideNames, CodePage437BothWays) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  std::wstring wide = wideFromCp437(all);
  ASSERT_EQ(wide.size(), all.size());
  EXPECT_EQ(wide[static_cast<unsigned char>('A') - 1], L'A');
  EXPECT_EQ(wide[0x81 - 1], L'\u00FC');  // u with diaeresis
  EXPECT_EQ(wide[0xC9 - 1], L'\u2554');  // the box corner of the listing
  EXPECT_EQ(wide[0xFF - 1], L'\u00A0');
  EXPECT_EQ(cp437FromWide(wide), all);
  // A character code page 437 lacks becomes "?".
  EXPECT_EQ(cp437FromWide(std::wstring(L"a\u20ACb")), "a?b");
}

}  // namespace
}  // namespace orvanel::platform
