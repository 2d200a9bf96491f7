#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "terminal/colour.h"
#include "terminal/screen.h"

namespace orvanel {

struct Console;

// Steps the count whose last digit is in the cell last, of digits digits,
// by one, changing at most most of its last digits; false, with the cells
// untouched, when more would change or the number of digits would. The
// fast paths give most as a constant, which unrolls the loop.
template <bool up, int most>
inline bool stepDigits(Cell* last, int digits) {
  constexpr std::uint8_t kFrom = up ? '9' : '0';
  constexpr std::uint8_t kTo = up ? '0' : '9';
  constexpr int kStep = up ? 1 : -1;
  // Nine steps in ten change the last digit alone.
  if (last->byte != kFrom) [[likely]] {
    last->byte = static_cast<std::uint8_t>(last->byte + kStep);
    return true;
  }
  int rolled = 1;  // last digits that roll over, from 9 to 0 or from 0 to 9
  while (rolled < most && rolled < digits && last[-rolled].byte == kFrom) ++rolled;
  if (rolled == most || rolled == digits) return false;
  Cell& stepped = last[-rolled];
  // Down from 10...0 the number of digits changes.
  if (!up && rolled == digits - 1 && stepped.byte == '1') return false;
  stepped.byte = static_cast<std::uint8_t>(stepped.byte + kStep);
  for (int i = 0; i < rolled; ++i) last[-i].byte = kTo;
  return true;
}

// The count the console last wrote in place, so that the next one at the
// same place changes only the digits that differ: the listing writes a
// count for every record of every pass.
//
// What it knows holds while the screen's change count is the one recorded
// with it: nothing but this writer has touched the screen since, so the
// count's digits stand in the cells recorded, the cursor stands after it and
// the colour in force is the one written after it. Every fast path below
// starts from standsAt and keeps that true.
struct CountWriter {
  // True when the count last written at position in colour, then after, is
  // known to stand there still.
  bool standsAt(const Screen& screen, CursorPosition position, Colour colour, Colour after) const {
    return changes_ == screen.changes && at_ == std::bit_cast<std::uint64_t>(position) &&
           colours_ == (colour | after << 8);
  }

  // Steps the count standing at position to count when that is one below
  // it and changes at most its two last digits, or one above and changes
  // only its last: at least every hundredth count is left to the general
  // case (step), which looks for interrupts and draws. False, with nothing
  // changed, for any other count.
  bool stepInline(Screen& screen, CursorPosition position, std::uint64_t count, Colour colour,
                  Colour after) {
    if (count + 1 == last_) {
      if (!standsAt(screen, position, colour, after) ||
          !stepDigits<false, 2>(&screen.cells[lastDigit_], digits_)) {
        return false;
      }
    } else if (count == last_ + 1) {
      if (!standsAt(screen, position, colour, after) ||
          !stepDigits<true, 1>(&screen.cells[lastDigit_], digits_)) {
        return false;
      }
    } else {
      return false;
    }
    last_ = count;
    ++inlineSteps_;
    return true;
  }

  // Sets the count standing at position to count, when that is the same or
  // one off and has as many digits, and the cursor and colour as writing it
  // would; false, with nothing changed, otherwise.
  bool step(Screen& screen, CursorPosition position, std::uint64_t count, Colour colour,
            Colour after);

  // Records the count of digits digits just written at position, " count "
  // in colour then after, whose cells all stand on its row; the screen is as
  // writing it left it.
  void remember(const Screen& screen, CursorPosition position, std::uint64_t count, int digits,
                Colour colour, Colour after);
  // Forgets the count: none stands anywhere.
  void forget() { changes_ = ~std::uint64_t{0}; }

  // The count standing, and the last one of as many digits on the way up
  // (99...9) or down (10...0, or 0 for one digit).
  std::uint64_t last() const { return last_; }
  std::uint64_t boundOfDigits(bool up) const;
  // Sets the digits of the count standing to to, of as many digits, as the
  // counts between would have; steps of them count as inline steps.
  void jumpTo(Screen& screen, std::uint64_t to, std::uint32_t steps);

  // The counts stepped since the last call, which count as writes for the
  // console's draw clock.
  std::uint32_t takeInlineSteps() {
    const std::uint32_t steps = inlineSteps_;
    inlineSteps_ = 0;
    return steps;
  }

 private:
  // No count of screen.changes is ever ~0: nothing is known.
  std::uint64_t changes_ = ~std::uint64_t{0};
  std::uint64_t at_ = 0;       // the position, as its bits
  std::uint16_t colours_ = 0;  // its colour and the colour after it
  std::uint64_t last_ = 0;
  int digits_ = 0;
  std::size_t lastDigit_ = 0;  // index of the cell of its last digit
  int endColumn_ = 0;          // the cursor after it
  bool endWrap_ = false;
  std::uint32_t inlineSteps_ = 0;
};

// The reference every count written through the console equals: " count "
// at position in colour, then the colour after, written the long way as a
// move, a colour, the text and a colour. Returns the number of digits.
int writeCountPlainly(Console& console, CursorPosition position, std::uint64_t count, Colour colour,
                      Colour after);

}  // namespace orvanel
