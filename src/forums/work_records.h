#pragma once

#include <array>
#include <cstddef>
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

// id, "-", name padded to 20, blank, type column (blank for 'P'), blank,
// number text right-aligned in four columns.
std::string formatForumLine(std::string_view networkId, std::string_view name, char typeLetter,
                            std::string_view numberText);
// The same line appended to out, for a writer that reuses one text.
void appendForumLine(std::string& out, std::string_view networkId, std::string_view name,
                     char typeLetter, std::string_view numberText);

// The last four characters moved to the front, and back again.
std::string toNumberFirst(std::string_view line);
std::string fromNumberFirst(std::string_view line);

// The forum record of a forum line, read from the fixed columns; columns past
// the end of the line read as blanks.
ForumRecord parseForumLine(std::string_view line);

}  // namespace orvanel
