#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/short_copy.h"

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

// The columns of formatForumLine's line for a three-character id, a name of
// at least 20 bytes and a number of at most four digits: the line of nearly
// every forum, whose columns are fixed.
namespace forum_line {
constexpr std::size_t kIdLength = 3;
constexpr std::size_t kDashOffset = 3;
constexpr std::size_t kNameOffset = 4;
constexpr std::size_t kNameWidth = 20;
constexpr std::size_t kTypeOffset = 25;    // after the name and a blank
constexpr std::size_t kNumberOffset = 27;  // after the type and a blank
constexpr std::size_t kNumberWidth = 4;
constexpr std::size_t kFixedLength = kNumberOffset + kNumberWidth;
static_assert(kDashOffset == kIdLength && kNameOffset == kDashOffset + 1 &&
              kTypeOffset == kNameOffset + kNameWidth + 1 && kNumberOffset == kTypeOffset + 2);
}  // namespace forum_line

// A number from 0 to 9999 as formatForumLine sets its text: right-aligned
// in four columns, blanks before it.
using NumberColumns = std::array<char, forum_line::kNumberWidth>;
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
  // The last column is never blank (it starts at 0): nine steps in ten
  // change it alone.
  if (columns[3] != '9') [[likely]] {
    ++columns[3];
    return;
  }
  columns[3] = '0';
  if (stepNumberColumn(columns[2]) && stepNumberColumn(columns[1])) stepNumberColumn(columns[0]);
}

// The columns of a fixed-column forum line that come from its range entry:
// the id and its dash, and the type column.
struct ForumLineHead {
  std::array<char, forum_line::kNameOffset> id{};
  char type = ' ';
};
inline ForumLineHead forumLineHead(const char* networkId, char typeLetter) {
  ForumLineHead head;
  std::memcpy(head.id.data(), networkId, forum_line::kIdLength);
  head.id[forum_line::kDashOffset] = '-';
  head.type = typeLetter == 'P' ? ' ' : typeLetter;
  return head;
}

// formatForumLine in its fixed columns, for the id and type the head holds,
// the first 20 bytes at name and the columns of a number, written to out
// (forum_line::kFixedLength bytes). Inline, with copies of fixed sizes: a
// line is made for every forum.
inline void makeFixedForumLine(char* out, const ForumLineHead& head, const char* name,
                               const NumberColumns& number) {
  namespace c = forum_line;
  std::memcpy(out, head.id.data(), head.id.size());
  copyShort(out + c::kNameOffset, name, c::kNameWidth);
  out[c::kTypeOffset - 1] = ' ';
  out[c::kTypeOffset] = head.type;
  out[c::kTypeOffset + 1] = ' ';
  std::memcpy(out + c::kNumberOffset, number.data(), number.size());
}

// The last four characters moved to the front, and back again.
std::string toNumberFirst(std::string_view line);
std::string fromNumberFirst(std::string_view line);

// The forum record of a forum line, read from the fixed columns; columns past
// the end of the line read as blanks.
ForumRecord parseForumLine(std::string_view line);

// The same record written to out (kForumRecordLength bytes). Inline, with
// copies of fixed sizes for a line that has every column: the sort writes
// one for every forum where the table's writer keeps it.
inline void writeForumRecord(char* out, std::string_view line) {
  namespace f = forum_record;
  if (line.size() < forum_line::kNumberOffset + f::kNumberLength) [[unlikely]] {
    const ForumRecord record = parseForumLine(line);
    std::memcpy(out, record.data(), record.size());
    return;
  }
  // The record's fields and the NULs between them; the name keeps its
  // first 12 bytes and a blank.
  static_assert(f::kIdOffset == 0 && f::kIdLength == 3 && f::kNameOffset == 4 &&
                f::kNameLength == 13 && f::kTypeOffset == 19 && f::kNumberOffset == 21 &&
                f::kNumberLength == 4 && kForumRecordLength == 25);
  const char* in = line.data();
  std::memcpy(out, in, f::kIdLength);
  out[3] = '\0';
  std::memcpy(out + f::kNameOffset, in + forum_line::kNameOffset, f::kNameLength - 1);
  out[16] = ' ';
  out[17] = '\0';
  out[18] = '\0';
  out[f::kTypeOffset] = in[forum_line::kTypeOffset];
  out[20] = '\0';
  std::memcpy(out + f::kNumberOffset, in + forum_line::kNumberOffset, f::kNumberLength);
}

}  // namespace orvanel
