#include "forums/work_records.h"

#include <cstdint>
#include <cstring>

#include "common/text.h"

namespace orvanel {

namespace {

constexpr std::size_t kNameFieldWidth = 20;
constexpr std::size_t kNumberWidth = 4;
// The fixed columns of a forum line with a three-character network id.
constexpr std::size_t kLeadingWidth = 27;
constexpr std::size_t kLineNameOffset = 4;
constexpr std::size_t kLineNameLength = 12;
constexpr std::size_t kLineTypeOffset = 25;
constexpr std::size_t kLineNumberOffset = 27;

// Copies length bytes of line from offset into the record; bytes beyond the
// end of the line are blanks.
void copyColumns(ForumRecord& record, std::size_t to, std::string_view line, std::size_t from,
                 std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    record[to + i] = from + i < line.size() ? line[from + i] : ' ';
  }
}

// The eight bytes of word with each NUL, LF, CR and Ctrl-Z turned into a
// blank, all at once. A NUL would show as nothing; the other three would end
// or cut a line of the text work files the name is copied into. A byte is
// found by making it zero, and a zero byte is one whose low seven bits and
// high bit both stay clear.
std::uint64_t blanked(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FULL;
  const auto zeroBytes = [](std::uint64_t v) { return ~(((v & kLows) + kLows) | v) & ~kLows; };
  const std::uint64_t found = zeroBytes(word) | zeroBytes(word ^ (kOnes * '\n')) |
                              zeroBytes(word ^ (kOnes * '\r')) | zeroBytes(word ^ (kOnes * '\x1a'));
  const std::uint64_t bytes = (found >> 7) * 0xFF;
  return (word & ~bytes) | (kOnes * ' ' & bytes);
}

}  // namespace

NameRecord makeNameRecord(const ConferenceRecord& record) {
  static_assert(kConferenceNameLength > 8 && kConferenceNameLength <= 16);
  NameRecord name;
  name.fill(' ');
  // Bytes 0 to 7 and the last eight of the name, which overlap.
  constexpr std::size_t kSecond = kConferenceNameLength - 8;
  std::uint64_t first;
  std::uint64_t second;
  std::memcpy(&first, record.data(), 8);
  std::memcpy(&second, record.data() + kSecond, 8);
  first = blanked(first);
  second = blanked(second);
  std::memcpy(name.data(), &first, 8);
  std::memcpy(name.data() + kSecond, &second, 8);
  return name;
}

void appendForumLine(std::string& out, std::string_view networkId, std::string_view name,
                     char typeLetter, std::string_view numberText) {
  if (networkId.size() == 3 && name.size() >= kNameFieldWidth &&
      numberText.size() <= kNumberWidth) {
    // The usual line, 31 columns, made in place with copies of fixed sizes.
    char line[kLeadingWidth + kNumberWidth];
    std::memset(line, ' ', sizeof line);
    std::memcpy(line, networkId.data(), 3);
    line[3] = '-';
    std::memcpy(line + 4, name.data(), kNameFieldWidth);
    line[kLineTypeOffset] = typeLetter == 'P' ? ' ' : typeLetter;
    char* number = line + sizeof line - numberText.size();
    for (std::size_t i = 0; i < numberText.size(); ++i) number[i] = numberText[i];
    out.append(line, sizeof line);
    return;
  }
  std::string_view shownName = name.substr(0, kNameFieldWidth);
  std::size_t numberPad = numberText.size() < kNumberWidth ? kNumberWidth - numberText.size() : 0;
  // Room made once, blanks and all, then the fields copied in: a line is
  // made for every forum.
  std::size_t at = out.size();
  out.append(networkId.size() + 1 + kNameFieldWidth + 3 + numberPad + numberText.size(), ' ');
  char* to = out.data() + at;
  std::memcpy(to, networkId.data(), networkId.size());
  to += networkId.size();
  *to++ = '-';
  std::memcpy(to, shownName.data(), shownName.size());
  to += kNameFieldWidth + 1;
  *to++ = typeLetter == 'P' ? ' ' : typeLetter;
  to += 1 + numberPad;
  std::memcpy(to, numberText.data(), numberText.size());
}

std::string formatForumLine(std::string_view networkId, std::string_view name, char typeLetter,
                            std::string_view numberText) {
  std::string line;
  line.reserve(networkId.size() + 1 + kNameFieldWidth + 3 + kNumberWidth + numberText.size());
  appendForumLine(line, networkId, name, typeLetter, numberText);
  return line;
}

std::string toNumberFirst(std::string_view line) {
  std::string_view lastFour =
      line.size() < kNumberWidth ? line : line.substr(line.size() - kNumberWidth);
  std::string result(lastFour);
  result += line.substr(0, kLeadingWidth);
  return result;
}

std::string fromNumberFirst(std::string_view line) {
  std::string result(line.size() > kNumberWidth ? line.substr(kNumberWidth) : std::string_view());
  result += line.substr(0, kNumberWidth);
  return result;
}

ForumRecord parseForumLine(std::string_view line) {
  namespace f = forum_record;
  ForumRecord record;
  record.fill('\0');
  if (line.size() >= kLineNumberOffset + f::kNumberLength) {
    // Every column is there: copies of fixed sizes.
    std::memcpy(record.data() + f::kIdOffset, line.data(), f::kIdLength);
    std::memcpy(record.data() + f::kNameOffset, line.data() + kLineNameOffset, kLineNameLength);
    record[f::kNameOffset + kLineNameLength] = ' ';
    record[f::kTypeOffset] = line[kLineTypeOffset];
    std::memcpy(record.data() + f::kNumberOffset, line.data() + kLineNumberOffset,
                f::kNumberLength);
    return record;
  }
  copyColumns(record, f::kIdOffset, line, 0, f::kIdLength);
  copyColumns(record, f::kNameOffset, line, kLineNameOffset, kLineNameLength);
  record[f::kNameOffset + kLineNameLength] = ' ';
  copyColumns(record, f::kTypeOffset, line, kLineTypeOffset, 1);
  copyColumns(record, f::kNumberOffset, line, kLineNumberOffset, f::kNumberLength);
  return record;
}

}  // namespace orvanel
