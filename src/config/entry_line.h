#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "state/settings.h"

namespace orvanel {

enum class EntryKey {
  kNetworkDescription,
  kNetworkRange,
  kForum,
  kInput,
  kOutput,
  kSort,
  kNumberColumn,
  kBottomLine,
  kNetLine,
  kColour,
};

struct KeyInfo {
  std::string_view text;  // "NDESC=", upper case, "=" included
  EntryKey key;
  std::string Settings::*colour;  // a colour key's field, else nullptr
};

// The key a line begins with, its first bytes compared without regard to
// ASCII letter case; nullptr when none does. The one match of keys.
const KeyInfo* findKey(std::string_view line);

// The key the text names exactly (upper case, "=" included), or nullptr.
const KeyInfo* keyNamed(std::string_view key);

// How the screen shows a refused line: which of its fixed reports.
enum class RefusalDisplay {
  kInvalidEntry,       // the line, an empty line, the two invalid-entry messages
  kNumberColumn,       // " Valid Entries = LEFT or RIGHT "
  kBottomLine,         // " Too Long! Maximum = 70 Characters "
  kNetLine,            // " Too Long! Maximum = 78 Characters "
  kColour,             // " Invalid Color Codes... "
  kNetworkDefinition,  // an empty line, then " Entry too long!!...... "
  kDefinition,         // " Invalid Entry !!...... " after an empty line in red
};

// The first message of the display, padded as the screen shows it.
std::string_view refusalMessage(RefusalDisplay display);

struct Refusal {
  RefusalDisplay display = RefusalDisplay::kInvalidEntry;
  std::size_t column = 1;          // the byte at fault, from 1; one past the end for a missing part
  std::string cause;               // what was found and what is expected
  const KeyInfo* key = nullptr;    // the line's key, when it has one
  const KeyInfo* meant = nullptr;  // for a line without one, the key it is nearest to
};

// The parts of an accepted line are views into the line it was read from,
// valid while that line is: the table that takes an entry makes its own
// copies, so reading a line allocates nothing.

// NDESC=ID:DESCRIPTION
struct ConfiguredNetwork {
  std::string_view networkId;
  std::string_view description;  // 2 to 17 characters
};

// NETCONF=ID:LOW:HIGH:TYPE
struct ConfiguredRange {
  std::string_view networkId;
  double lowBound = 0;
  double highBound = 0;
  char typeLetter = 'P';  // 'P', 'R' or 'S', in capitals
};

// CONF=ID:NAME:NUMBER:TYPE
struct ConfiguredForum {
  std::string_view networkId;
  std::string_view name;
  std::string_view numberText;  // as written
  char typeLetter = 'P';
};

// An accepted line, as the run takes it.
struct Entry {
  const KeyInfo* key = nullptr;
  std::string_view value;     // the text after "=", as written
  ConfiguredNetwork network;  // NDESC=
  ConfiguredRange range;      // NETCONF=
  ConfiguredForum forum;      // CONF=
  // The column of each field after "=" (the id and the fields after each
  // colon); 0 for a field the key does not have.
  std::array<std::size_t, 4> columns{};
};

using EntryReading = std::variant<Entry, Refusal>;

// One entry line judged on its own: the entry it gives (its parts views into
// line), or why it is refused. Touches nothing; the tables' capacities are
// the caller's to keep. Only a refusal builds text.
EntryReading readEntryLine(std::string_view line);

// The same into entry, which a caller may keep from line to line so that
// nothing is made afresh for each: an accepted line sets its key, value and
// columns and the parts of its key (the parts of other keys are left as
// they were); a refused one gives why, and entry is then of no use.
std::optional<Refusal> readEntryLine(std::string_view line, Entry& entry);

// The colour rule: four characters, "@X", and a fourth character whose code is
// not above that of "F". The third character is not examined.
bool isValidColourCode(std::string_view value);

// The text as an operator reads it in a message: quoted, with a tab, another
// control byte or a trailing blank named after it.
std::string quoted(std::string_view text);

// True when the text is a decimal number to its last byte (blanks before it,
// a sign, digits and a fraction, as numericValue reads them).
bool isWholeNumber(std::string_view text);

// A bound or number as a message shows it: "12", "2.5".
std::string numberText(double value);

}  // namespace orvanel
