/*
 * Takes one configuration line as KEY=VALUE and either fills an Entry with its checked parts or
 * gives a Refusal: a display kind, the column at fault and the cause in words. readEntryLine asks
 * findKey, which compares the line's first eight bytes with tables worked out from kKeys at
 * compile time; the key found then picks a reader that cuts the value at its colons or checks it
 * whole. A line without a key goes to noKey, which tells near misses apart and may suggest a key
 * by edit distance. Columns count from 1, so 0 can stand for no column. Nothing is remembered
 * between calls: the tables are constants.
 */
#include "config/entry_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "base/text.h"
#include "config/numeric_value.h"

namespace orvanel {

namespace {

// These limits are inclusive, and the texts spell them out again: 70 and 78 in refusalMessage, 2
// to 17 and 3 to 13 in the causes given by the readers. A limit changed here needs its texts
// changed too.
constexpr std::size_t kBottomLineMaximum = 70;
constexpr std::size_t kNetLineMaximum = 78;
constexpr std::size_t kDescriptionMinimum = 2;
constexpr std::size_t kDescriptionMaximum = 17;
constexpr std::size_t kForumNameMinimum = 3;
constexpr std::size_t kForumNameMaximum = 13;
// The number columns of a forum line.
constexpr std::size_t kNumberTextMaximum = 4;
// Suggestions further than this from every key would be guesses.
constexpr std::size_t kSuggestionDistance = 2;
// A quoted text longer than this is cut: what the operator needs is its
// start, and the line itself is at hand.
constexpr std::size_t kQuotedMaximum = 60;

// A key added here must be capitals closed by a single "=", at most eight bytes in all. The order
// matters twice: an index is the key's bit in kKeysByFirstByte, and of two keys equally near a
// misspelling, nearestKey suggests the earlier. The colour keys share one kind and are told apart
// by the pointer to the setting they change; for the others it is null.
constexpr KeyInfo kKeys[] = {
    {"NDESC=", EntryKey::kNetworkDescription, nullptr},
    {"NETCONF=", EntryKey::kNetworkRange, nullptr},
    {"CONF=", EntryKey::kForum, nullptr},
    {"INPUT=", EntryKey::kInput, nullptr},
    {"OUTPUT=", EntryKey::kOutput, nullptr},
    {"SORT=", EntryKey::kSort, nullptr},
    {"NUMCOL=", EntryKey::kNumberColumn, nullptr},
    {"BLINE=", EntryKey::kBottomLine, nullptr},
    {"NETLINE=", EntryKey::kNetLine, nullptr},
    {"XCNF=", EntryKey::kColour, &Settings::nameColour},
    {"XTYP=", EntryKey::kColour, &Settings::typeColour},
    {"XCFN=", EntryKey::kColour, &Settings::numberColour},
    {"XHDB=", EntryKey::kColour, &Settings::frameColour},
    {"XBBS=", EntryKey::kColour, &Settings::titleColour},
    {"XNET=", EntryKey::kColour, &Settings::networkColour},
    {"XBBG=", EntryKey::kColour, &Settings::bottomLineColour},
    {"XMRE=", EntryKey::kColour, &Settings::moreColour},
};

// For each byte a line may begin with, the keys that begin with it in
// either case, as a set of indices into kKeys.
constexpr std::array<std::uint32_t, 256> kKeysByFirstByte = [] {
  // The entry for 'N' (0x4E) holds bits 0, 1, 6 and 8, for NDESC=, NETCONF=, NUMCOL= and NETLINE=,
  // which makes 0x143; 'n' (0x6E) holds the same. A byte that begins no key keeps 0, and findKey
  // gives up on it at once.
  std::array<std::uint32_t, 256> byByte{};
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    const auto first = static_cast<unsigned char>(kKeys[i].text[0]);
    byByte[first] |= std::uint32_t{1} << i;
    byByte[first | 0x20U] |= std::uint32_t{1} << i;
  }
  return byByte;
}();
// Each key needs its own bit in a 32-bit set; a shift by 32 or more would be undefined.
static_assert(std::size(kKeys) <= 32);

// Every key's text fits in one word of eight bytes. A key is its capital
// letters and "=": a line's byte matches a letter, in either case, when it
// equals it with the case bit (0x20) set in both; any other byte only
// itself. The words are in the order of bytes in memory.
struct KeyWord {
  std::uint64_t text = 0;      // the key, its letters in small letters
  std::uint64_t mask = 0;      // 0xFF for each byte of the key
  std::uint64_t caseBits = 0;  // 0x20 for each letter
};
constexpr std::size_t kKeyWordBytes = sizeof(std::uint64_t);
// For SORT= the text is the bytes 73 6F 72 74 3D and three zeros, the mask FF five times, and the
// case bits 20 four times, with 00 under the "=". A line "Sort=A" gets the case bits set, loses
// its "A" to the mask and is then equal to the text.
constexpr std::array<KeyWord, std::size(kKeys)> kKeyWords = [] {
  std::array<KeyWord, std::size(kKeys)> words{};
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    std::array<unsigned char, kKeyWordBytes> text{};
    std::array<unsigned char, kKeyWordBytes> mask{};
    std::array<unsigned char, kKeyWordBytes> caseBits{};
    for (std::size_t j = 0; j < kKeys[i].text.size(); ++j) {
      const auto c = static_cast<unsigned char>(kKeys[i].text[j]);
      const bool letter = c >= 'A' && c <= 'Z';
      caseBits[j] = letter ? 0x20 : 0;
      text[j] = c | caseBits[j];
      mask[j] = 0xFF;
    }
    words[i] = {std::bit_cast<std::uint64_t>(text), std::bit_cast<std::uint64_t>(mask),
                std::bit_cast<std::uint64_t>(caseBits)};
  }
  return words;
}();
// Holds kKeys to what the word comparison needs: a longer key would not fit its word, a zero byte
// could match the padding of a short line, and the case bit is meant for letters alone.
static_assert(std::all_of(std::begin(kKeys), std::end(kKeys), [](const KeyInfo& key) {
  return key.text.size() <= kKeyWordBytes && key.text.find('\0') == std::string_view::npos &&
         std::all_of(key.text.begin(), key.text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || c == '='; });
}));

// The first eight bytes of a line, zeros past a shorter one.
std::uint64_t firstWordOf(std::string_view line) {
  std::uint64_t word = 0;
  // The whole-word copy has a fixed size, which a compiler can turn into one load, and memcpy asks
  // for no alignment of the line.
  if (line.size() >= kKeyWordBytes) {
    std::memcpy(&word, line.data(), kKeyWordBytes);
  } else {
    // Reads just the line's own bytes, as a view promises none past its end; the rest of the word
    // stays 0 from its initial value.
    std::memcpy(&word, line.data(), line.size());
  }
  return word;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The cast matters where char is signed: a byte such as 0x82 would be negative there and count as
// below 0x20, though it may be a letter of the board's text.
bool isControl(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// One character named for a message: a visible one quoted, an invisible one
// in words.
std::string characterName(char c) {
  if (c == ' ') return "a blank";
  if (c == '\t') return "a tab";
  if (isControl(c)) {
    // The longest text, "control byte 127", takes 17 bytes with its end, so it fits. isControl
    // lets through 0 to 31 and 127 alone, so c is not negative when it is converted.
    char text[24];
    std::snprintf(text, sizeof text, "control byte %u", static_cast<unsigned>(c));
    return text;
  }
  return std::string("'") + c + "'";
}

std::string plural(std::size_t count, std::string_view word) {
  return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

// Edits (a letter changed, missing, extra, or two side by side swapped)
// that turn a into b, letter case aside.
std::size_t editDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the number of edits between the first i characters of a and the first j of b. The
  // first column and row are the cases where one side is empty: i characters to delete, or j to
  // insert.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t change = upperAscii(a[i - 1]) == upperAscii(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // Two neighbours swapped cost one edit instead of two changes. For "NUMCLO=" against
      // "NUMCOL=", at i = j = 6 the pair "LO" meets "OL", so the result is d[4][4] + 1 = 1. Both
      // indices must be above 1, as the step looks two back.
      if (i > 1 && j > 1 && upperAscii(a[i - 1]) == upperAscii(b[j - 2]) &&
          upperAscii(a[i - 2]) == upperAscii(b[j - 1])) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The key nearest to word ("NUMCLO="), or nullptr when none is near.
const KeyInfo* nearestKey(std::string_view word) {
  const KeyInfo* best = nullptr;
  // Starting one past the allowed distance lets the strict comparison below do both jobs: a
  // distance of 3 is never taken, and a tie leaves the earlier key in place. "XBBX=" is one edit
  // from XBBS= and from XBBG=, and gives XBBS=.
  std::size_t bestDistance = kSuggestionDistance + 1;
  for (const KeyInfo& key : kKeys) {
    // Lengths further apart than the distance allowed cannot be near; so a
    // long line without "=" costs nothing here.
    if (word.size() > key.text.size() + kSuggestionDistance ||
        key.text.size() > word.size() + kSuggestionDistance) {
      continue;
    }
    std::size_t distance = editDistance(word, key.text);
    if (distance < bestDistance && distance < key.text.size() - 1) {
      best = &key;
      bestDistance = distance;
    }
  }
  return best;
}

// Gives an empty text when no key is near, so callers can append the result without a test. word
// should carry its "=", since the keys do and a missing one would count as an edit.
std::string didYouMean(std::string_view word) {
  const KeyInfo* near = nearestKey(word);
  return near == nullptr ? std::string() : "; did you mean " + std::string(near->text) + "?";
}

// The key is left null by the callers in noKey, where the line names none; the checks of a value
// pass the key they were made for.
Refusal refused(RefusalDisplay display, std::size_t column, std::string cause,
                const KeyInfo* key = nullptr) {
  return Refusal{display, column, std::move(cause), key};
}

// A line that begins with no key: why, as near as the line lets say.
Refusal noKey(std::string_view line) {
  // The cases run from the plainest to the vaguest, and later ones lean on earlier ones: once the
  // empty line is out, line[0] may be read, and once a leading blank is out, the first word is not
  // empty.
  constexpr RefusalDisplay kShown = RefusalDisplay::kInvalidEntry;
  if (line.empty()) {
    return refused(kShown, 1, "an empty line; no empty line may stand among the entries");
  }
  if (line[0] == ';') {
    return refused(kShown, 1,
                   "a comment line; comments may stand only before or among the first three "
                   "lines");
  }
  if (isBlank(line[0])) {
    std::size_t start = line.find_first_not_of(" \t");
    std::string rest =
        start == std::string_view::npos ? std::string() : std::string(line.substr(start));
    std::string cause =
        characterName(line[0]) + " before the key; a key begins in the first column";
    // findKey gives null for an empty text, so a line of nothing but blanks is refused without
    // naming a key.
    if (findKey(rest) != nullptr) {
      cause += " (" + std::string(findKey(rest)->text) + ")";
    }
    return refused(kShown, 1, cause);
  }
  std::size_t equals = line.find('=');
  std::string_view word = line.substr(0, equals == std::string_view::npos ? line.size() : equals);
  std::size_t blank = word.find_first_of(" \t");
  // Catches blanks between the key and its "=". In "SORT =A" the word is "SORT ", the blank stands
  // at offset 4, and "SORT=" is a key, so the refusal points at column 5. With anything else after
  // the blank, as in "SO RT=A", the line falls through to the search for a near key.
  if (equals != std::string_view::npos && blank != std::string_view::npos) {
    std::string bare(word.substr(0, blank));
    bare += '=';
    if (word.find_first_not_of(" \t", blank) == std::string_view::npos &&
        findKey(bare) != nullptr) {
      return refused(kShown, blank + 1,
                     characterName(word[blank]) + " before '='; the key is " +
                         std::string(findKey(bare)->text) + " with nothing between");
    }
  }
  // The first word is tried with the "=" it lacks. "sort A" becomes "sort=", which is a key in
  // either case, and the refusal points at column 5, where the "=" belongs.
  if (equals == std::string_view::npos) {
    std::string bare(word.substr(0, blank == std::string_view::npos ? word.size() : blank));
    bare += '=';
    if (findKey(bare) != nullptr && findKey(bare)->text.size() == bare.size()) {
      return refused(kShown, bare.size(),
                     "no '=' after " + bare.substr(0, bare.size() - 1) + "; the key is " +
                         std::string(findKey(bare)->text));
    }
    return refused(kShown, 1, "no key and no '='; an entry line is KEY=VALUE" + didYouMean(bare));
  }
  std::string key(line.substr(0, equals + 1));
  std::string shown = key.size() > kQuotedMaximum ? key.substr(0, kQuotedMaximum) + "...=" : key;
  Refusal refusal = refused(kShown, 1, "no key " + shown + didYouMean(key));
  // The suggestion in the cause is only text; here the same key is also kept as a pointer. It is
  // null when no key is near.
  refusal.meant = nearestKey(key);
  return refusal;
}

// Where in value the first tab or trailing blank stands, as the column of
// the line; 0 when there is none.
std::size_t invisibleColumn(std::string_view value, std::size_t first) {
  // A tab anywhere wins over trailing blanks. For blanks the column is that of the first in the
  // trailing run: "A  " with its value at column 6 gives 7, and a value of blanks alone gives 6.
  std::size_t tab = value.find('\t');
  if (tab != std::string_view::npos) return first + tab;
  if (!value.empty() && value.back() == ' ') {
    std::size_t last = value.find_last_not_of(' ');
    return first + (last == std::string_view::npos ? 0 : last + 1);
  }
  return 0;
}

// A value that must be one of two.
Refusal notOneOf(const KeyInfo* key, std::string_view value, std::size_t first,
                 std::string_view choices, RefusalDisplay display) {
  std::string cause = std::string(key->text) + " takes " + std::string(choices);
  if (value.empty()) return refused(display, first, cause + ", and the value is empty", key);
  cause += ", not " + quoted(value);
  // A value such as "A " looks right on the screen, so the refusal points at the character that
  // cannot be seen. The hint about capitals is given only when there is no such character: "left"
  // gets it, "left " does not.
  std::size_t column = invisibleColumn(value, first);
  std::string upper = upperAscii(value);
  if (column == 0 && upper != value && std::string(choices).find(upper) != std::string::npos) {
    cause += "; the letters are capitals";
  }
  return refused(display, column == 0 ? first : column, cause, key);
}

// The column is that of the first character too many: BLINE= puts its value at column 7, so a
// refusal points at 77, the 71st character.
Refusal tooLong(const KeyInfo* key, std::string_view value, std::size_t first, std::size_t maximum,
                RefusalDisplay display) {
  return refused(display, first + maximum,
                 std::string(key->text) + " takes at most " + plural(maximum, "character") +
                     ", and this one has " + std::to_string(value.size()),
                 key);
}

// To be called only with a value that isValidColourCode has refused. The tests leave one
// possibility for the last return, a good code with more text behind it, and that is why value[4]
// can be read there without a length test.
Refusal badColour(const KeyInfo* key, std::string_view value, std::size_t first) {
  constexpr RefusalDisplay kShown = RefusalDisplay::kColour;
  std::string cause =
      std::string(key->text) + " takes a colour code, @X and two hexadecimal digits (as @X1F)";
  if (value.empty()) return refused(kShown, first, cause + ", and the value is empty", key);
  cause += "; in " + quoted(value) + " ";
  if (value[0] != '@') {
    return refused(kShown, first, cause + characterName(value[0]) + " stands where '@' belongs",
                   key);
  }
  if (value.size() >= 2 && value[1] != 'X') {
    return refused(kShown, first + 1,
                   cause + characterName(value[1]) + " stands where 'X' (a capital) belongs", key);
  }
  if (value.size() >= 4 && static_cast<unsigned char>(value[3]) > 'F') {
    std::string what = characterName(value[3]) + " is no hexadecimal digit (0 to 9, A to F)";
    if (value[3] >= 'a' && value[3] <= 'f') what += "; its digits are capitals";
    return refused(kShown, first + 3, cause + what, key);
  }
  // Points just past the text, where the next character of the code would stand: "@X1" with its
  // value at column 6 gives column 9.
  if (value.size() < 4) {
    return refused(kShown, first + value.size(),
                   cause + "the code ends after " + plural(value.size(), "character") + " of 4",
                   key);
  }
  return refused(kShown, first + 4,
                 cause + characterName(value[4]) + " follows the code's four characters", key);
}

// The text after "=" cut at its first count colons (at most 3): where each
// field begins. Fewer fields than count + 1 when the colons run out. Only
// offsets are kept, so that cutting a line writes a few words.
struct Fields {
  std::string_view value;
  std::size_t first = 0;  // the column of the value's first byte
  std::size_t count = 0;
  // starts[k]: the offset in value of field k; starts[count] is one past
  // the value's end and a colon, so that field k ends at starts[k + 1] - 1.
  std::array<std::size_t, 5> starts;
};

// count must be 1 to 3, as starts has five places and one goes to the end mark. "3:LOC:12:P" cut
// at 3 colons gives starts 0, 2, 6, 9 and 11, and field 1 runs from 2 to 6 - 1 = 5, "LOC". Places
// past the end mark are not set, so callers test the count before they ask for a field.
Fields splitFields(std::string_view value, std::size_t first, std::size_t count) {
  Fields fields;
  fields.value = value;
  fields.first = first;
  fields.starts[0] = 0;
  const char* const bytes = value.data();
  const std::size_t size = value.size();
  std::size_t found = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != ':') continue;
    fields.starts[++found] = i + 1;
    // Later colons stay in the last field: in "5:AB:CD" cut at one colon, field 1 is "AB:CD".
    if (found == count) break;
  }
  fields.count = found + 1;
  // Acts as a colon just past the value, so that the last field is measured like the others.
  fields.starts[found + 1] = size + 1;
  return fields;
}

std::string_view fieldText(const Fields& fields, std::size_t k) {
  return {fields.value.data() + fields.starts[k], fields.starts[k + 1] - 1 - fields.starts[k]};
}

std::size_t fieldColumn(const Fields& fields, std::size_t k) {
  return fields.first + fields.starts[k];
}

// Names the fields that the colons did not reach.
Refusal missingFields(const KeyInfo* key, std::string_view value, std::size_t end,
                      const Fields& fields, const char* const (&names)[4], RefusalDisplay display) {
  // Called with fewer than four fields, so colons is 0 to 2 and indexes kCounts. For CONF=5:LOC it
  // is 1, and the cause ends "has one ':' of three: NUMBER and TYPE are missing".
  std::size_t colons = fields.count - 1;
  std::string form = std::string(names[0]) + ":" + names[1] + ":" + names[2] + ":" + names[3];
  std::string missing;
  for (std::size_t i = colons + 1; i < 4; ++i) {
    if (!missing.empty()) missing += i == 3 ? " and " : ", ";
    missing += names[i];
  }
  constexpr const char* kCounts[3] = {"no ':'", "one ':'", "two ':'"};
  std::string cause = std::string(key->text) + " needs " + form + ", and " + quoted(value) +
                      " has " + kCounts[colons] + " of three: " + missing +
                      (colons == 2 ? " is missing" : " are missing");
  // A digit followed by "-", as in "5:100-200:P", suggests a range written with a dash. The loop
  // starts at 1 because it looks one back.
  bool dashed = false;
  for (std::size_t i = 1; i < value.size(); ++i) {
    if (value[i] == '-' && value[i - 1] >= '0' && value[i - 1] <= '9') dashed = true;
  }
  if (dashed && key->key == EntryKey::kNetworkRange) {
    cause += " (bounds are parted by ':', not '-')";
  }
  return refused(display, end, cause, key);
}

bool isTypeLetter(std::string_view type) {
  return type == "P" || type == "R" || type == "S";
}

// The type letter a field gives, in capitals, or 0 for none: the same as
// isTypeLetter(upperAscii(type)) without making the text.
char typeLetterOf(std::string_view type) {
  if (type.size() != 1) return 0;
  const char letter = upperAscii(type[0]);
  return letter == 'P' || letter == 'R' || letter == 'S' ? letter : 0;
}

// Expects a type that typeLetterOf did not accept. A word whose first letter would do, such as
// "Public", is told that one letter is wanted; other texts are just quoted.
std::string typeCause(const KeyInfo* key, std::string_view type) {
  std::string takes = std::string(key->text) + " takes the type P, R or S";
  if (type.empty()) return takes + ", and the type is empty";
  if (type.size() > 1 && isTypeLetter(upperAscii(type.substr(0, 1)))) {
    return takes + " as one letter, not " + quoted(type);
  }
  return takes + ", not " + quoted(type);
}

// Adds the value that was compared when the text is not wholly a number; without it, a complaint
// that the bounds are reversed could seem to contradict the text it quotes.
std::string boundText(std::string_view text) {
  std::string shown = quoted(text);
  if (!isWholeNumber(text)) {
    shown += " (not a number, taken as " + numberText(numericValue(text)) + ")";
  }
  return shown;
}

constexpr const char* kRangeFields[4] = {"ID", "LOW", "HIGH", "TYPE"};
constexpr const char* kForumFields[4] = {"ID", "NAME", "NUMBER", "TYPE"};

std::optional<Refusal> readNetworkDescription(Entry& entry, std::size_t first) {
  const KeyInfo* key = entry.key;
  constexpr RefusalDisplay kShown = RefusalDisplay::kNetworkDefinition;
  Fields fields = splitFields(entry.value, first, 1);
  if (fields.count < 2) {
    return refused(kShown, first,
                   "NDESC= needs ID:DESCRIPTION, and " + quoted(entry.value) + " has no ':'", key);
  }
  // The length alone is checked, and the ID is taken as it stands, even empty. When the
  // description is too long, the column is that of its 18th character: in NDESC=1: followed by 18
  // letters, 9 + 17 = 26.
  std::string_view description = fieldText(fields, 1);
  if (description.size() < kDescriptionMinimum || description.size() > kDescriptionMaximum) {
    std::size_t column = fieldColumn(fields, 1);
    if (description.size() > kDescriptionMaximum) column += kDescriptionMaximum;
    return refused(kShown, column,
                   "the description " + quoted(description) + " has " +
                       plural(description.size(), "character") + "; NDESC= takes 2 to 17",
                   key);
  }
  entry.network = ConfiguredNetwork{fieldText(fields, 0), description};
  entry.columns = {first, fieldColumn(fields, 1), 0, 0};
  return std::nullopt;
}

std::optional<Refusal> readNetworkRange(Entry& entry, std::size_t first, std::size_t end) {
  const KeyInfo* key = entry.key;
  constexpr RefusalDisplay kShown = RefusalDisplay::kDefinition;
  Fields fields = splitFields(entry.value, first, 3);
  if (fields.count < 4) {
    return missingFields(key, entry.value, end, fields, kRangeFields, kShown);
  }
  std::string_view lowText = fieldText(fields, 1);
  std::string_view highText = fieldText(fields, 2);
  double low = numericValue(lowText);
  double high = numericValue(highText);
  // Each bound is held against 0 before the two are compared, so a negative bound is named as such
  // and not as a reversed range. Equal bounds pass and make a range of one number.
  if (low < 0) {
    return refused(kShown, fieldColumn(fields, 1),
                   "the low bound " + quoted(lowText) + " is below 0 (the range reads " +
                       quoted(lowText) + " to " + quoted(highText) + ")",
                   key);
  }
  if (high < 0) {
    return refused(kShown, fieldColumn(fields, 2),
                   "the high bound " + quoted(highText) + " is below 0 (the range reads " +
                       quoted(lowText) + " to " + quoted(highText) + ")",
                   key);
  }
  // NETCONF=5:200:100:P is refused here at column 11, where the low bound begins.
  if (low > high) {
    return refused(kShown, fieldColumn(fields, 1),
                   "the bounds are reversed: low " + boundText(lowText) + " is above high " +
                       boundText(highText),
                   key);
  }
  const char type = typeLetterOf(fieldText(fields, 3));
  if (type == 0) {
    return refused(kShown, fieldColumn(fields, 3), typeCause(key, fieldText(fields, 3)), key);
  }
  entry.range = ConfiguredRange{fieldText(fields, 0), low, high, type};
  entry.columns = {first, fieldColumn(fields, 1), fieldColumn(fields, 2), fieldColumn(fields, 3)};
  return std::nullopt;
}

std::optional<Refusal> readForum(Entry& entry, std::size_t first, std::size_t end) {
  const KeyInfo* key = entry.key;
  constexpr RefusalDisplay kShown = RefusalDisplay::kDefinition;
  Fields fields = splitFields(entry.value, first, 3);
  if (fields.count < 4) {
    return missingFields(key, entry.value, end, fields, kForumFields, kShown);
  }
  std::string_view name = fieldText(fields, 1);
  // This local hides the function numberText for the rest of readForum. The entry receives this
  // text, not its value; the value is worked out only to refuse numbers below 0.
  std::string_view numberText = fieldText(fields, 2);
  if (name.size() < kForumNameMinimum || name.size() > kForumNameMaximum) {
    std::size_t column = fieldColumn(fields, 1);
    if (name.size() > kForumNameMaximum) column += kForumNameMaximum;
    return refused(kShown, column,
                   "the name " + quoted(name) + " has " + plural(name.size(), "character") +
                       "; CONF= takes 3 to 13",
                   key);
  }
  // A longer number text would push every later column of the work files
  // out of place.
  if (numberText.size() > kNumberTextMaximum) {
    return refused(kShown, fieldColumn(fields, 2) + kNumberTextMaximum,
                   "the number " + quoted(numberText) + " has " +
                       plural(numberText.size(), "character") + "; CONF= takes at most 4 digits",
                   key);
  }
  if (numericValue(numberText) < 0) {
    return refused(kShown, fieldColumn(fields, 2),
                   "the number " + quoted(numberText) + " is below 0", key);
  }
  const char type = typeLetterOf(fieldText(fields, 3));
  if (type == 0) {
    return refused(kShown, fieldColumn(fields, 3), typeCause(key, fieldText(fields, 3)), key);
  }
  entry.forum = ConfiguredForum{fieldText(fields, 0), name, numberText, type};
  entry.columns = {first, fieldColumn(fields, 1), fieldColumn(fields, 2), fieldColumn(fields, 3)};
  return std::nullopt;
}

}  // namespace

// Matches the start of the line, in either case, whatever follows the "=". The result points into
// kKeys, so it outlives the line and may be compared or kept.
const KeyInfo* findKey(std::string_view line) {
  if (line.empty()) return nullptr;
  // Each key ends at its only "=", so no key begins another and at most one
  // matches: trying only those of the line's first byte, in any order,
  // finds the key that trying them all would. No key holds a zero byte, so
  // none matches the zeros past a line shorter than it.
  std::uint32_t keys = kKeysByFirstByte[static_cast<unsigned char>(line[0])];
  if (keys == 0) return nullptr;
  const std::uint64_t word = firstWordOf(line);
  // Each turn takes the lowest bit left and then clears it. "netline=x" starts with bits 0, 1, 6
  // and 8, fails on the first three and matches at 8.
  for (; keys != 0; keys &= keys - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(keys));
    const KeyWord& key = kKeyWords[i];
    if (((word | key.caseBits) & key.mask) == key.text) return &kKeys[i];
  }
  return nullptr;
}

// Unlike findKey, this wants the whole text equal to the key, capitals and "=" included: "SORT="
// is found, "sort=" and "SORT=A" are not.
const KeyInfo* keyNamed(std::string_view text) {
  for (const KeyInfo& key : kKeys) {
    if (key.text == text) return &key;
  }
  return nullptr;
}

// The texts are literals, so the views stay good for the whole run. The blanks at their ends are
// part of them. A value without a case gives an empty view.
std::string_view refusalMessage(RefusalDisplay display) {
  switch (display) {
    case RefusalDisplay::kInvalidEntry:
      return "Invalid Entry in Configuration File";
    case RefusalDisplay::kNumberColumn:
      return " Valid Entries = LEFT or RIGHT ";
    case RefusalDisplay::kBottomLine:
      return " Too Long! Maximum = 70 Characters ";
    case RefusalDisplay::kNetLine:
      return " Too Long! Maximum = 78 Characters ";
    case RefusalDisplay::kColour:
      return " Invalid Color Codes... ";
    case RefusalDisplay::kNetworkDefinition:
      return " Entry too long!!...... ";
    case RefusalDisplay::kDefinition:
      return " Invalid Entry !!...... ";
  }
  return {};
}

// On a refusal the entry is not to be relied on: without a key it is untouched, and otherwise it
// already holds the key and value but not the columns or parts. The parts are written only once
// all checks of the line have passed.
std::optional<Refusal> readEntryLine(std::string_view line, Entry& entry) {
  const KeyInfo* key = findKey(line);
  if (key == nullptr) return noKey(line);
  entry.key = key;
  entry.value = line.substr(key->text.size());
  // Columns count from 1: SORT= has five characters, so its value begins at 6. end is one past the
  // line's last character, where missing fields would have to be added.
  const std::size_t first = key->text.size() + 1;
  const std::size_t end = line.size() + 1;
  const std::string_view value = entry.value;
  switch (key->key) {
    case EntryKey::kNetworkDescription:
      return readNetworkDescription(entry, first);
    case EntryKey::kNetworkRange:
      return readNetworkRange(entry, first, end);
    case EntryKey::kForum:
      return readForum(entry, first, end);
    case EntryKey::kInput:
    case EntryKey::kOutput:
      break;
    case EntryKey::kSort:
      // The key may be written in either case, but these values are compared as they stand:
      // "sort=A" is accepted and "SORT=a" is refused.
      if (value != "A" && value != "N") {
        return notOneOf(key, value, first, "A or N", RefusalDisplay::kInvalidEntry);
      }
      break;
    case EntryKey::kNumberColumn:
      if (value != "LEFT" && value != "RIGHT") {
        return notOneOf(key, value, first, "LEFT or RIGHT", RefusalDisplay::kNumberColumn);
      }
      break;
    case EntryKey::kBottomLine:
      if (value.size() > kBottomLineMaximum) {
        return tooLong(key, value, first, kBottomLineMaximum, RefusalDisplay::kBottomLine);
      }
      break;
    case EntryKey::kNetLine:
      if (value.size() > kNetLineMaximum) {
        return tooLong(key, value, first, kNetLineMaximum, RefusalDisplay::kNetLine);
      }
      break;
    case EntryKey::kColour:
      if (!isValidColourCode(value)) return badColour(key, value, first);
      break;
  }
  // Reached by the keys whose value is a single piece; the keys with fields have returned above
  // with columns of their own. A 0 means that there is no such field.
  entry.columns = {first, 0, 0, 0};
  return std::nullopt;
}

EntryReading readEntryLine(std::string_view line) {
  // The entry is made where the reading holds it, and a refusal takes its
  // place: an accepted line is never copied.
  EntryReading reading(std::in_place_type<Entry>);
  // get_if cannot give null here, as the reading was just made to hold an Entry. The refusal is a
  // separate object, so moving it in may destroy that entry without harm.
  std::optional<Refusal> refusal = readEntryLine(line, *std::get_if<Entry>(&reading));
  if (refusal) reading = std::move(*refusal);
  return reading;
}

bool isValidColourCode(std::string_view value) {
  // The length is tested first, so the indexing stays in bounds. The casts make bytes from 0x80 up
  // compare as greater than 'F' even where char is signed.
  return value.size() == 4 && value[0] == '@' && value[1] == 'X' &&
         static_cast<unsigned char>(value[3]) <= static_cast<unsigned char>('F');
}

std::string quoted(std::string_view text) {
  std::string shown;
  // The 5 is room for two quotation marks and the three dots of a cut text.
  shown.reserve(std::min(text.size(), kQuotedMaximum) + 5);
  shown += '\'';
  shown += text.substr(0, kQuotedMaximum);
  if (text.size() > kQuotedMaximum) shown += "...";
  shown += '\'';
  // The notes are about the whole text, so a tab or trailing blank that was cut off is still told
  // of. The tab comes first because isControl counts it too and would give the vaguer note.
  if (text.find('\t') != std::string_view::npos) {
    shown += " (with a tab)";
  } else if (std::any_of(text.begin(), text.end(), isControl)) {
    shown += " (with a control byte)";
  } else if (!text.empty() && text.back() == ' ') {
    shown += text.find_first_not_of(' ') == std::string_view::npos ? " (only blanks)"
                                                                   : " (a trailing blank)";
  }
  return shown;
}

std::string numberText(double value) {
  char text[32];
  // Fifteen digits print a whole number without a point or needless zeros, 100.0 as "100"; from
  // 1e15 up the exponent form begins. Even the longest result fits the buffer.
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// Whole means that the text is a number from end to end, not that it has no fraction: "12", " +7"
// and "1.5" pass. The empty text and "." fail for want of a digit, "12x" and "12 " for what
// follows the number.
bool isWholeNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digits = true;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digits = true;
  }
  return digits && i == text.size();
}

}  // namespace orvanel
