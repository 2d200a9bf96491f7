#include "forums/work_records.h"

#include <cstring>

#include "base/text.h"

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

}  // namespace

NameRecord makeNameRecord(const ConferenceRecord& record) {
  return makeNameRecord(record.data());
}

NameRecord makeNameRecord(const char* record) {
  NameRecord name;
  writeNameRecord(name.data(), record);
  return name;
}

namespace {

// appendForumLine for ids of any length and names and numbers of any length.
[[gnu::noinline]] void appendAnyForumLine(std::string& out, std::string_view networkId,
                                          std::string_view name, char typeLetter,
                                          std::string_view numberText) {
  std::string_view shownName = name.substr(0, kNameFieldWidth);
  std::size_t numberPad = numberText.size() < kNumberWidth ? kNumberWidth - numberText.size() : 0;
  // Room made once, blanks and all, then the fields copied in.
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

}  // namespace

void appendForumLine(std::string& out, std::string_view networkId, std::string_view name,
                     char typeLetter, std::string_view numberText) {
  if (networkId.size() != 3 || name.size() < kNameFieldWidth || numberText.size() > kNumberWidth) {
    appendAnyForumLine(out, networkId, name, typeLetter, numberText);
    return;
  }
  // The usual line, 31 columns, made in place with copies of fixed sizes: a
  // line is made for every forum.
  char line[kLeadingWidth + kNumberWidth];
  std::memset(line, ' ', sizeof line);
  std::memcpy(line, networkId.data(), 3);
  line[3] = '-';
  std::memcpy(line + 4, name.data(), kNameFieldWidth);
  line[kLineTypeOffset] = typeLetter == 'P' ? ' ' : typeLetter;
  char* number = line + sizeof line - numberText.size();
  for (std::size_t i = 0; i < numberText.size(); ++i) number[i] = numberText[i];
  out.append(line, sizeof line);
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
