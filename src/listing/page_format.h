#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "base/short_copy.h"
#include "forums/work_records.h"
#include "state/settings.h"

namespace orvanel {

// Widths of the page's fields.
constexpr std::size_t kTitleWidth = 77;
constexpr std::size_t kBottomLineWidth = 72;
constexpr std::size_t kHeadingWidth = 19;
constexpr std::size_t kShownNameLength = 12;

// The description centred in 19 characters; when 19 minus its length is odd
// the extra blank goes on the right. A description of more than 19
// characters is returned as it is.
std::string networkHeading(std::string_view description);
// The same in heading, whose room is used again.
void assignNetworkHeading(std::string& heading, std::string_view description);

// One forum as the page shows it, 19 columns on screen: number, type and the
// first 12 characters of the name, the number first when numberColumn is
// "LEFT" and last otherwise. Carries no reset code.
std::string formatForumEntry(const Settings& settings, const ForumRecord& record);
// The same entry appended to out: the listing builds every row in one text.
void appendForumEntry(std::string& out, const Settings& settings, const ForumRecord& record);

// The entry with its three fields blank, and where they stand in it: made
// once for the listing, then filled in for every forum.
struct EntryLayout {
  std::string text;
  std::size_t numberAt = 0;
  std::size_t typeAt = 0;
  std::size_t nameAt = 0;
};
EntryLayout entryLayout(const Settings& settings);
// The same as appendForumEntry with the settings the layout was made from.
inline void appendEntry(std::string& out, const EntryLayout& layout, const ForumRecord& record) {
  const std::size_t at = out.size();
  out.append(layout.text);
  char* entry = out.data() + at;
  std::memcpy(entry + layout.numberAt, record.data() + forum_record::kNumberOffset,
              forum_record::kNumberLength);
  entry[layout.typeAt] = record[forum_record::kTypeOffset];
  std::memcpy(entry + layout.nameAt, record.data() + forum_record::kNameOffset, kShownNameLength);
}

// A row of the listing: up to four entries, each followed by a blank but the
// last of a full row. Made once for the listing from the entry layout; each
// entry is then laid where it is written, its blank entry copied and its
// fields filled in from its record where that stands, with copies of fixed
// sizes.
constexpr std::size_t kRowEntries = 4;
struct RowLayout {
  std::string text;            // kRowEntries blank entries, each followed by a blank
  std::size_t entryWidth = 0;  // an entry and its blank
  std::size_t numberAt = 0;    // the fields, in the row's first entry
  std::size_t typeAt = 0;
  std::size_t nameAt = 0;
};
RowLayout rowLayout(const Settings& settings);
// Lays entry out at `entry` from a forum record where it stands
// (kForumRecordLength bytes): its entryWidth bytes, the blank after it
// included.
inline void putEntry(char* entry, const RowLayout& layout, const char* record) {
  copyShort(entry, layout.text.data(), layout.entryWidth);
  std::memcpy(entry + layout.numberAt, record + forum_record::kNumberOffset,
              forum_record::kNumberLength);
  entry[layout.typeAt] = record[forum_record::kTypeOffset];
  std::memcpy(entry + layout.nameAt, record + forum_record::kNameOffset, kShownNameLength);
}
// The length of a row of this many entries: a full row has no blank at its
// end, a partial one keeps every entry's.
inline std::size_t rowLength(const RowLayout& layout, std::size_t entries) {
  return entries * layout.entryWidth - (entries == kRowEntries ? 1 : 0);
}

// Lays out count entries from the forum records that follow one another from
// record on: the first ones go on the row at `at`, which holds entries of
// them already (0: none, the row is begun), the rest to the rows after it,
// each full row ended by CR LF where the one before ends. Returns where the
// row they leave partial begins, entries set to the entries it holds (0: no
// row is begun there); the full rows' bytes lie before it. The room from at
// on must hold every row the entries reach, layout.text.size() + 2 bytes
// each.
char* layOutEntries(char* at, std::size_t& entries, const RowLayout& layout, const char* record,
                    std::size_t count);

// The title centred at column 39 and made exactly 77 characters; a title of
// 78 or more characters gets no blanks and shows its first 77.
std::string titleField(std::string_view listTitle);

// The bottom line centred at column 36 and made exactly 72 characters.
std::string bottomLineField(std::string_view bottomLine);

// The lines of a page, without their line ends.
std::string clearLine();
std::string boxTop(const Settings& settings);
std::string titleLine(const Settings& settings);
std::string boxBottom(const Settings& settings);
std::string blankLine();
std::string networkHeaderRow(const Settings& settings, std::string_view heading);
// The same row appended to out, whose room the listing uses for every network.
void appendNetworkHeaderRow(std::string& out, const Settings& settings, std::string_view heading);
// The footer; on the last page of the file it has no blocks in the more
// colour (XMRE) and no "@MORE@".
std::string footerLine(const Settings& settings, bool lastPage);

}  // namespace orvanel
