/*
 * Turns a stream of terminal output into single steps, whatever places the input is cut at.
 * readEscapeStep tries readOne, which sends bytes that begin with an escape to readSequence and
 * others to readCharacter. Each reports a whole step and the bytes it used, or a cut. Cut bytes
 * wait in the reader's held string and are read again from their start when more input comes. The
 * colours in force also live in the reader, as a rendition sequence changes only what it names.
 */
#include "terminal/escape_reader.h"

#include <vector>

namespace orvanel {

namespace {

constexpr char kEscape = '\x1b';
// Counts the whole sequence, escape and final byte included.
constexpr std::size_t kLongestSequence = 64;
// A digit is still taken while the value is at or below this, so a parameter can reach 99999 but
// not overflow an int.
constexpr int kLargestParameter = 9999;
constexpr char32_t kReplacement = 0xFFFD;

// kCut means the bytes so far are a valid beginning; used and step then carry no result.
enum class Read : std::uint8_t { kStep, kCut };

// Bytes may be empty for the replacement character, whose own encoding is put in. Otherwise they
// are the one to four bytes that step.utf8 has room for.
void setCharacter(EscapeStep& step, char32_t character, std::string_view bytes) {
  step.kind = EscapeStepKind::kCharacter;
  step.character = character;
  if (character == kReplacement) bytes = "\xef\xbf\xbd";
  step.utf8Length = static_cast<std::uint8_t>(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) step.utf8[i] = bytes[i];
}

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// One character from bytes (not empty, not an escape).
Read readCharacter(std::string_view bytes, std::size_t& used, EscapeStep& step) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  // Holds for control bytes, ASCII and broken leads; only a complete longer character raises it.
  used = 1;
  if (lead < 0x20 || lead == 0x7F) {
    step.kind = EscapeStepKind::kControl;
    step.character = lead;
    return Read::kStep;
  }
  if (lead < 0x80) {
    setCharacter(step, lead, bytes.substr(0, 1));
    return Read::kStep;
  }
  std::size_t length = 0;
  char32_t code = 0;
  // The second byte's range for each lead, so that overlong forms and
  // surrogates are no characters.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 could only start overlong forms, and leads above F4 would pass U+10FFFF, so these
  // fall to the replacement branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    setCharacter(step, kReplacement, {});
    return Read::kStep;
  }
  for (std::size_t i = 1; i < length; ++i) {
    // Reached only if the bytes so far fit; a wrong byte gives a replacement at once instead of
    // waiting for more input.
    if (i >= bytes.size()) return Read::kCut;
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const bool fits = i == 1 ? byte >= low && byte <= high : isContinuation(byte);
    if (!fits) {
      // The lead alone is a stray byte; what follows is read again.
      setCharacter(step, kReplacement, {});
      return Read::kStep;
    }
    code = code << 6 | (byte & 0x3F);
  }
  used = length;
  setCharacter(step, code, bytes.substr(0, length));
  return Read::kStep;
}

// There is at least one value, so callers may use values[0] unchecked. An omitted parameter is 0:
// ";5" gives 0 and 5. Bytes other than digits and semicolons are skipped.
std::vector<int> parametersOf(std::string_view text) {
  std::vector<int> values(1, 0);
  for (char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9' && values.back() <= kLargestParameter) {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

// Codes apply from left to right, so in "0;93;40" the reset comes first, then foreground 11 and
// background 0. An empty list arrives as a single 0 and resets too. Codes not named here change
// nothing.
void applyRendition(EscapeColours& colours, const std::vector<int>& values) {
  for (int value : values) {
    if (value == 0) {
      colours = EscapeColours{};
    } else if (value == 1) {
      colours.bold = true;
    } else if (value == 22) {
      colours.bold = false;
    } else if (value >= 30 && value <= 37) {
      colours.foreground = value - 30;
    } else if (value >= 90 && value <= 97) {
      colours.foreground = value - 90 + 8;
    } else if (value == 39) {
      colours.foreground = -1;
    } else if (value >= 40 && value <= 47) {
      colours.background = value - 40;
    } else if (value >= 100 && value <= 107) {
      colours.background = value - 100 + 8;
    } else if (value == 49) {
      colours.background = -1;
    }
  }
}

// A count of steps: 0 and no parameter mean 1.
int stepsOf(int value) {
  return value > 0 ? value : 1;
}

void carryOut(EscapeReader& reader, char final, std::string_view parameters, EscapeStep& step) {
  const bool privateForm = !parameters.empty() && parameters[0] >= '<' && parameters[0] <= '?';
  const std::vector<int> values = parametersOf(parameters);
  step.kind = EscapeStepKind::kOther;
  step.final = final;
  // Private forms stop here, so one that ends in m leaves the colours alone.
  if (privateForm) return;
  switch (final) {
    case 'H':
    case 'f':
      step.kind = EscapeStepKind::kMoveTo;
      step.row = stepsOf(values[0]);
      step.column = values.size() > 1 ? stepsOf(values[1]) : 1;
      break;
    case 'A':
    case 'B':
    case 'C':
    case 'D': {
      step.kind = EscapeStepKind::kMoveBy;
      const int steps = stepsOf(values[0]);
      // Rows grow downwards and columns to the right, so A and D are negative.
      step.row = final == 'A' ? -steps : final == 'B' ? steps : 0;
      step.column = final == 'D' ? -steps : final == 'C' ? steps : 0;
      break;
    }
    case 'J':
    case 'K':
      step.kind = final == 'J' ? EscapeStepKind::kEraseScreen : EscapeStepKind::kEraseLine;
      step.erase = values[0];
      break;
    case 'm':
      applyRendition(reader.colours, values);
      step.kind = EscapeStepKind::kColours;
      step.colours = reader.colours;
      break;
    default:
      break;
  }
}

// One sequence from bytes, which begin with an escape.
Read readSequence(EscapeReader& reader, std::string_view bytes, std::size_t& used,
                  EscapeStep& step) {
  if (bytes.size() < 2) return Read::kCut;
  if (bytes[1] != '[') {
    used = 2;  // a two-byte sequence (ESC 7, ESC c, ...)
    step.kind = EscapeStepKind::kOther;
    step.final = bytes[1];
    return Read::kStep;
  }
  std::size_t end = 2;
  // Parameter bytes, then intermediate bytes, then the final byte.
  while (end < bytes.size() && end < kLongestSequence &&
         !(bytes[end] >= '@' && bytes[end] <= '~')) {
    ++end;
  }
  // This must come before the test for a cut: 64 bytes without a final byte would otherwise be
  // held and grow with each further byte. What follows the dropped bytes is read as ordinary
  // input.
  if (end >= kLongestSequence) {
    used = end;
    step.kind = EscapeStepKind::kOther;
    step.final = 0;
    return Read::kStep;
  }
  if (end >= bytes.size()) return Read::kCut;
  used = end + 1;
  carryOut(reader, bytes[end], bytes.substr(2, end - 2), step);
  return Read::kStep;
}

// Needs at least one byte. A cut leaves the reader unchanged, because carryOut runs only once the
// final byte is there, so the same bytes can be tried again.
Read readOne(EscapeReader& reader, std::string_view bytes, std::size_t& used, EscapeStep& step) {
  step = EscapeStep{};
  if (bytes[0] == kEscape) return readSequence(reader, bytes, used, step);
  return readCharacter(bytes, used, step);
}

}  // namespace

bool readEscapeStep(EscapeReader& reader, std::string_view& input, EscapeStep& step) {
  std::size_t used = 0;
  // Held bytes are completed one input byte at a time: a step may end
  // within them or with the byte just taken.
  while (!reader.held.empty()) {
    if (readOne(reader, reader.held, used, step) == Read::kStep) {
      // Bytes may remain: with C3 held and "(" taken, the step is a replacement that uses one
      // byte, and "(" stays for the next call.
      reader.held.erase(0, used);
      return true;
    }
    if (input.empty()) return false;
    reader.held.push_back(input[0]);
    input.remove_prefix(1);
  }
  if (input.empty()) return false;
  if (readOne(reader, input, used, step) == Read::kStep) {
    input.remove_prefix(used);
    return true;
  }
  // A cut means that all the remaining input belongs to one unfinished step. It is copied because
  // the view's bytes belong to the caller.
  reader.held.assign(input);
  input = {};
  return false;
}

}  // namespace orvanel
