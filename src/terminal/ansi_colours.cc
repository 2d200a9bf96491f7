#include "terminal/ansi_colours.h"

namespace orvanel {

namespace {

// A code as decimal digits, without allocating: the live view sends a
// colour for every stretch of cells it draws.
struct Digits {
  char text[12];
  std::size_t size = 0;
};

Digits digitsOf(int code) {
  Digits d;
  char reversed[12];
  unsigned value = static_cast<unsigned>(code);
  do {
    reversed[d.size++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (std::size_t i = 0; i < d.size; ++i) d.text[i] = reversed[d.size - 1 - i];
  return d;
}

}  // namespace

void appendSelectGraphic(std::string& out, std::span<const int> codes, std::size_t longest) {
  std::size_t length = 0;  // parameter bytes of the open sequence
  bool open = false;
  for (int code : codes) {
    const Digits digits = digitsOf(code);
    if (open && length + 1 + digits.size > longest) {
      out.push_back('m');
      open = false;
    }
    if (open) {
      out.push_back(';');
      ++length;
    } else {
      out.append("\x1b[");
      length = 0;
      open = true;
    }
    out.append(digits.text, digits.size);
    length += digits.size;
  }
  if (open) out.push_back('m');
}

void appendColourPair(std::string& out, int foreground, int background) {
  const int codes[] = {0, ansiForeground(foreground), ansiBackground(background)};
  appendSelectGraphic(out, codes);
}

}  // namespace orvanel
