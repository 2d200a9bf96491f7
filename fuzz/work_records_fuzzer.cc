// Any bytes as a conference record and as forum lines: the name record keeps
// its layout, a formatted forum line parses back to its fields, and the
// number-first form turns back into the line.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "forums/work_records.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace orvanel;

void checkNameRecord(std::string_view bytes) {
  ConferenceRecord record{};
  std::memcpy(record.data(), bytes.data(), std::min(bytes.size(), record.size()));
  NameRecord name = makeNameRecord(record);
  for (std::size_t i = 0; i < kConferenceNameLength; ++i) {
    char in = record[i];
    bool blanked = in == '\0' || in == '\n' || in == '\r' || in == '\x1a';
    FUZZ_CHECK(name[i] == (blanked ? ' ' : in));
  }
  for (std::size_t i = kConferenceNameLength; i < kNameRecordLength; ++i) {
    FUZZ_CHECK(name[i] == ' ');
  }
}

// The record of any line: reserved bytes NUL, byte 16 a blank, every field
// the line's own columns or blanks past its end.
void checkParsedLine(std::string_view line) {
  ForumRecord record = parseForumLine(line);
  FUZZ_CHECK(record[3] == '\0' && record[17] == '\0' && record[18] == '\0' && record[20] == '\0');
  FUZZ_CHECK(record[16] == ' ');
  auto column = [&](std::size_t c) { return c <= line.size() ? line[c - 1] : ' '; };
  for (std::size_t i = 0; i < 3; ++i) FUZZ_CHECK(record[i] == column(1 + i));
  for (std::size_t i = 0; i < 12; ++i) FUZZ_CHECK(record[4 + i] == column(5 + i));
  FUZZ_CHECK(record[19] == column(26));
  for (std::size_t i = 0; i < 4; ++i) FUZZ_CHECK(record[21 + i] == column(28 + i));
}

void checkFormattedLine(std::string_view bytes) {
  if (bytes.size() < 3) return;
  std::string_view id = bytes.substr(0, 3);
  char type = "PRS"[static_cast<unsigned char>(bytes[0]) % 3];
  std::size_t numberLength = static_cast<unsigned char>(bytes[1]) % 5;
  std::size_t nameLength = static_cast<unsigned char>(bytes[2]) % 21;
  std::string_view rest = bytes.substr(3);
  std::string_view number = rest.substr(0, std::min(numberLength, rest.size()));
  rest.remove_prefix(number.size());
  std::string_view name = rest.substr(0, std::min(nameLength, rest.size()));

  std::string line = formatForumLine(id, name, type, number);
  FUZZ_CHECK(line.size() == 31);
  ForumRecord record = parseForumLine(line);
  FUZZ_CHECK(std::string_view(record.data(), 3) == id);
  std::string shownName(name.substr(0, std::min<std::size_t>(12, name.size())));
  shownName.resize(13, ' ');
  FUZZ_CHECK(std::string_view(record.data() + 4, 13) == shownName);
  FUZZ_CHECK(record[19] == (type == 'P' ? ' ' : type));
  std::string shownNumber(4 - number.size(), ' ');
  shownNumber += number;
  FUZZ_CHECK(std::string_view(record.data() + 21, 4) == shownNumber);

  std::string numberFirst = toNumberFirst(line);
  FUZZ_CHECK(numberFirst.size() == 31);
  FUZZ_CHECK(numberFirst.compare(0, 4, shownNumber) == 0);
  FUZZ_CHECK(fromNumberFirst(numberFirst) == line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkNameRecord(bytes);
  checkParsedLine(bytes);
  checkFormattedLine(bytes);
  // Any line survives the number-first form and back without a fault.
  std::string back = fromNumberFirst(toNumberFirst(bytes));
  if (bytes.size() == 31) FUZZ_CHECK(back == bytes);
  return 0;
}
