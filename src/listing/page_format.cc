/*
 * Builds the text of a listing page: box, title, network header rows, forum entries and footer,
 * with the settings' colour codes set before the fields. Entries can be made in two ways.
 * appendForumEntry joins one field by field; entryLayout runs it once over a blank record and
 * notes the field offsets, rowLayout repeats that entry, and layOutEntries copies it and drops
 * each record's bytes in. Nothing is kept between calls, so the caller carries a partial row, as a
 * pointer and an entry count.
 */
#include "listing/page_format.h"

#include <cstring>

#include "base/text.h"

namespace orvanel {

namespace {

constexpr char kTopLeft = static_cast<char>(201);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kVertical = static_cast<char>(186);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kBottomRight = static_cast<char>(188);

constexpr int kTitleColumn = 39;
constexpr int kBottomLineColumn = 36;
constexpr std::string_view kSideBlanks = "    ";

std::string_view field(const ForumRecord& record, std::size_t offset, std::size_t length) {
  return std::string_view(record.data() + offset, length);
}

}  // namespace

std::string networkHeading(std::string_view description) {
  std::string heading;
  assignNetworkHeading(heading, description);
  return heading;
}

// description must not view heading's own text, which is blanked before the copy. The early return
// also keeps the unsigned subtraction from wrapping. "Test Network" has 12 characters, so 7 blanks
// remain and left is 3.
void assignNetworkHeading(std::string& heading, std::string_view description) {
  if (description.size() >= kHeadingWidth) {
    heading.assign(description);
    return;
  }
  const std::size_t left = (kHeadingWidth - description.size()) / 2;
  heading.assign(kHeadingWidth, ' ');
  heading.replace(left, description.size(), description);
}

// Only the exact text LEFT puts the number first; an unset column or "left" takes the other
// branch. entryLayout repeats this test and counts the same order of fields, so the two must
// change together.
void appendForumEntry(std::string& out, const Settings& settings, const ForumRecord& record) {
  std::string_view number = field(record, forum_record::kNumberOffset, forum_record::kNumberLength);
  std::string_view type = field(record, forum_record::kTypeOffset, 1);
  std::string_view name = field(record, forum_record::kNameOffset, kShownNameLength);
  if (settings.numberColumn.has_value() && *settings.numberColumn == "LEFT") {
    out.append(settings.numberColour).append(number).append(" ");
    out.append(settings.typeColour).append(type).append(" ");
    out.append(settings.nameColour).append(name);
  } else {
    out.append(settings.nameColour).append(name).append(" ");
    out.append(settings.typeColour).append(type).append(" ");
    out.append(settings.numberColour).append(number);
  }
}

EntryLayout entryLayout(const Settings& settings) {
  EntryLayout layout;
  ForumRecord blank;
  blank.fill(' ');
  appendForumEntry(layout.text, settings, blank);
  // With LEFT and three codes of four characters, the number stands at 4, the type at 4 + 4 + 1 +
  // 4 = 13 and the name at 13 + 1 + 1 + 4 = 19, in a text of 31.
  if (settings.numberColumn.has_value() && *settings.numberColumn == "LEFT") {
    layout.numberAt = settings.numberColour.size();
    layout.typeAt = layout.numberAt + forum_record::kNumberLength + 1 + settings.typeColour.size();
    layout.nameAt = layout.typeAt + 1 + 1 + settings.nameColour.size();
  } else {
    layout.nameAt = settings.nameColour.size();
    layout.typeAt = layout.nameAt + kShownNameLength + 1 + settings.typeColour.size();
    layout.numberAt = layout.typeAt + 1 + 1 + settings.numberColour.size();
  }
  return layout;
}

RowLayout rowLayout(const Settings& settings) {
  const EntryLayout entry = entryLayout(settings);
  RowLayout row;
  row.entryWidth = entry.text.size() + 1;
  row.text.reserve(kRowEntries * row.entryWidth);
  for (std::size_t i = 0; i < kRowEntries; ++i) row.text.append(entry.text).append(" ");
  row.numberAt = entry.numberAt;
  row.typeAt = entry.typeAt;
  row.nameAt = entry.nameAt;
  return row;
}

namespace {

// An entry's width, with its blank, when every colour code has its four
// characters, as the configuration's are checked to have.
constexpr std::size_t kCodedEntryWidth = 32;

// layOutEntries for entries width bytes wide, kWidth when that is not 0:
// then the blank entry is held in registers.
template <std::size_t kWidth>
char* layOutEntriesOf(char* at, std::size_t& entries, const RowLayout& layout, const char* record,
                      std::size_t count) {
  // The layout in locals: every store below is of bytes, which the compiler
  // must take to change any memory but a local's.
  const std::size_t width = kWidth != 0 ? kWidth : layout.entryWidth;
  char heldBlank[kWidth != 0 ? kWidth : 1];
  if constexpr (kWidth != 0) std::memcpy(heldBlank, layout.text.data(), kWidth);
  const char* const blank = layout.text.data();
  const std::size_t fullLength = kRowEntries * width - 1;
  const std::size_t numberAt = layout.numberAt;
  const std::size_t typeAt = layout.typeAt;
  const std::size_t nameAt = layout.nameAt;
  // The blank entry goes in first: it covers the whole width and would wipe the fields.
  const auto put = [&](char* entry, const char* from) {
    if constexpr (kWidth != 0) {
      std::memcpy(entry, heldBlank, kWidth);
    } else {
      copyShort(entry, blank, width);
    }
    std::memcpy(entry + numberAt, from + forum_record::kNumberOffset, forum_record::kNumberLength);
    entry[typeAt] = from[forum_record::kTypeOffset];
    std::memcpy(entry + nameAt, from + forum_record::kNameOffset, kShownNameLength);
  };
  // Must follow the fourth put: at width 32 that one wrote offsets 96 to 127, and CR replaces its
  // blank at 127. LF goes to 128 and the next row begins at 129.
  const auto endRow = [&]() {
    at[fullLength] = '\r';
    at[fullLength + 1] = '\n';
    at += fullLength + 2;
  };
  // entries must come in below kRowEntries, or the first loop steps past the row's end. At width
  // 32 with 2 held and 7 records, two finish the row, four make a full one and one is left: held
  // ends at 1 and at has moved 2 * 129 = 258 bytes.
  std::size_t held = entries;
  // The row begun, up to its last entry.
  for (; held != 0 && count > 0; --count, record += kForumRecordLength) {
    put(at + held * width, record);
    if (++held == kRowEntries) {
      endRow();
      held = 0;
    }
  }
  // Full rows, their entries at offsets known once width is.
  static_assert(kRowEntries == 4);
  // held is 0 whenever this body runs: the loop above stops at a row's end or with count at 0.
  for (; count >= kRowEntries; count -= kRowEntries, record += kRowEntries * kForumRecordLength) {
    put(at, record);
    put(at + width, record + kForumRecordLength);
    put(at + 2 * width, record + 2 * kForumRecordLength);
    put(at + 3 * width, record + 3 * kForumRecordLength);
    endRow();
  }
  for (; count > 0; --count, ++held, record += kForumRecordLength) put(at + held * width, record);
  entries = held;
  return at;
}

}  // namespace

char* layOutEntries(char* at, std::size_t& entries, const RowLayout& layout, const char* record,
                    std::size_t count) {
  // Only the total width matters here. Codes of 3, 4 and 5 characters also give 32 and still land
  // right, since the offsets come from layout.
  if (layout.entryWidth == kCodedEntryWidth) {
    return layOutEntriesOf<kCodedEntryWidth>(at, entries, layout, record, count);
  }
  return layOutEntriesOf<0>(at, entries, layout, record, count);
}

std::string formatForumEntry(const Settings& settings, const ForumRecord& record) {
  std::string entry;
  appendForumEntry(entry, settings, record);
  return entry;
}

std::string titleField(std::string_view listTitle) {
  // centreText gives no blanks to a title of 80 or more characters, so such a
  // title is cut like one of 78 or 79.
  return padRight(centreText(kTitleColumn, listTitle), kTitleWidth);
}

std::string bottomLineField(std::string_view bottomLine) {
  return padRight(centreText(kBottomLineColumn, bottomLine), kBottomLineWidth);
}

std::string clearLine() {
  return "@CLS@";
}

std::string boxTop(const Settings& settings) {
  return settings.frameColour + kTopLeft + std::string(kTitleWidth, kHorizontal) + kTopRight;
}

std::string titleLine(const Settings& settings) {
  // The frame colour is set again for the right edge, which would otherwise take the title's
  // colour.
  return settings.frameColour + kVertical + settings.titleColour + titleField(settings.listTitle) +
         settings.frameColour + kVertical;
}

std::string boxBottom(const Settings& settings) {
  return settings.frameColour + kBottomLeft + std::string(kTitleWidth, kHorizontal) + kBottomRight +
         settings.resetColour;
}

std::string blankLine() {
  return " ";
}

std::string networkHeaderRow(const Settings& settings, std::string_view heading) {
  std::string row;
  appendNetworkHeaderRow(row, settings, heading);
  return row;
}

void appendNetworkHeaderRow(std::string& out, const Settings& settings, std::string_view heading) {
  // One heading, then copies of it: the room is made once.
  const std::size_t at = out.size();
  out.append(settings.networkColour).append(heading).append(settings.resetColour);
  const std::size_t one = out.size() - at;
  // With codes of four characters and a heading of 19, one is 27, the row is 111 and the copies
  // begin at 28, 56 and 84, the blanks from resize left between them. row is taken afterwards
  // because resize may move the text.
  out.resize(at + 4 * one + 3, ' ');
  char* const row = out.data() + at;
  for (std::size_t i = 1; i < 4; ++i) copyShort(row + i * (one + 1), row, one);
}

// Sides and field make 4 + 72 + 4 = 80 columns. Before the last page, side carries its colour both
// times because the bottom line's comes between.
std::string footerLine(const Settings& settings, bool lastPage) {
  std::string side =
      lastPage ? std::string(kSideBlanks) : settings.moreColour + std::string(kSideBlanks);
  std::string line = side + settings.bottomLineColour + bottomLineField(settings.bottomLine) +
                     side + settings.resetColour;
  if (!lastPage) line += "@MORE@";
  return line;
}

}  // namespace orvanel
