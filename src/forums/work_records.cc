/*
 * Builds a forum's text line from an id, a name, a type letter and a number text, turns such a
 * line round so that its number stands first and back again, and cuts a line into a 25-byte forum
 * record. The usual line has 31 bytes, which the header's inline functions copy in fixed sizes;
 * they fall back on the code here for lines that do not fit. The table of tens and the line parts
 * made here are the words that writeFixedForumLines joins into whole lines.
 */
#include "forums/work_records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/text.h"

namespace orvanel {

namespace {

namespace column = forum_line;
// Of the line's name columns, those the record keeps.
constexpr std::size_t kNameBytesKept = 12;

// Copies length bytes of line from offset into the record; bytes beyond the
// end of the line are blanks.
void copyColumns(ForumRecord& record, std::size_t to, std::string_view line, std::size_t from,
                 std::size_t length) {
  // The end of the line is tested for each byte, so a field the line stops inside keeps what is
  // there and is blank after it.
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
  // Fills all 20 bytes, so name needs no initial value.
  writeNameRecord(name.data(), record);
  return name;
}

namespace {

// appendForumLine for ids of any length and names and numbers of any length.
[[gnu::noinline]] void appendAnyForumLine(std::string& out, std::string_view networkId,
                                          std::string_view name, char typeLetter,
                                          std::string_view numberText) {
  std::string_view shownName = name.substr(0, column::kNameWidth);
  // A number text wider than four columns gets no padding and is not cut: "12345" makes the line
  // one byte longer.
  std::size_t numberPad =
      numberText.size() < column::kNumberWidth ? column::kNumberWidth - numberText.size() : 0;
  // Room made once, blanks and all, then the fields copied in.
  std::size_t at = out.size();
  out.append(networkId.size() + 1 + column::kNameWidth + 3 + numberPad + numberText.size(), ' ');
  // Taken after the append, which may move the text; for the same reason the views passed in must
  // not point into out.
  char* to = out.data() + at;
  std::memcpy(to, networkId.data(), networkId.size());
  to += networkId.size();
  *to++ = '-';
  std::memcpy(to, shownName.data(), shownName.size());
  // Steps over the full name width and a blank however short the name was, so the type column
  // keeps its place.
  to += column::kNameWidth + 1;
  *to++ = typeLetter == 'P' ? ' ' : typeLetter;
  to += 1 + numberPad;
  std::memcpy(to, numberText.data(), numberText.size());
}

}  // namespace

void appendForumLine(std::string& out, std::string_view networkId, std::string_view name,
                     char typeLetter, std::string_view numberText) {
  // The fixed path reads exactly 3 id bytes and 20 name bytes, so a shorter name must not reach
  // it.
  if (networkId.size() != column::kIdLength || name.size() < column::kNameWidth ||
      numberText.size() > column::kNumberWidth) {
    appendAnyForumLine(out, networkId, name, typeLetter, numberText);
    return;
  }
  NumberColumns number;
  number.fill(' ');
  // For "42" digits starts at column 2, giving two blanks and then 42; an empty text leaves four
  // blanks.
  char* digits = number.data() + number.size() - numberText.size();
  for (std::size_t i = 0; i < numberText.size(); ++i) digits[i] = numberText[i];
  char fixed[column::kFixedLength];
  makeFixedForumLine(fixed, forumLineHead(networkId.data(), typeLetter), name.data(), number);
  out.append(fixed, sizeof fixed);
}

std::string formatForumLine(std::string_view networkId, std::string_view name, char typeLetter,
                            std::string_view numberText) {
  std::string line;
  // The number's part is at most its width plus its length, so the append below never has to grow
  // the text.
  line.reserve(networkId.size() + 1 + column::kNameWidth + 3 + column::kNumberWidth +
               numberText.size());
  appendForumLine(line, networkId, name, typeLetter, numberText);
  return line;
}

namespace {

constexpr std::array<std::uint64_t, fixed_lines::kTens> tensColumns() {
  std::array<std::uint64_t, fixed_lines::kTens> table{};
  NumberColumns number = kNumberColumnsOfZero;
  for (std::size_t tens = 0; tens < table.size(); ++tens) {
    std::array<char, 8> tail{};
    for (std::size_t i = 0; i < number.size(); ++i) {
      tail[fixed_lines::kTailNumberOffset + i] = number[i];
    }
    table[tens] = std::bit_cast<std::uint64_t>(tail);
    // Ten steps lead to the next entry's first number, 120 to 130. After the last entry, 9990,
    // they wrap to 0000, which is not stored.
    for (int i = 0; i < 10; ++i) stepNumberColumns(number);
  }
  return table;
}

}  // namespace

const std::array<std::uint64_t, fixed_lines::kTens> fixed_lines::kTensColumns = tensColumns();

FixedLineParts fixedLineParts(const char* networkId, char typeLetter) {
  const ForumLineHead head = forumLineHead(networkId, typeLetter);
  // The number columns, bytes 3 to 6, stay NUL so that OR with an entry of kTensColumns sets them
  // and leaves the other bytes alone.
  std::array<char, 8> tail{};
  tail[0] = ' ';
  tail[forum_line::kTypeOffset - fixed_lines::kTailOffset] = head.type;
  tail[2] = ' ';
  tail[7] = '\r';
  FixedLineParts parts;
  parts.head = head.id;
  parts.tail = std::bit_cast<std::uint64_t>(tail);
  return parts;
}

std::size_t anyToNumberFirst(char* out, std::string_view line) {
  // The two parts overlap in a line under 31 bytes and leave a gap in a longer one: 10 bytes
  // become 14, while 40 become 31 and lose 9.
  const std::size_t moved = std::min(line.size(), column::kNumberWidth);
  const std::size_t kept = std::min(line.size(), column::kNumberOffset);
  copyShort(out, line.data() + line.size() - moved, moved);
  copyShort(out + moved, line.data(), kept);
  return moved + kept;
}

std::size_t anyFromNumberFirst(char* out, std::string_view line) {
  // Also keeps the subtraction below from wrapping round.
  if (line.size() <= column::kNumberWidth) {
    copyShort(out, line.data(), line.size());
    return line.size();
  }
  const std::size_t rest = line.size() - column::kNumberWidth;
  copyShort(out, line.data() + column::kNumberWidth, rest);
  copyShort(out + rest, line.data(), column::kNumberWidth);
  return line.size();
}

std::string toNumberFirst(std::string_view line) {
  // The room is the most that can be written; the resize then cuts it to the length returned.
  std::string result(line.size() + kNumberFirstGrowth, '\0');
  result.resize(toNumberFirst(result.data(), line));
  return result;
}

std::string fromNumberFirst(std::string_view line) {
  std::string result(line.size(), '\0');
  result.resize(fromNumberFirst(result.data(), line));
  return result;
}

ForumRecord parseForumLine(std::string_view line) {
  namespace f = forum_record;
  ForumRecord record;
  // Bytes 3, 17, 18 and 20 belong to no field and keep this NUL on both paths below.
  record.fill('\0');
  if (line.size() >= column::kNumberOffset + f::kNumberLength) {
    // Every column is there: copies of fixed sizes.
    std::memcpy(record.data() + f::kIdOffset, line.data(), f::kIdLength);
    std::memcpy(record.data() + f::kNameOffset, line.data() + column::kNameOffset, kNameBytesKept);
    record[f::kNameOffset + kNameBytesKept] = ' ';
    record[f::kTypeOffset] = line[column::kTypeOffset];
    std::memcpy(record.data() + f::kNumberOffset, line.data() + column::kNumberOffset,
                f::kNumberLength);
    return record;
  }
  // A line of 28 bytes, say, gives one number byte and three blanks.
  copyColumns(record, f::kIdOffset, line, 0, f::kIdLength);
  copyColumns(record, f::kNameOffset, line, column::kNameOffset, kNameBytesKept);
  record[f::kNameOffset + kNameBytesKept] = ' ';
  copyColumns(record, f::kTypeOffset, line, column::kTypeOffset, 1);
  copyColumns(record, f::kNumberOffset, line, column::kNumberOffset, f::kNumberLength);
  return record;
}

}  // namespace orvanel
