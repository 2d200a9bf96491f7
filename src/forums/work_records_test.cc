#include "forums/work_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/random.h"

namespace orvanel {
namespace {

using testing::nextNumber;
using testing::Random;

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

// The records and lines made field by field with fixed copies must be those
// made byte by byte, for every byte value at every place and for fields of
// any length.
TEST(WorkRecordsFastPaths, NameRecordsOfEveryByteAtEveryPlace) {
  const auto byBytes = [](const ConferenceRecord& record) {
    std::string name(20, ' ');
    for (std::size_t i = 0; i < kConferenceNameLength; ++i) {
      const char c = record[i];
      name[i] = c == '\0' || c == '\n' || c == '\r' || c == '\x1a' ? ' ' : c;
    }
    return name;
  };
  for (std::size_t place = 0; place < kConferenceNameLength; ++place) {
    for (int value = 0; value < 256; ++value) {
      // Neighbours that are themselves blanked, and ones that are not.
      for (const char other : {'\0', 'a', '\x01', '\x80'}) {
        ConferenceRecord record = conference(std::string(kConferenceNameLength, other));
        record[place] = static_cast<char>(value);
        ASSERT_EQ(bytes(makeNameRecord(record)), byBytes(record)) << place << " " << value;
      }
    }
  }
}

TEST(WorkRecordsFastPaths, ForumLinesAndRecordsOfFieldsOfAnyLength) {
  Random random{3};
  const auto next = [&random](std::uint32_t range) { return (nextNumber(random) >> 16) % range; };
  const auto text = [&next](std::size_t length) {
    std::string t;
    for (std::size_t i = 0; i < length; ++i) t += static_cast<char>(next(256));
    return t;
  };
  for (int n = 0; n < 3000; ++n) {
    const std::string id = text(n % 3 == 0 ? next(5) : 3);
    const std::string name = text(next(4) == 0 ? next(26) : 20);
    const std::string number = text(next(6));
    const char type = "PRSx"[next(4)];
    std::string name20 = name.substr(0, 20);
    name20.resize(20, ' ');
    std::string expected = id;
    expected += '-';
    expected += name20;
    expected += ' ';
    expected += type == 'P' ? ' ' : type;
    expected += ' ';
    expected.append(number.size() < 4 ? 4 - number.size() : 0, ' ');
    expected += number;
    std::string line = "kept";
    appendForumLine(line, id, name, type, number);
    ASSERT_EQ(line, "kept" + expected) << n;

    // Lines of every length up to past the last column.
    const std::string cut = expected.substr(0, next(40));
    std::string record(kForumRecordLength, '\0');
    const auto column = [&cut](std::size_t at) { return at < cut.size() ? cut[at] : ' '; };
    for (std::size_t i = 0; i < 3; ++i) record[i] = column(i);
    for (std::size_t i = 0; i < 12; ++i) record[4 + i] = column(4 + i);
    record[16] = ' ';
    record[19] = column(25);
    for (std::size_t i = 0; i < 4; ++i) record[21 + i] = column(27 + i);
    ASSERT_EQ(bytes(parseForumLine(cut)), record) << n;
    // Written in place, over bytes that must all be set, and no further.
    std::string room(kForumRecordLength + 1, '#');
    writeForumRecord(room.data(), cut);
    ASSERT_EQ(room, record + "#") << n;
  }
}

// Number-first lines written in place, and back, for lines of every length
// around the fixed one and any bytes: the bytes the moves by substrings
// give, and nothing written past them within the room.
TEST(WorkRecordsFastPaths, NumberFirstInPlaceForLinesOfAnyLength) {
  Random random{5};
  for (std::size_t length = 0; length <= 40; ++length) {
    for (int n = 0; n < 20; ++n) {
      std::string line;
      for (std::size_t i = 0; i < length; ++i) line += static_cast<char>(nextNumber(random) >> 16);
      const std::string first = line.substr(length < 4 ? 0 : length - 4) + line.substr(0, 27);
      std::string room(length + kNumberFirstGrowth + 1, '#');
      std::size_t written = toNumberFirst(room.data(), line);
      ASSERT_EQ(room.substr(0, written), first) << length << " " << n;
      ASSERT_EQ(room.find_first_not_of('#', written), std::string::npos) << length << " " << n;

      const std::string back = length <= 4 ? line : line.substr(4) + line.substr(0, 4);
      room.assign(length + 1, '#');
      written = fromNumberFirst(room.data(), line);
      ASSERT_EQ(room.substr(0, written), back) << length << " " << n;
      ASSERT_EQ(room.find_first_not_of('#', written), std::string::npos) << length << " " << n;
    }
  }
}

// Lines made in place for every number a forum can have, its columns
// stepped from zero, with ids, names and types of any bytes: the lines
// formatForumLine makes from the number's text.
TEST(WorkRecordsFastPaths, FixedColumnForumLinesForEveryNumber) {
  Random random{7};
  const auto text = [&random](std::size_t length) {
    std::string t;
    for (std::size_t i = 0; i < length; ++i) t += static_cast<char>(nextNumber(random) >> 16);
    return t;
  };
  NumberColumns number = kNumberColumnsOfZero;
  for (int n = 0; n <= 9999; ++n) {
    if (n > 0) stepNumberColumns(number);
    const std::string id = text(3);
    const std::string name = text(kNameRecordLength);
    const char type = "PRSP"[n % 4];
    char line[forum_line::kFixedLength];
    makeFixedForumLine(line, forumLineHead(id.data(), type), name.data(), number);
    ASSERT_EQ(std::string(line, sizeof line), formatForumLine(id, name, type, std::to_string(n)))
        << n;
  }
}

// Name records written in a batch are those written one at a time, for
// batches of either parity, and nothing is written past the last.
TEST(WorkRecordsFastPaths, NameRecordsInABatch) {
  std::string records;
  for (int i = 0; i < 7; ++i) {
    const ConferenceRecord record = conference("Name\n" + std::to_string(i) + std::string(i, '\0'));
    records.append(record.data(), record.size());
  }
  for (std::int64_t count = 0; count <= 7; ++count) {
    std::string expected;
    for (std::int64_t i = 0; i < count; ++i) {
      expected += bytes(makeNameRecord(records.data() + i * kConferenceRecordLength));
    }
    std::string out(static_cast<std::size_t>(count) * kNameRecordLength + 1, '#');
    writeNameRecords(out.data(), records.data(), count);
    EXPECT_EQ(out, expected + "#") << count;
  }
}

// Runs of fixed-column lines from any number to any later one: every ten
// numbers the number columns are set afresh, the last one steps between.
// Blank names give no line; nothing is written past the last line.
TEST(WorkRecordsFastPaths, FixedColumnForumLinesOfRunsOfNumbers) {
  Random random{11};
  const auto next = [&random](std::uint32_t range) { return (nextNumber(random) >> 16) % range; };
  std::string names;
  for (int n = 0; n <= 9999; ++n) {
    std::string name(kNameRecordLength, ' ');
    // One name in five blank; the others of any bytes, blanks among them,
    // and the last six not always blank.
    if (next(5) != 0) {
      for (char& c : name) c = next(3) == 0 ? ' ' : static_cast<char>(next(256));
    }
    if (next(40) == 0) name[next(kConferenceNameLength)] = 'x';
    names += name;
  }
  const auto isBlank = [](const std::string& name) {
    return name.find_first_not_of(' ') >= kConferenceNameLength;
  };
  struct Run {
    std::int32_t first, last;
  };
  std::vector<Run> runs = {{0, 9999}, {1, 1}, {9, 10}, {19, 30}, {9990, 9999}, {99, 1001}};
  for (int i = 0; i < 300; ++i) {
    const auto first = static_cast<std::int32_t>(next(10000));
    runs.push_back(
        {first, std::min<std::int32_t>(9999, first + static_cast<std::int32_t>(next(40)))});
  }
  for (const Run& run : runs) {
    const std::string id =
        std::string(1, static_cast<char>(next(256))) + "Q" + static_cast<char>(next(256));
    const char type = "PRS"[next(3)];
    std::string expected;
    for (std::int32_t n = run.first; n <= run.last; ++n) {
      const std::string name =
          names.substr(static_cast<std::size_t>(n) * kNameRecordLength, kNameRecordLength);
      if (isBlank(name)) continue;
      expected += formatForumLine(id, name, type, std::to_string(n)) + "\r\n";
    }
    std::string out(static_cast<std::size_t>(run.last - run.first + 2) * fixed_lines::kLineBytes,
                    '#');
    const char* end = writeFixedForumLines(
        out.data(), names.data() + static_cast<std::size_t>(run.first) * kNameRecordLength,
        run.first, run.last, fixedLineParts(id.data(), type));
    ASSERT_EQ(out.substr(0, static_cast<std::size_t>(end - out.data())), expected)
        << run.first << " to " << run.last;
    EXPECT_EQ(out.find_first_not_of('#', expected.size()), std::string::npos)
        << run.first << " to " << run.last;
  }
}

}  // namespace
}  // namespace orvanel
