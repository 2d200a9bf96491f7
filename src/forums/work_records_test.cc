#include "forums/work_records.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanel {
namespace {

using namespace std::string_literals;

std::string bytes(const NameRecord& r) {
  return std::string(r.data(), r.size());
}
std::string bytes(const ForumRecord& r) {
  return std::string(r.data(), r.size());
}

ConferenceRecord conference(const std::string& name) {
  ConferenceRecord record;
  record.fill('\xee');  // the unused part must never reach the name record
  for (std::size_t i = 0; i < kConferenceNameLength; ++i) {
    record[i] = i < name.size() ? name[i] : '\0';
  }
  return record;
}

TEST(MakeNameRecord, BlanksWhereTheNameCouldBreakALine) {
  struct Case {
    std::string name;
    std::string record;
  };
  const Case cases[] = {
      {"AB\0CD"s, "AB CD               "},
      {"Fourteen chars", "Fourteen chars      "},
      {"", std::string(20, ' ')},
      {"\0\0Late"s, "  Late              "},
      {"A\nB\rC\x1a"
       "D",
       "A B C D             "},
      // Every other byte, the 8-bit ones and other control bytes included,
      // stays as it is.
      {"\x01\x09\x0b\x0c\x1b\x7f\x80\xff", "\x01\x09\x0b\x0c\x1b\x7f\x80\xff            "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bytes(makeNameRecord(conference(c.name))), c.record) << c.name;
  }
}

TEST(FormatForumLine, FixedColumns) {
  struct Case {
    std::string id, name;
    char type;
    std::string number, line;
  };
  const std::string tenLetters = "Tenletters";
  const std::string nameRecord = tenLetters + std::string(10, ' ');
  const Case cases[] = {
      {"HOB", nameRecord, 'P', "7", "HOB-Tenletters" + std::string(16, ' ') + "7"},
      {"HOB", nameRecord, 'R', "1234", "HOB-Tenletters           R 1234"},
      {"HOB", "Chess Club", 'S', "12", "HOB-Chess Club           S   12"},
      {"HOB", "Chess Club", 'P', "007", "HOB-Chess Club              007"},
      {"HOB", "Chess Club", 'P', "", "HOB-Chess Club" + std::string(17, ' ')},
      // Other id lengths shift every later column.
      {"ABCD", "Net", 'P', "5", "ABCD-Net                       5"},
      {"AB", "Net", 'R', "5", "AB-Net                  R    5"},
      {"", "Net", 'P', "5", "-Net" + std::string(23, ' ') + "5"},
  };
  for (const Case& c : cases) {
    std::string line = formatForumLine(c.id, c.name, c.type, c.number);
    EXPECT_EQ(line, c.line) << c.id << "|" << c.name;
    EXPECT_EQ(line.size(), 28 + c.id.size());
  }
}

TEST(NumberFirst, MovesTheLastFourColumns) {
  struct Case {
    std::string line, numberFirst, back;
  };
  const std::string line = "HOB-Chess Club           R   12";
  const Case cases[] = {
      {line, "  12HOB-Chess Club           R ", line},
      // A four-character id: the blank before the number is lost on the way.
      {"ABCD-Net                       5", "   5ABCD-Net                   ",
       "ABCD-Net                      5"},
      {"AB-Net                  R    5", "   5AB-Net                  R  ",
       "AB-Net                  R     5"},
      {"HOB-Short", "hortHOB-Short", "HOB-Shorthort"},
      {"abc", "abcabc", "bcabca"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toNumberFirst(c.line), c.numberFirst) << c.line;
    EXPECT_EQ(fromNumberFirst(toNumberFirst(c.line)), c.back) << c.line;
  }
  EXPECT_EQ(fromNumberFirst("abc"), "abc");
}

TEST(ParseForumLine, FixedColumnsWithBlanksPastTheEnd) {
  struct Case {
    std::string line, record;
  };
  const Case cases[] = {
      {"HOB-Chess Club           R   12", "HOB\0Chess Club   \0\0R\0  12"s},
      {"HOB-Fourteen chars       S 1234",
       "HOB\0Fourteen cha \0\0S\0"
       "1234"s},
      {"HOB-Tenletters" + std::string(16, ' ') + "7", "HOB\0Tenletters   \0\0 \0   7"s},
      // Other id lengths: the fixed columns read whatever the shift put there.
      {"ABCD-Net                       5", "ABC\0-Net         \0\0 \0    "s},
      {"AB-Net                  R    5", "AB-\0et           \0\0 \0  5 "s},
      // A line that ends before the type column.
      {"HOB-Short", "HOB\0Short        \0\0 \0    "s},
      {"", "   \0             \0\0 \0    "s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bytes(parseForumLine(c.line)), c.record) << c.line;
  }
}

}  // namespace
}  // namespace orvanel
