/*
 * Checks how a single configuration line is judged, from its key to its fields. One table holds
 * refused lines and compares the display, column and whole cause text of each; another group holds
 * accepted lines and compares the value, the parsed parts and the columns where fields begin. The
 * two readings of a line, one returning a variant and one filling a caller's Entry, are run side
 * by side so that they cannot drift apart. Key lookup is tested apart from values, against a plain
 * search through a list of keys written out here.
 */
#include "config/entry_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/text.h"

namespace orvanel {
namespace {

using D = RefusalDisplay;

// A refused line: the display, the column and the cause.
struct Refused {
  // Owns its text because some rows are built by joining strings, and the row outlives the reading
  // made from it.
  std::string line;
  D display;
  // Counts bytes from 1, so the value of a SORT= line starts at 6, after five bytes of key.
  std::size_t column;
  // Compared in full, so a change to the wording of a message needs the same change in its row.
  std::string cause;
};

// The column depends on the kind of fault. A value over its length limit is marked at the first
// byte too many: BLINE= has 6 bytes and 70 may follow, which gives 6 + 70 + 1 = 77. A description
// or name that is too short is marked where it starts, as 11 in NDESC=ABC:X. A NETCONF= or CONF=
// line short of fields is marked one past its end: NETCONF=ABC:1:10 has 16 bytes and gives 17.
TEST(ReadEntryLine, RefusalsNameTheirCauseAtItsColumn) {
  const Refused rows[] = {
      // Lines without a key.
      {"", D::kInvalidEntry, 1, "an empty line; no empty line may stand among the entries"},
      {"; note", D::kInvalidEntry, 1,
       "a comment line; comments may stand only before or among the first three lines"},
      {" SORT=A", D::kInvalidEntry, 1,
       "a blank before the key; a key begins in the first column (SORT=)"},
      {"\tSORT=A", D::kInvalidEntry, 1,
       "a tab before the key; a key begins in the first column (SORT=)"},
      {"SORT =A", D::kInvalidEntry, 5, "a blank before '='; the key is SORT= with nothing between"},
      {"SORT A", D::kInvalidEntry, 5, "no '=' after SORT; the key is SORT="},
      {"Hello world", D::kInvalidEntry, 1, "no key and no '='; an entry line is KEY=VALUE"},
      {"FROB=1", D::kInvalidEntry, 1, "no key FROB="},
      {std::string(70, 'K') + "=1", D::kInvalidEntry, 1, "no key " + std::string(60, 'K') + "...="},
      {std::string(100000, 'S'), D::kInvalidEntry, 1,
       "no key and no '='; an entry line is KEY=VALUE"},
      {"SORT=" + std::string(70, 'x'), D::kInvalidEntry, 6,
       "SORT= takes A or N, not '" + std::string(60, 'x') + "...'"},
      {"X=1", D::kInvalidEntry, 1, "no key X="},
      // The nearest key: letters swapped, missing, extra, changed; case aside.
      {"NUMCLO=LEFT", D::kInvalidEntry, 1, "no key NUMCLO=; did you mean NUMCOL=?"},
      {"numclo=LEFT", D::kInvalidEntry, 1, "no key numclo=; did you mean NUMCOL=?"},
      {"SROT=A", D::kInvalidEntry, 1, "no key SROT=; did you mean SORT=?"},
      {"NMUCLO=LEFT", D::kInvalidEntry, 1, "no key NMUCLO=; did you mean NUMCOL=?"},
      {"SOTRS=A", D::kInvalidEntry, 1, "no key SOTRS=; did you mean SORT=?"},
      {"OUTPT=X", D::kInvalidEntry, 1, "no key OUTPT=; did you mean OUTPUT=?"},
      {"INPUTS=X", D::kInvalidEntry, 1, "no key INPUTS=; did you mean INPUT=?"},
      {"NDSCE=A:B", D::kInvalidEntry, 1, "no key NDSCE=; did you mean NDESC=?"},
      {"XCNG=@X1F", D::kInvalidEntry, 1, "no key XCNG=; did you mean XCNF=?"},
      // Values that must be one of two.
      {"SORT=a", D::kInvalidEntry, 6, "SORT= takes A or N, not 'a'; the letters are capitals"},
      {"SORT=A ", D::kInvalidEntry, 7, "SORT= takes A or N, not 'A ' (a trailing blank)"},
      {"SORT=A\t", D::kInvalidEntry, 7, "SORT= takes A or N, not 'A\t' (with a tab)"},
      {"SORT=", D::kInvalidEntry, 6, "SORT= takes A or N, and the value is empty"},
      {"SORT=X", D::kInvalidEntry, 6, "SORT= takes A or N, not 'X'"},
      {"NUMCOL=left", D::kNumberColumn, 8,
       "NUMCOL= takes LEFT or RIGHT, not 'left'; the letters are capitals"},
      {"NUMCOL=MIDDLE", D::kNumberColumn, 8, "NUMCOL= takes LEFT or RIGHT, not 'MIDDLE'"},
      // Lengths and their limits, at the first character past the limit.
      {"BLINE=" + std::string(71, 'b'), D::kBottomLine, 77,
       "BLINE= takes at most 70 characters, and this one has 71"},
      {"NETLINE=" + std::string(79, 'n'), D::kNetLine, 87,
       "NETLINE= takes at most 78 characters, and this one has 79"},
      // Colour codes: the character that breaks the form.
      {"XCNF=@x1F", D::kColour, 7,
       "XCNF= takes a colour code, @X and two hexadecimal digits (as @X1F); in '@x1F' 'x' "
       "stands where 'X' (a capital) belongs"},
      {"XCNF=X1F", D::kColour, 6,
       "XCNF= takes a colour code, @X and two hexadecimal digits (as @X1F); in 'X1F' 'X' stands "
       "where '@' belongs"},
      {"XTYP=@X1f", D::kColour, 9,
       "XTYP= takes a colour code, @X and two hexadecimal digits (as @X1F); in '@X1f' 'f' is no "
       "hexadecimal digit (0 to 9, A to F); its digits are capitals"},
      {"XCNF=@X1G", D::kColour, 9,
       "XCNF= takes a colour code, @X and two hexadecimal digits (as @X1F); in '@X1G' 'G' is no "
       "hexadecimal digit (0 to 9, A to F)"},
      {"XCNF=@X1", D::kColour, 9,
       "XCNF= takes a colour code, @X and two hexadecimal digits (as @X1F); in '@X1' the code "
       "ends after 3 characters of 4"},
      {"XCNF=@X1FF", D::kColour, 10,
       "XCNF= takes a colour code, @X and two hexadecimal digits (as @X1F); in '@X1FF' 'F' "
       "follows the code's four characters"},
      {"XCNF=@X1F ", D::kColour, 10,
       "XCNF= takes a colour code, @X and two hexadecimal digits (as @X1F); in '@X1F ' (a "
       "trailing blank) a blank follows the code's four characters"},
      {"XMRE=", D::kColour, 6,
       "XMRE= takes a colour code, @X and two hexadecimal digits (as @X1F), and the value is "
       "empty"},
      // Network descriptions.
      {"NDESC=TEC Tech Exchange", D::kNetworkDefinition, 7,
       "NDESC= needs ID:DESCRIPTION, and 'TEC Tech Exchange' has no ':'"},
      {"NDESC=ABC:X", D::kNetworkDefinition, 11,
       "the description 'X' has 1 character; NDESC= takes 2 to 17"},
      {"NDESC=ABC:" + std::string(18, 'd'), D::kNetworkDefinition, 28,
       "the description '" + std::string(18, 'd') + "' has 18 characters; NDESC= takes 2 to 17"},
      // Ranges: missing fields, bounds and type.
      {"NETCONF=ABC:1:10", D::kDefinition, 17,
       "NETCONF= needs ID:LOW:HIGH:TYPE, and 'ABC:1:10' has two ':' of three: TYPE is missing"},
      {"NETCONF=ABC", D::kDefinition, 12,
       "NETCONF= needs ID:LOW:HIGH:TYPE, and 'ABC' has no ':' of three: LOW, HIGH and TYPE are "
       "missing"},
      {"NETCONF=HOB:10-16:P", D::kDefinition, 20,
       "NETCONF= needs ID:LOW:HIGH:TYPE, and 'HOB:10-16:P' has two ':' of three: TYPE is "
       "missing (bounds are parted by ':', not '-')"},
      {"NETCONF=HOB:16:10:P", D::kDefinition, 13,
       "the bounds are reversed: low '16' is above high '10'"},
      {"NETCONF=HOB:10:x:P", D::kDefinition, 13,
       "the bounds are reversed: low '10' is above high 'x' (not a number, taken as 0)"},
      {"NETCONF=ABC:-1:10:P", D::kDefinition, 13,
       "the low bound '-1' is below 0 (the range reads '-1' to '10')"},
      {"NETCONF=ABC:1:-10:P", D::kDefinition, 15,
       "the high bound '-10' is below 0 (the range reads '1' to '-10')"},
      {"NETCONF=ABC:1:10:PR", D::kDefinition, 18,
       "NETCONF= takes the type P, R or S as one letter, not 'PR'"},
      {"NETCONF=ABC:1:10:X", D::kDefinition, 18, "NETCONF= takes the type P, R or S, not 'X'"},
      {"NETCONF=ABC:1:10:", D::kDefinition, 18,
       "NETCONF= takes the type P, R or S, and the type is empty"},
      // Configured forums.
      {"CONF=ABC:Ab:12:P", D::kDefinition, 10,
       "the name 'Ab' has 2 characters; CONF= takes 3 to 13"},
      {"CONF=ABC:Fifteen Letters:1:P", D::kDefinition, 23,
       "the name 'Fifteen Letters' has 15 characters; CONF= takes 3 to 13"},
      {"CONF=ABC:Chess Club:12345:P", D::kDefinition, 25,
       "the number '12345' has 5 characters; CONF= takes at most 4 digits"},
      {"CONF=ABC:Chess Club:-3:P", D::kDefinition, 21, "the number '-3' is below 0"},
      {"CONF=ABC:Chess Club:12", D::kDefinition, 23,
       "CONF= needs ID:NAME:NUMBER:TYPE, and 'ABC:Chess Club:12' has two ':' of three: TYPE is "
       "missing"},
      {"CONF=ABC:Chess Club:1:Q", D::kDefinition, 23, "CONF= takes the type P, R or S, not 'Q'"},
  };
  for (const Refused& row : rows) {
    // Puts the line into each failure report, since the rows share the same checks.
    SCOPED_TRACE(row.line);
    EntryReading reading = readEntryLine(row.line);
    // get_if gives null for an accepted line, so a wrong verdict shows as a failed check and not
    // as an exception from std::get.
    const Refusal* refusal = std::get_if<Refusal>(&reading);
    // Must stop on null because the checks below read through the pointer; the remaining rows are
    // then not run.
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->display, row.display);
    EXPECT_EQ(refusal->column, row.column);
    EXPECT_EQ(refusal->cause, row.cause);
    // A line with a key names it, so that --check knows the key stands.
    EXPECT_EQ(refusal->key, findKey(row.line));
  }
}

// Values come back as written, blanks included, while the key is reported in capitals whatever the
// line used. Limits are tried at the last length allowed: 70 for BLINE=, 78 for NETLINE=, 17 for a
// description, 3 and 13 for a forum name.
TEST(ReadEntryLine, AcceptedLinesGiveTheirEntry) {
  struct Row {
    std::string line;
    std::string key;
    std::string value;
  };
  const Row plain[] = {
      {"sort=A", "SORT=", "A"},
      {"Sort=N", "SORT=", "N"},
      {"NUMCOL=RIGHT", "NUMCOL=", "RIGHT"},
      {"INPUT=", "INPUT=", ""},
      {"OUTPUT= odd name ", "OUTPUT=", " odd name "},
      {"BLINE=" + std::string(70, 'b'), "BLINE=", std::string(70, 'b')},
      {"BLINE=", "BLINE=", ""},
      {"NETLINE=" + std::string(78, 'n'), "NETLINE=", std::string(78, 'n')},
      {"XCNF=@X1F", "XCNF=", "@X1F"},
      // The colour rule leaves the third character unexamined.
      {"xbbg=@XZ9", "XBBG=", "@XZ9"},
  };
  for (const Row& row : plain) {
    SCOPED_TRACE(row.line);
    EntryReading reading = readEntryLine(row.line);
    const Entry* entry = std::get_if<Entry>(&reading);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->key->text, row.key);
    EXPECT_EQ(entry->value, row.value);
    // The value begins right after the key, so SORT= gives 5 + 1 = 6. This holds for an empty
    // value too, where the column lies one past the end of the line.
    EXPECT_EQ(entry->columns[0], row.key.size() + 1);
  }

  // An entry's parts are views into its line: literals outlive them here.
  auto entryOf = [](std::string_view line) {
    EntryReading reading = readEntryLine(line);
    // EXPECT and not ASSERT, because a failing gtest ASSERT returns without a value and this
    // lambda must return an Entry.
    EXPECT_TRUE(std::holds_alternative<Entry>(reading)) << line;
    // A refused line yields a blank Entry, so the checks that follow can still run; the failure is
    // already recorded.
    return std::holds_alternative<Entry>(reading) ? std::get<Entry>(reading) : Entry{};
  };
  // The first colon parts the id from the description, so the second colon stays inside the
  // description.
  Entry network = entryOf("NDESC=ABC:North: South");
  EXPECT_EQ(network.network.networkId, "ABC");
  EXPECT_EQ(network.network.description, "North: South");
  // An empty id is accepted, and the check after this one shows that the letter case of an id is
  // kept.
  EXPECT_EQ(entryOf("NDESC=:Empty Id").network.networkId, "");
  EXPECT_EQ(entryOf("ndesc=abc:Test Net").network.networkId, "abc");
  // The line is a temporary that is gone after this statement, so the view is used at once and not
  // stored.
  EXPECT_EQ(entryOf("NDESC=ABC:" + std::string(17, 'd')).network.description.size(), 17U);

  // The type may be written as a small letter but is handed on as a capital.
  Entry range = entryOf("NETCONF=ABC:1:100:r");
  EXPECT_EQ(range.range.networkId, "ABC");
  EXPECT_EQ(range.range.lowBound, 1);
  EXPECT_EQ(range.range.highBound, 100);
  EXPECT_EQ(range.range.typeLetter, 'R');
  // Each column is the one before it plus the field and its colon: NETCONF= has 8 bytes, so the id
  // is at 9, then 9 + 4 = 13, 13 + 2 = 15 and 15 + 4 = 19.
  EXPECT_EQ(range.columns, (std::array<std::size_t, 4>{9, 13, 15, 19}));
  // A bound that is not a number counts as 0 and is no reason to refuse the line as long as the
  // order of the bounds holds; the next check shows that equal bounds are in order.
  EXPECT_EQ(entryOf("NETCONF=ABC:x:10:P").range.lowBound, 0);
  EXPECT_EQ(entryOf("NETCONF=ABC:5:5:S").range.highBound, 5);

  Entry forum = entryOf("CONF=ABC:Chess Club:12:p");
  EXPECT_EQ(forum.forum.networkId, "ABC");
  EXPECT_EQ(forum.forum.name, "Chess Club");
  EXPECT_EQ(forum.forum.numberText, "12");
  EXPECT_EQ(forum.forum.typeLetter, 'P');
  // The name is counted with its inner blank: CONF= puts the id at 6, the name at 10, the number
  // at 10 + 11 = 21 and the type at 21 + 3 = 24.
  EXPECT_EQ(forum.columns, (std::array<std::size_t, 4>{6, 10, 21, 24}));
  // An empty number is accepted and stays empty text; it is not turned into "0".
  EXPECT_EQ(entryOf("CONF=ABC:Chess Club::R").forum.numberText, "");
  EXPECT_EQ(entryOf("CONF=ABC:Abc:1:P").forum.name, "Abc");
  EXPECT_EQ(entryOf("CONF=ABC:" + std::string(13, 'n') + ":1:P").forum.name.size(), 13U);
}

// The lines mix keys with and without fields, and repeat NETCONF= and NDESC= with other values, so
// that anything left over from an earlier line would show.
TEST(ReadEntryLine, AnEntryKeptFromLineToLineReadsAsAFreshOne) {
  // What the validation pass takes of each line: its key, value, columns
  // and the parts of its own key, whatever the lines before it left.
  const std::string_view lines[] = {
      "NETCONF=ABC:1:100:r", "SORT=A", "NDESC=ABC:North", "CONF=ABC:Chess Club:12:p", "INPUT=X",
      "NETCONF=DE:2:3:S",    "SORT=X", "XCNF=@X1F",       "NDESC=Q:Quiet Net"};
  // Declared outside the loop on purpose: a new Entry for each line would hide leftovers.
  Entry kept;
  for (std::string_view line : lines) {
    SCOPED_TRACE(line);
    const std::optional<Refusal> refusal = readEntryLine(line, kept);
    EntryReading fresh = readEntryLine(line);
    // Has to hold before going on, since std::get below throws when the two readings disagree.
    ASSERT_EQ(refusal.has_value(), std::holds_alternative<Refusal>(fresh));
    // After a refusal the kept entry means nothing, so just the cause is compared. The same entry
    // still goes into the next line, XCNF=@X1F, which shows that a refusal does not spoil later
    // readings.
    if (refusal) {
      EXPECT_EQ(refusal->cause, std::get<Refusal>(fresh).cause);
      continue;
    }
    const Entry& entry = std::get<Entry>(fresh);
    EXPECT_EQ(kept.key, entry.key);
    EXPECT_EQ(kept.value, entry.value);
    // Includes the zeros for fields a key lacks: after NETCONF= left 9, 13, 15, 19, the line
    // SORT=A must give 6, 0, 0, 0.
    EXPECT_EQ(kept.columns, entry.columns);
    // Compares the parts of this line's own key and no others, because the kept entry may still
    // hold the parts of earlier lines.
    switch (entry.key->key) {
      case EntryKey::kNetworkDescription:
        EXPECT_EQ(kept.network.networkId, entry.network.networkId);
        EXPECT_EQ(kept.network.description, entry.network.description);
        break;
      case EntryKey::kNetworkRange:
        EXPECT_EQ(kept.range.networkId, entry.range.networkId);
        EXPECT_EQ(kept.range.lowBound, entry.range.lowBound);
        EXPECT_EQ(kept.range.highBound, entry.range.highBound);
        EXPECT_EQ(kept.range.typeLetter, entry.range.typeLetter);
        break;
      case EntryKey::kForum:
        EXPECT_EQ(kept.forum.networkId, entry.forum.networkId);
        EXPECT_EQ(kept.forum.name, entry.forum.name);
        EXPECT_EQ(kept.forum.numberText, entry.forum.numberText);
        EXPECT_EQ(kept.forum.typeLetter, entry.forum.typeLetter);
        break;
      // The remaining keys have no parts beyond the value and columns compared above.
      default:
        break;
    }
  }
}

// Holds findKey to the answer of a simple search that tries the listed keys in turn, over lines
// that are nearly keys.
TEST(ReadEntryLine, AKeyIsFoundAsTryingEveryKeyFindsIt) {
  // Each key ends in its one "=", so no key is the beginning of another. At most one can match a
  // line, and the order of the list does not matter.
  const std::string keys[] = {
      "NDESC=", "NETCONF=", "CONF=", "INPUT=", "OUTPUT=", "SORT=", "NUMCOL=", "BLINE=", "NETLINE=",
      "XCNF=",  "XTYP=",    "XCFN=", "XHDB=",  "XBBS=",   "XNET=", "XBBG=",   "XMRE="};
  auto everyKey = [&keys](std::string_view line) -> std::string_view {
    for (const std::string& key : keys) {
      // The length is checked first, so that a line shorter than the key is not compared by a
      // cut-off piece.
      if (line.size() >= key.size() && equalIgnoringCase(line.substr(0, key.size()), key)) {
        return key;
      }
    }
    return {};
  };
  // A zero byte has to be given with a count, since a string made from the literal "\0" would be
  // empty.
  std::vector<std::string> lines = {"", "=", "X", std::string(1, '\0'), "\xFF"};
  for (const std::string& key : keys) {
    // Catches a key misspelt in this list, which would otherwise make the reference search wrong.
    ASSERT_NE(keyNamed(key), nullptr) << key;
    // Cut short, in small letters, and with each byte changed by a bit:
    // the case bit of a letter keeps the key, of "=" or any other bit not.
    for (std::size_t size = 0; size <= key.size(); ++size) lines.push_back(key.substr(0, size));
    std::string small;
    for (char c : key) small += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    lines.push_back(small + "A");
    for (std::size_t i = 0; i < key.size(); ++i) {
      // For "S" (0x53), 0x01 gives "R", 0x20 gives "s", 0x40 gives a control byte and 0x80 a byte
      // outside ASCII. On "=" (0x3D), 0x20 gives 0x1D, which must not pass for "=".
      for (unsigned bit : {0x01U, 0x20U, 0x40U, 0x80U}) {
        std::string line = key + "A:B";
        line[i] = static_cast<char>(static_cast<unsigned char>(line[i]) ^ bit);
        lines.push_back(line);
      }
    }
    // A zero byte after the key belongs to the value and leaves the match alone; one before the
    // key prevents it.
    lines.push_back(key + std::string(1, '\0'));
    lines.push_back(std::string(1, '\0') + key);
  }
  for (const std::string& line : lines) {
    const KeyInfo* found = findKey(line);
    // Null from findKey becomes an empty view, which is also what the search returns when nothing
    // matches.
    EXPECT_EQ(found == nullptr ? std::string_view() : found->text, everyKey(line))
        << testing::PrintToString(line);
  }
}

TEST(ReadEntryLine, OneKeyMatch) {
  // A key is its full text with "=", in any letter case, at the line's start.
  EXPECT_EQ(findKey("conf=x")->text, "CONF=");
  // Must give NETCONF= although the line also contains CONF=, because a match counts from the
  // first byte.
  EXPECT_EQ(findKey("NetConf=x")->text, "NETCONF=");
  EXPECT_EQ(findKey("CONF"), nullptr);
  EXPECT_EQ(findKey(" CONF=x"), nullptr);
  // The member pointer decides which colour setting the value is stored in, so two keys with
  // swapped fields would be caught here.
  EXPECT_EQ(findKey("XCNF=")->colour, &Settings::nameColour);
  EXPECT_EQ(findKey("XMRE=")->colour, &Settings::moreColour);
}

}  // namespace
}  // namespace orvanel
