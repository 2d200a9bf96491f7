#include "config/configuration_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/line_stops.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using platform::FileNameForm;
using testing::utf16File;

constexpr bool kLe = false;
constexpr bool kBe = true;

// A file of two lines, a title and a name: what each reading makes of them.
struct Reading {
  const char* what;
  std::string bytes;
  ConfigurationReading reading;
  std::string notUtf8;      // why a file with high bytes stays code page 437
  std::string title;        // line 1 in code page 437
  std::string titleWhy;     // why line 1 cannot be, or empty
  std::string posixName;    // the value of line 2 on POSIX
  std::string windowsName;  // and on Windows
  std::string windowsWhy;   // why it cannot be there, or empty
};

const std::string kCafe = "Caf\xC3\xA9 Board\r\nOUTPUT=B\xC3\xBCro/FORUMS.BBS\r\n";

const std::vector<Reading> kReadings = {
    {"UTF-8 as Linux editors save it", kCafe, ConfigurationReading::kUtf8, "", "Caf\x82 Board", "",
     "B\xC3\xBCro/FORUMS.BBS", "B\x81ro/FORUMS.BBS", ""},
    {"UTF-8 behind its mark", "\xEF\xBB\xBF" + kCafe, ConfigurationReading::kUtf8Marked, "",
     "Caf\x82 Board", "", "B\xC3\xBCro/FORUMS.BBS", "B\x81ro/FORUMS.BBS", ""},
    {"UTF-16 little-endian", utf16File(kCafe, kLe), ConfigurationReading::kUtf16Le, "",
     "Caf\x82 Board", "", "B\xC3\xBCro/FORUMS.BBS", "B\x81ro/FORUMS.BBS", ""},
    {"UTF-16 big-endian", utf16File(kCafe, kBe), ConfigurationReading::kUtf16Be, "",
     "Caf\x82 Board", "", "B\xC3\xBCro/FORUMS.BBS", "B\x81ro/FORUMS.BBS", ""},
    {"code page 437 from DOS", "Caf\x82 Board\r\nOUTPUT=B\x81ro\\FORUMS.BBS\r\n",
     ConfigurationReading::kCp437, "line 1: a byte 0x82 that is not UTF-8", "Caf\x82 Board", "",
     "B\x81ro\\FORUMS.BBS", "B\x81ro\\FORUMS.BBS", ""},
    // Corners of a box: valid UTF-8 for an Arabic letter, which the board
    // has no byte for.
    {"code page 437 art that is valid UTF-8", "\xDA\xBF Board\r\nOUTPUT=X\r\n",
     ConfigurationReading::kCp437, "line 1: U+06BF has no code page 437 form", "\xDA\xBF Board", "",
     "X", "X", ""},
    {"box-drawing bytes in a row", "\xC4\xC4\xC4\r\nOUTPUT=X\r\n", ConfigurationReading::kCp437,
     "line 1: a byte 0xC4 that is not UTF-8", "\xC4\xC4\xC4", "", "X", "X", ""},
    {"ASCII alone", "Board\r\nOUTPUT=X\r\n", ConfigurationReading::kCp437, "", "Board", "", "X",
     "X", ""},
    // A DOS file's Ctrl-Z ends its text: what follows it is not judged.
    {"UTF-8 up to a Ctrl-Z", kCafe + "\x1A\x82", ConfigurationReading::kUtf8, "", "Caf\x82 Board",
     "", "B\xC3\xBCro/FORUMS.BBS", "B\x81ro/FORUMS.BBS", ""},
    {"UTF-16 without its mark is bytes", utf16File("Caf\xC3\xA9", kLe, false),
     ConfigurationReading::kCp437, "line 1: a byte 0xE9 that is not UTF-8",
     std::string("C\0a\0f\0\xE9\0", 8), "", "", "", ""},
    {"a character without a code page 437 form, marked",
     "\xEF\xBB\xBF"
     "Euro \xE2\x82\xAC\r\nOUTPUT=\xE2\x82\xAC.BBS\r\n",
     ConfigurationReading::kUtf8Marked, "", "Euro ", "U+20AC has no code page 437 form",
     "\xE2\x82\xAC.BBS", "", "U+20AC has no code page 437 form"},
    {"the same without the mark stays bytes", "Euro \xE2\x82\xAC\r\nOUTPUT=\xE2\x82\xAC.BBS\r\n",
     ConfigurationReading::kCp437, "line 1: U+20AC has no code page 437 form", "Euro \xE2\x82\xAC",
     "", "\xE2\x82\xAC.BBS", "\xE2\x82\xAC.BBS", ""},
    {"a character beyond 16 bits in UTF-16",
     utf16File("\xF0\x9F\x98\x80\r\nOUTPUT=\xF0\x9F\x98\x80\r\n", kBe),
     ConfigurationReading::kUtf16Be, "", "", "U+1F600 has no code page 437 form",
     "\xF0\x9F\x98\x80", "", "U+1F600 has no code page 437 form"},
    {"a lone surrogate and a last odd byte",
     std::string("\xFF\xFE\x00\xD8", 4) + utf16File("\r\nOUTPUT=", kLe, false) + "O",
     ConfigurationReading::kUtf16Le, "", "", "U+FFFD has no code page 437 form", "\xEF\xBF\xBD", "",
     "U+FFFD has no code page 437 form"},
    {"a quoted Windows name", "Board\r\nOUTPUT=\"C:\\BBS\\Night Owl\\FORUMS.BBS\"\r\n",
     ConfigurationReading::kCp437, "", "Board", "", "\"C:\\BBS\\Night Owl\\FORUMS.BBS\"",
     "C:\\BBS\\Night Owl\\FORUMS.BBS", ""},
    {"a quoted name in UTF-8", "Caf\xC3\xA9\r\nOUTPUT=\"Caf\xC3\xA9.BBS\"\r\n",
     ConfigurationReading::kUtf8, "", "Caf\x82", "", "\"Caf\xC3\xA9.BBS\"", "Caf\x82.BBS", ""},
    {"a lone quotation mark stays", "Board\r\nOUTPUT=\"\r\n", ConfigurationReading::kCp437, "",
     "Board", "", "\"", "\"", ""},
};

TEST(ConfigurationEncoding, EachFileIsReadAsItsEditorSavedIt) {
  for (const Reading& row : kReadings) {
    SCOPED_TRACE(row.what);
    std::string why = "left over";
    const ConfigurationReading reading = configurationReadingOf(row.bytes, why);
    EXPECT_EQ(reading, row.reading);
    EXPECT_EQ(why, row.notUtf8);
    std::string decoded;
    std::vector<std::string_view> lines;
    splitTextLines(configurationBody(row.bytes, reading, decoded), lines);
    ASSERT_GE(lines.size(), 1U);
    std::string title;
    why.clear();
    EXPECT_EQ(configuredText(lines[0], reading, title, why), row.titleWhy.empty());
    EXPECT_EQ(title, row.title);
    EXPECT_EQ(why, row.titleWhy);
    if (lines.size() < 2) continue;
    ASSERT_TRUE(lines[1].starts_with("OUTPUT=")) << lines[1];
    const std::string_view value = lines[1].substr(7);
    std::string name;
    why.clear();
    EXPECT_TRUE(configuredFileName(value, reading, FileNameForm::kBytes, name, why));
    EXPECT_EQ(name, row.posixName);
    EXPECT_EQ(configuredFileName(value, reading, FileNameForm::kCp437, name, why),
              row.windowsWhy.empty());
    EXPECT_EQ(name, row.windowsName);
    EXPECT_EQ(why, row.windowsWhy);
  }
}

TEST(ConfigurationEncoding, OneHighByteAnywhereIsSeen) {
  // A file of ASCII is known as such without a look at its lines; one
  // character above 127 anywhere in it, in any byte of a word or in the
  // bytes after the last whole word, makes the lines be looked at.
  const std::string ascii = "Board\r\nSORT=A\r\nNUMCOL=LEFT\r\nOUTPUT=X\r\n";
  std::string why = "left over";
  EXPECT_EQ(configurationReadingOf(ascii, why), ConfigurationReading::kCp437);
  EXPECT_EQ(why, "");
  for (std::size_t at = 0; at <= ascii.size(); ++at) {
    SCOPED_TRACE(at);
    const std::string utf8 = ascii.substr(0, at) + "\xC3\xA9" + ascii.substr(at);
    EXPECT_EQ(configurationReadingOf(utf8, why), ConfigurationReading::kUtf8);
    const std::string cp437 = ascii.substr(0, at) + "\x82" + ascii.substr(at);
    EXPECT_EQ(configurationReadingOf(cp437, why), ConfigurationReading::kCp437);
    EXPECT_NE(why, "");
  }
}

TEST(ConfigurationEncoding, EveryReadingHasAName) {
  for (ConfigurationReading reading :
       {ConfigurationReading::kCp437, ConfigurationReading::kUtf8,
        ConfigurationReading::kUtf8Marked, ConfigurationReading::kUtf16Le,
        ConfigurationReading::kUtf16Be}) {
    EXPECT_FALSE(readingName(reading).empty());
  }
}

}  // namespace
}  // namespace orvanel
