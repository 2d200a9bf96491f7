#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace orvanel {

constexpr std::size_t kConferenceRecordLength = 213;
constexpr std::size_t kNameRecordLength = 20;
constexpr std::size_t kForumRecordLength = 25;
constexpr std::size_t kConferenceNameLength = 14;

// One record of the board's conference file; only the first 14 bytes (the
// name) mean anything to this program.
using ConferenceRecord = std::array<char, kConferenceRecordLength>;

// One record of TEMP: the 14 name bytes, then six blanks.
using NameRecord = std::array<char, kNameRecordLength>;

// One record of THOLD.
//   0  3  network id        3  1  0x00
//   4 13  name (12) + blank 17 2  0x00 0x00
//  19  1  type column       20 1  0x00
//  21  4  conference number, as text
using ForumRecord = std::array<char, kForumRecordLength>;

namespace forum_record {
constexpr std::size_t kIdOffset = 0;
constexpr std::size_t kIdLength = 3;
constexpr std::size_t kNameOffset = 4;
constexpr std::size_t kNameLength = 13;
constexpr std::size_t kTypeOffset = 19;
constexpr std::size_t kNumberOffset = 21;
constexpr std::size_t kNumberLength = 4;
}  // namespace forum_record

// The name record of a conference record: bytes 0 to 13, each NUL and each
// line-end or end-of-file byte (10, 13, 26) turned into a blank where it
// stands, then six blanks.
NameRecord makeNameRecord(const ConferenceRecord& record);
// The same from a conference record where it stands (kConferenceRecordLength
// bytes at record).
NameRecord makeNameRecord(const char* record);
// The same written to out (kNameRecordLength bytes). Inline: extraction
// writes one for every conference, where TEMP's writer keeps it.
inline void writeNameRecord(char* out, const char* record) {
  // Sixteen bytes at once, the name and the two after it: each NUL, LF, CR
  // and Ctrl-Z becomes a blank. A NUL would show as nothing; the other three
  // would end or cut a line of the text work files the name is copied into.
  using Bytes = signed char __attribute__((vector_size(16)));
  static_assert(kConferenceNameLength <= sizeof(Bytes) && sizeof(Bytes) <= kConferenceRecordLength);
  Bytes bytes;
  std::memcpy(&bytes, record, sizeof bytes);
  const Bytes none{};
  // The two bytes after the name become blanks too: the record is then
  // written as sixteen bytes and four blanks.
  static_assert(kConferenceNameLength == 14 && kNameRecordLength == 20);
  const Bytes after{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1};
  const Bytes found = (bytes == none) | (bytes == none + '\n') | (bytes == none + '\r') |
                      (bytes == none + '\x1a') | after;
  bytes = (bytes & ~found) | ((none + ' ') & found);
  std::memcpy(out, &bytes, sizeof bytes);
  std::memcpy(out + sizeof bytes, "    ", kNameRecordLength - sizeof bytes);
}

// id, "-", name padded to 20, blank, type column (blank for 'P'), blank,
// number text right-aligned in four columns.
std::string formatForumLine(std::string_view networkId, std::string_view name, char typeLetter,
                            std::string_view numberText);
// The same line appended to out, for a writer that reuses one text.
void appendForumLine(std::string& out, std::string_view networkId, std::string_view name,
                     char typeLetter, std::string_view numberText);

// The length of formatForumLine's line for a three-character id, a name of
// at least 20 bytes and a number of at most four digits.
constexpr std::size_t kUsualForumLineLength = 31;

// A number from 0 to 9999 as formatForumLine sets its text: right-aligned
// in four columns, blanks before it.
using NumberColumns = std::array<char, 4>;
constexpr NumberColumns kNumberColumnsOfZero = {' ', ' ', ' ', '0'};

// The columns of the number one more, for numbers below 9999: a count that
// goes up by one needs no division. Inline, and each column by its own
// index, so that the columns can stay in registers: it steps for every
// conference.
inline bool stepNumberColumn(char& column) {
  if (column == '9') {
    column = '0';
    return true;  // carried
  }
  column = column == ' ' ? '1' : static_cast<char>(column + 1);
  return false;
}
inline void stepNumberColumns(NumberColumns& columns) {
  if (stepNumberColumn(columns[3]) && stepNumberColumn(columns[2]) &&
      stepNumberColumn(columns[1])) {
    stepNumberColumn(columns[0]);
  }
}

// The columns of a forum line that come from its range entry, for a
// three-character id: the id and its dash, and the type column.
struct UsualLineHead {
  std::array<char, 4> id{};
  char type = ' ';
};
inline UsualLineHead usualLineHead(const char* networkId, char typeLetter) {
  UsualLineHead head;
  std::memcpy(head.id.data(), networkId, 3);
  head.id[3] = '-';
  head.type = typeLetter == 'P' ? ' ' : typeLetter;
  return head;
}

// formatForumLine for a three-character id and type as the head holds them,
// a name record's bytes and the columns of a number, written to out
// (kUsualForumLineLength bytes). Inline, with copies of fixed sizes: a line
// is made for every forum.
inline void makeUsualForumLine(char* out, const UsualLineHead& head, const char* name,
                               const NumberColumns& number) {
  static_assert(kNameRecordLength == 20);
  std::memcpy(out, head.id.data(), head.id.size());
  // The name's 20 bytes as two copies of 16 that overlap.
  char first[16];
  char last[16];
  std::memcpy(first, name, 16);
  std::memcpy(last, name + 4, 16);
  std::memcpy(out + 4, first, 16);
  std::memcpy(out + 8, last, 16);
  out[24] = ' ';
  out[25] = head.type;
  out[26] = ' ';
  std::memcpy(out + 27, number.data(), number.size());
}

// The last four characters moved to the front, and back again.
std::string toNumberFirst(std::string_view line);
std::string fromNumberFirst(std::string_view line);

// The forum record of a forum line, read from the fixed columns; columns past
// the end of the line read as blanks.
ForumRecord parseForumLine(std::string_view line);

}  // namespace orvanel
