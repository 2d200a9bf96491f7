#include "console/count_writer.h"

#include <algorithm>
#include <array>
#include <limits>

#include "console/console.h"

namespace orvanel {

bool CountWriter::step(Screen& screen, CursorPosition position, std::uint64_t count, Colour colour,
                       Colour after) {
  if (!standsAt(screen, position, colour, after)) return false;
  const bool up = count == last_ + 1;
  const bool down = last_ > 0 && count == last_ - 1;
  // A count has at most 20 digits.
  Cell* const digit = &screen.cells[lastDigit_];
  // The same count changes no digit. stepDigits refuses 99 to 100 and 100 to 99 with the cells
  // untouched, and the caller then writes the count whole.
  if (count != last_ && !(up && stepDigits<true, 21>(digit, digits_)) &&
      !(down && stepDigits<false, 21>(digit, digits_))) {
    return false;
  }
  screen.row = position.row;
  screen.column = endColumn_;
  screen.wrapPending = endWrap_;
  screen.colour = after;
  last_ = count;
  return true;
}

void CountWriter::remember(const Screen& screen, CursorPosition position, std::uint64_t count,
                           int digits, Colour colour, Colour after) {
  changes_ = screen.changes;
  at_ = std::bit_cast<std::uint64_t>(position);
  colours_ = static_cast<std::uint16_t>(colour | after << 8);
  last_ = count;
  digits_ = digits;
  // Rows and columns count from 1, cells from 0. A blank takes position.column, so three digits
  // written at row 1, column 1 stand in cells 1 to 3 and the index is 3.
  lastDigit_ = static_cast<std::size_t>(position.row - 1) * kScreenColumns +
               static_cast<std::size_t>(position.column - 1 + digits);
  endColumn_ = screen.column;
  endWrap_ = screen.wrapPending;
}

std::uint64_t CountWriter::boundOfDigits(bool up) const {
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
  if (!up && digits_ == 1) return 0;
  std::uint64_t bound = up ? 9 : 1;
  for (int i = 1; i < digits_; ++i) {
    // Three digits give 9, 99, 999 going up and 1, 10, 100 going down. Twenty nines exceed 64
    // bits, so that bound is kMost.
    bound = up ? (bound > kMost / 10 ? kMost : bound * 10 + 9) : bound * 10;
  }
  return bound;
}

void CountWriter::jumpTo(Screen& screen, std::uint64_t to, std::uint32_t steps) {
  Cell* digit = &screen.cells[lastDigit_];
  std::uint64_t value = to;
  // The value must have exactly digits_ digits: fewer would show leading zeros, more would lose
  // the highest.
  for (int i = 0; i < digits_; ++i, value /= 10) {
    digit[-i].byte = static_cast<std::uint8_t>('0' + value % 10);
  }
  inlineSteps_ += steps;
  last_ = to;
}

namespace {

// "00", "01", ... "99", one after another.
constexpr std::array<std::uint8_t, 200> kDigitPairs = [] {
  std::array<std::uint8_t, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<std::uint8_t>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<std::uint8_t>('0' + i % 10);
  }
  return pairs;
}();

// A count has at most 20 digits; the powers of ten are compared, not divided.
int digitsOf(std::uint64_t count) {
  int digits = 1;
  for (std::uint64_t bound = 10; digits < 20 && count >= bound; bound *= 10) ++digits;
  return digits;
}

// True when a count of digits digits at position stands whole on its row, as
// remember asks: the move to it is not clamped and its text neither wraps
// nor scrolls.
bool fitsOnItsRow(CursorPosition position, int digits) {
  return position.row >= 1 && position.row <= kScreenRows && position.column >= 1 &&
         position.column + digits + 1 <= kScreenColumns;
}

// The screen as writing " count " at position in colour, then setting colour
// after, leaves it when counts of up to widest digits were written there in
// the same colour just before: the cells of the wider ones that " count "
// does not cover hold the blank that ended each shorter one after them;
// widest 0 for none. The count and the widest stand on their row
// (fitsOnItsRow). Returns count's digits.
int putCountInPlace(Screen& screen, CursorPosition position, std::uint64_t count, int widest,
                    Colour colour, Colour after) {
  const int digits = digitsOf(count);
  Cell* const cell = &screen.cells[static_cast<std::size_t>(position.row - 1) * kScreenColumns +
                                   static_cast<std::size_t>(position.column - 1)];
  cell[0] = Cell{' ', colour};
  // The digits from the last, two at a time: half the divisions.
  Cell* digit = cell + digits;
  for (; count >= 100; count /= 100, digit -= 2) {
    const std::size_t pair = 2 * static_cast<std::size_t>(count % 100);
    digit[0] = Cell{kDigitPairs[pair + 1], colour};
    digit[-1] = Cell{kDigitPairs[pair], colour};
  }
  if (count >= 10) {
    const std::size_t pair = 2 * static_cast<std::size_t>(count);
    digit[0] = Cell{kDigitPairs[pair + 1], colour};
    digit[-1] = Cell{kDigitPairs[pair], colour};
  } else {
    digit[0] = Cell{static_cast<std::uint8_t>('0' + count), colour};
  }
  cell[digits + 1] = Cell{' ', colour};
  for (int i = digits + 2; i <= widest + 1; ++i) cell[i] = Cell{' ', colour};
  ++screen.changes;
  screen.row = position.row;
  const int end = position.column + digits + 1;  // the column of the closing blank
  screen.wrapPending = end == kScreenColumns;
  screen.column = screen.wrapPending ? kScreenColumns : end + 1;
  if (screen.row > screen.lowestWritten) screen.lowestWritten = screen.row;
  screen.colour = after;
  return digits;
}

}  // namespace

int writeCountPlainly(Console& console, CursorPosition position, std::uint64_t count, Colour colour,
                      Colour after) {
  // Twenty digits and two blanks take 22 bytes; the text is built backwards from the end.
  char text[24];
  char* end = text + sizeof text;
  char* p = end;
  *--p = ' ';
  std::uint64_t value = count;
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  *--p = ' ';
  consoleMoveTo(console, position);
  consoleSetColour(console, colour);
  consoleWrite(console, std::string_view(p, static_cast<std::size_t>(end - p)));
  consoleSetColour(console, after);
  return static_cast<int>(end - p) - 2;
}

void consoleStepCount(Console& console, CursorPosition position, std::uint64_t count, Colour colour,
                      Colour after) {
  console.takeCountSteps();
  if (console.counts_.step(console.screen_, position, count, colour, after)) {
    console.maybeDraw();
    return;
  }
  // Only a count on one row, all of whose cells are on the screen model and
  // which is not also written straight through, is set in its cells and
  // stepped in place next time; any other is written the long way.
  const bool inPlace = console.cleared_ && !console.transcriptWritten_;
  if (inPlace && fitsOnItsRow(position, digitsOf(count))) {
    const int digits = putCountInPlace(console.screen_, position, count, 0, colour, after);
    console.counts_.remember(console.screen_, position, count, digits, colour, after);
    // The one draw the text of the count would have asked for.
    console.maybeDraw();
    return;
  }
  writeCountPlainly(console, position, count, colour, after);
  console.counts_.forget();
}

void Console::takeCountSteps() {
  writesSinceClock_ += counts_.takeInlineSteps();
  pollInterrupt();
}

template <bool up>
void Console::writeCountRun(CursorPosition position, std::uint64_t first, std::uint64_t last,
                            Colour colour, Colour after) {
  // The plain view sends nothing before the run ends or a key is awaited:
  // of the counts between, written in turn, only the cells they leave are
  // ever seen, and those are the last count's, then the closing blanks of
  // the shorter ones over the digits of the wider. The interrupts are
  // polled first, as the first count's write would.
  const int widest = digitsOf(up ? last : first);
  if (mode_ == ConsoleMode::kTranscript && cleared_ && !transcriptWritten_ &&
      fitsOnItsRow(position, widest)) {
    takeCountSteps();
    const int digits = putCountInPlace(screen_, position, last, widest, colour, after);
    counts_.remember(screen_, position, last, digits, colour, after);
    return;
  }
  std::uint64_t count = first;
  consoleWriteCount(*this, position, count, colour, after);
  bool jumped = false;
  while (up ? count < last : count > last) {
    if (counts_.standsAt(screen_, position, colour, after) && counts_.last() == count) {
      // The counts on to the highest or lowest one of as many digits would
      // each change only digits, so the last of them is what they leave.
      const std::uint64_t bound = counts_.boundOfDigits(up);
      const std::uint64_t to = up ? std::min(bound, last) : std::max(bound, last);
      if (to != count) {
        // They count as writes for the draw clock, which only asks whether
        // there were enough.
        const std::uint64_t steps = up ? to - count : count - to;
        counts_.jumpTo(
            screen_, to,
            static_cast<std::uint32_t>(std::min<std::uint64_t>(steps, kWritesPerClockLook)));
        count = to;
        jumped = true;
        continue;
      }
    }
    count = up ? count + 1 : count - 1;
    consoleWriteCount(*this, position, count, colour, after);
  }
  if (jumped) {
    takeCountSteps();
    maybeDraw();
  }
}

void consoleWriteCountsDown(Console& console, CursorPosition position, std::uint64_t first,
                            std::uint64_t last, Colour colour, Colour after) {
  console.writeCountRun<false>(position, first, last, colour, after);
}

void consoleWriteCountsUp(Console& console, CursorPosition position, std::uint64_t first,
                          std::uint64_t last, Colour colour, Colour after) {
  console.writeCountRun<true>(position, first, last, colour, after);
}

}  // namespace orvanel
