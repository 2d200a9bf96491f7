#pragma once

#include <array>
#include <bit>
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
  using Bytes = unsigned char __attribute__((vector_size(16)));
  static_assert(kConferenceNameLength <= sizeof(Bytes) && sizeof(Bytes) <= kConferenceRecordLength);
  Bytes bytes;
  std::memcpy(&bytes, record, sizeof bytes);
  const Bytes none{};
  // The two bytes after the name made NULs, and so blanks below: the record
  // is then written as sixteen bytes and four blanks.
  static_assert(kConferenceNameLength == 14 && kNameRecordLength == 20);
  constexpr unsigned char kAll = 0xff;
  const Bytes name{kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll,
                   kAll, kAll, kAll, kAll, kAll, kAll, 0,    0};
  bytes &= name;
  // least is 0 exactly where a byte is 0 or 13 (the byte and the byte ^ 13,
  // one of them 0), or 10 or 26 (the byte | 16 is 26): fewer steps than a
  // comparison with each.
  Bytes least = bytes ^ (none + '\r');
  least = least < bytes ? least : bytes;
  const Bytes tenOrTwentySix = (bytes | (none + 0x10)) ^ (none + '\x1a');
  least = least < tenOrTwentySix ? least : tenOrTwentySix;
  // All four are below a blank: the greater of the byte and a blank is the
  // blank.
  const Bytes blank = reinterpret_cast<Bytes>(least == none) & (none + ' ');
  bytes = bytes > blank ? bytes : blank;
  std::memcpy(out, &bytes, sizeof bytes);
  std::memcpy(out + sizeof bytes, "    ", kNameRecordLength - sizeof bytes);
}

// writeNameRecord for count conference records, one after another at
// records, written one after another at out. Two at a time: a step of the
// loop for two records.
inline void writeNameRecords(char* out, const char* records, std::int64_t count) {
  for (; count >= 2; count -= 2) {
    writeNameRecord(out, records);
    writeNameRecord(out + kNameRecordLength, records + kConferenceRecordLength);
    out += 2 * kNameRecordLength;
    records += 2 * kConferenceRecordLength;
  }
  if (count > 0) writeNameRecord(out, records);
}

// True when the name of a name record (kNameRecordLength bytes at name) is
// all blanks: such a conference has no forum. Read as two words that
// overlap.
inline bool isBlankName(const char* name) {
  static_assert(kConferenceNameLength > 8 && kConferenceNameLength <= 16);
  constexpr std::uint64_t kBlanks = 0x0101010101010101ULL * ' ';
  std::uint64_t first;
  std::uint64_t last;
  std::memcpy(&first, name, sizeof first);
  std::memcpy(&last, name + kConferenceNameLength - sizeof last, sizeof last);
  return first == kBlanks && last == kBlanks;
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
// goes up by one needs no division. Constant: the columns of the fixed
// lines' tens are stepped when the program is compiled.
constexpr bool stepNumberColumn(char& column) {
  if (column == '9') {
    column = '0';
    return true;  // carried
  }
  column = column == ' ' ? '1' : static_cast<char>(column + 1);
  return false;
}
constexpr void stepNumberColumns(NumberColumns& columns) {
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
// (forum_line::kFixedLength bytes), with copies of fixed sizes.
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

// The fixed-column lines of a range entry, each ended by CR LF as a text
// file's line is, made of a few words each.
namespace fixed_lines {
constexpr std::size_t kLineBytes = forum_line::kFixedLength + 2;
// The tail: the eight bytes after the name, a blank, the type column, a
// blank, the four number columns and the CR; then comes the LF.
constexpr std::size_t kTailOffset = forum_line::kNameOffset + forum_line::kNameWidth;
constexpr std::size_t kTailNumberOffset = forum_line::kNumberOffset - kTailOffset;
static_assert(kTailOffset + 8 == kLineBytes - 1 && kTailNumberOffset == 3);
// Added to a tail, one more in its last number column, while that column is
// below 9 (no carry). Words made from bytes and back: they are the same
// bytes whatever the order of a word's bytes.
constexpr std::uint64_t kUnitStep =
    std::bit_cast<std::uint64_t>(std::array<char, 8>{0, 0, 0, 0, 0, 0, 1, 0});
// For each ten numbers from 0 to 9999, n / 10: the tail's number columns for
// the first of them, 10 x (n / 10), its other bytes NUL.
constexpr std::size_t kTens = 1000;
extern const std::array<std::uint64_t, kTens> kTensColumns;
}  // namespace fixed_lines

struct FixedLineParts {
  std::array<char, forum_line::kNameOffset> head{};  // the id and its dash
  std::uint64_t tail = 0;                            // number columns NUL
};
FixedLineParts fixedLineParts(const char* networkId, char typeLetter);

// Writes at out the fixed-column line of each conference from first to last
// (numbers from 0 to 9999) whose name is not blank, each ended by CR LF, and
// returns where the next goes: fixed_lines::kLineBytes bytes for each line,
// and nothing written past them. The conferences' name records stand at
// names on, one after another. The lines of formatForumLine for the parts'
// id and type, each made of a few words; inline: it writes a line for nearly
// every conference.
inline char* writeFixedForumLines(char* out, const char* names, std::int32_t first,
                                  std::int32_t last, const FixedLineParts& parts) {
  namespace l = fixed_lines;
  // Held in locals, which stay in registers: a line written may be anywhere,
  // for all the compiler knows.
  const auto head = std::bit_cast<std::uint32_t>(parts.head);
  const std::uint64_t base = parts.tail;
  std::int32_t n = first;
  std::int32_t tens = first / 10;
  std::uint64_t tail = (base | l::kTensColumns[static_cast<std::size_t>(tens)]) +
                       static_cast<std::uint64_t>(first - 10 * tens) * l::kUnitStep;
  const char* name = names;
  for (;;) {
    // Within ten numbers only the last number column steps, from 0 to 9 at
    // most: the step never carries. The next ten set the columns afresh.
    const std::int32_t stop = 10 * tens + 9 < last ? 10 * tens + 9 : last;
    const char* const stopName = name + static_cast<std::size_t>(stop - n + 1) * kNameRecordLength;
    for (; name != stopName; name += kNameRecordLength, tail += l::kUnitStep) {
      if (isBlankName(name)) continue;
      std::memcpy(out, &head, sizeof head);
      // The name record's 20 bytes as 16 and the last 8, which overlap.
      std::memcpy(out + forum_line::kNameOffset, name, 16);
      std::memcpy(out + forum_line::kNameOffset + kNameRecordLength - 8,
                  name + kNameRecordLength - 8, 8);
      std::memcpy(out + l::kTailOffset, &tail, sizeof tail);
      out[l::kLineBytes - 1] = '\n';
      out += l::kLineBytes;
    }
    if (stop == last) return out;
    n = stop + 1;
    ++tens;
    tail = base | l::kTensColumns[static_cast<std::size_t>(tens)];
  }
}

// The number-first line of a forum line, which the number order sorts: its
// last four bytes (all of it when shorter), then its first 27 bytes (as
// many as it has). Back again, the first four bytes (all of a line of four
// or fewer) go to the end. For a forum line of the fixed columns both keep
// every byte; other lengths lose or gain some on the way.
std::string toNumberFirst(std::string_view line);
std::string fromNumberFirst(std::string_view line);

// The most bytes toNumberFirst adds to a line: the room it needs beyond
// the line's own length.
constexpr std::size_t kNumberFirstGrowth = forum_line::kNumberWidth;

// The two below for lines of any length.
std::size_t anyToNumberFirst(char* out, std::string_view line);
std::size_t anyFromNumberFirst(char* out, std::string_view line);

// The number-first line written to out, which has room for line.size() +
// kNumberFirstGrowth bytes; returns its length. Inline, with copies of
// fixed sizes for the line of the fixed columns: the number order turns
// every forum line, where the work file's writer keeps it.
inline std::size_t toNumberFirst(char* out, std::string_view line) {
  namespace l = forum_line;
  if (line.size() != l::kFixedLength) [[unlikely]] {
    return anyToNumberFirst(out, line);
  }
  // The 27 bytes before the number as 16 and the last 16, which overlap;
  // the line's every byte lands in the line written.
  static_assert(l::kFixedLength == 31 && l::kNumberOffset == 27 && l::kNumberWidth == 4);
  const char* in = line.data();
  std::memcpy(out, in + l::kNumberOffset, l::kNumberWidth);
  std::memcpy(out + l::kNumberWidth, in, 16);
  std::memcpy(out + l::kNumberWidth + l::kNumberOffset - 16, in + l::kNumberOffset - 16, 16);
  return l::kFixedLength;
}

// The line back from the number-first one, written to out, which has room
// for line.size() bytes; returns its length, the line's. Inline as the
// other is.
inline std::size_t fromNumberFirst(char* out, std::string_view line) {
  namespace l = forum_line;
  if (line.size() != l::kFixedLength) [[unlikely]] {
    return anyFromNumberFirst(out, line);
  }
  // The 27 bytes after the number as 16 and the last 16, which overlap.
  static_assert(l::kFixedLength == 31 && l::kNumberOffset == 27 && l::kNumberWidth == 4);
  const char* in = line.data();
  std::memcpy(out, in + l::kNumberWidth, 16);
  std::memcpy(out + l::kNumberOffset - 16, in + l::kFixedLength - 16, 16);
  std::memcpy(out + l::kNumberOffset, in, l::kNumberWidth);
  return l::kFixedLength;
}

// The forum record of a forum line, read from the fixed columns; columns past
// the end of the line read as blanks.
ForumRecord parseForumLine(std::string_view line);

// The same record written to out (kForumRecordLength bytes). Inline, in
// three stores for a line that has every column: the sort writes one for
// every forum where the table's writer keeps it.
inline void writeForumRecord(char* out, std::string_view line) {
  namespace f = forum_record;
  if (line.size() < forum_line::kNumberOffset + f::kNumberLength) [[unlikely]] {
    const ForumRecord record = parseForumLine(line);
    std::memcpy(out, record.data(), record.size());
    return;
  }
  // The record's fields stand where the line's columns do, less 6 from the
  // type on: the first 16 bytes are the line's with the dash a NUL (the id
  // and the name's first 12), then a blank, then the line's 8 bytes from
  // column 23 with all but the type and the number made NULs. Whatever the
  // line's bytes, each lands where the record takes it from.
  static_assert(f::kIdOffset == 0 && f::kIdLength == 3 && f::kNameOffset == 4 &&
                f::kNameLength == 13 && f::kTypeOffset == 19 && f::kNumberOffset == 21 &&
                f::kNumberLength == 4 && kForumRecordLength == 25);
  static_assert(forum_line::kNameOffset == f::kNameOffset &&
                forum_line::kTypeOffset - f::kTypeOffset == 6 &&
                forum_line::kNumberOffset - f::kNumberOffset == 6);
  using Head = unsigned char __attribute__((vector_size(16)));
  using Tail = unsigned char __attribute__((vector_size(8)));
  constexpr unsigned char kAll = 0xff;
  const Head headKept{kAll, kAll, kAll, 0,    kAll, kAll, kAll, kAll,
                      kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll};
  const Tail tailKept{0, 0, kAll, 0, kAll, kAll, kAll, kAll};
  Head head;
  Tail tail;
  std::memcpy(&head, line.data(), sizeof head);
  std::memcpy(&tail, line.data() + forum_line::kNumberOffset + f::kNumberLength - sizeof tail,
              sizeof tail);
  head &= headKept;
  tail &= tailKept;
  std::memcpy(out, &head, sizeof head);
  out[sizeof head] = ' ';
  std::memcpy(out + kForumRecordLength - sizeof tail, &tail, sizeof tail);
}

}  // namespace orvanel
