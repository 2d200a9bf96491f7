#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads what a program sends to a VT-style terminal (UTF-8 text, control
// bytes and CSI sequences) as steps a terminal carries out, one at a time.
// No system calls: a console that prints escape sequences as text is driven
// from these steps, and so is the tests' terminal.
namespace orvanel {

// Colours in force, as ANSI numbers (0 black, 1 red, 2 green, 3 yellow,
// 4 blue, 5 magenta, 6 cyan, 7 white; 8 to 15 the bright forms); -1 is the
// terminal's own colour.
struct EscapeColours {
  int foreground = -1;
  int background = -1;
  bool bold = false;  // SGR 1: the foreground shown bright
  bool operator==(const EscapeColours&) const = default;
};

enum class EscapeStepKind : std::uint8_t {
  kCharacter,    // one character to show: character, utf8
  kControl,      // one byte below 32 or 127 (CR, LF, BEL, ...): character
  kMoveTo,       // CSI row;column H (or f): row, column, from 1
  kMoveBy,       // CSI n A/B/C/D: row and column as signed steps
  kEraseScreen,  // CSI n J: erase 0 to the end, 1 from the start, 2 all
  kEraseLine,    // CSI n K: the same within the cursor's row
  kColours,      // CSI ... m: colours, the colours in force after it
  kOther,        // any other sequence, read whole and nothing to do: final
};

struct EscapeStep {
  EscapeStepKind kind = EscapeStepKind::kOther;
  char32_t character = 0;  // U+FFFD for bytes that are no UTF-8
  char utf8[4] = {};       // the character's bytes, as sent (U+FFFD encoded)
  std::uint8_t utf8Length = 0;
  int row = 0;
  int column = 0;
  int erase = 0;
  EscapeColours colours;
  char final = 0;  // the sequence's last byte, for kOther
};

// What one stream has read so far: a sequence or character cut at the end
// of the last input, and the colours in force.
struct EscapeReader {
  std::string held;
  EscapeColours colours;
};

// Takes the next whole step from input (held bytes first), advancing input
// past what it used; false when no whole step is left, and then what input
// held is kept in reader for the next call. A CSI sequence that runs past
// 64 bytes is dropped as kOther, so held stays small.
bool readEscapeStep(EscapeReader& reader, std::string_view& input, EscapeStep& step);

}  // namespace orvanel
