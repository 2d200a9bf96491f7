#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/support/random.h"

namespace orvanel {
namespace {

constexpr Colour kCount = colourPair(13, 0);
constexpr Colour kOther = colourPair(14, 0);

// Two consoles kept in memory, one written through consoleWriteCount and one
// through its reference, writeCountPlainly; after every step their screens
// must be the same.
struct Pair {
  Console fast;
  Console plain;
  std::string fastOut;
  std::string plainOut;
  int steps = 0;

  Pair() {
    openCaptureConsole(fast, &fastOut);
    openCaptureConsole(plain, &plainOut);
    consoleClear(fast);
    consoleClear(plain);
    consoleSetColour(fast, kNormal);
    consoleSetColour(plain, kNormal);
  }

  void count(CursorPosition at, std::uint64_t value, Colour colour = kCount) {
    consoleWriteCount(fast, at, value, colour, kNormal);
    writeCountPlainly(plain, at, value, colour, kNormal);
    check();
  }

  // The counts first down to last: at once on the fast console, one by one
  // the long way on the other.
  void countsDown(CursorPosition at, std::uint64_t first, std::uint64_t last,
                  Colour colour = kCount) {
    consoleWriteCountsDown(fast, at, first, last, colour, kNormal);
    plainCounts(at, first, last, colour);
  }

  // The counts first up to last, the same way.
  void countsUp(CursorPosition at, std::uint64_t first, std::uint64_t last,
                Colour colour = kCount) {
    consoleWriteCountsUp(fast, at, first, last, colour, kNormal);
    plainCounts(at, first, last, colour);
  }

  // The counts first to last one by one the long way, on the plain console.
  void plainCounts(CursorPosition at, std::uint64_t first, std::uint64_t last, Colour colour) {
    for (std::uint64_t n = first;; n = first > last ? n - 1 : n + 1) {
      writeCountPlainly(plain, at, n, colour, kNormal);
      if (n == last) break;
    }
    check();
  }

  // Anything else, done to both.
  void both(const std::function<void(Console&)>& action) {
    action(fast);
    action(plain);
    check();
  }

  void check() {
    ++steps;
    const Screen& a = consoleScreen(fast);
    const Screen& b = consoleScreen(plain);
    ASSERT_EQ(a.row, b.row) << "step " << steps;
    ASSERT_EQ(a.column, b.column) << "step " << steps;
    ASSERT_EQ(a.wrapPending, b.wrapPending) << "step " << steps;
    ASSERT_EQ(a.colour, b.colour) << "step " << steps;
    ASSERT_EQ(a.lowestWritten, b.lowestWritten) << "step " << steps;
    ASSERT_EQ(a.scrolledOff, b.scrolledOff) << "step " << steps;
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        ASSERT_EQ(cellAt(a, row, column), cellAt(b, row, column))
            << "step " << steps << " row " << row << " column " << column << ": " << rowText(a, row)
            << " | " << rowText(b, row);
      }
    }
  }

  void finish() {
    consoleFinish(fast, false);
    consoleFinish(plain, false);
    EXPECT_EQ(fastOut, plainOut);
  }
};

TEST(ConsoleWriteCount, CountdownsAndCountsUpMatchThePlainWrites) {
  Pair p;
  const CursorPosition at{16, 33};
  // Every change of the number of digits on the way down and up.
  for (std::uint64_t n = 1234; n-- > 0;) p.count(at, n);
  for (std::uint64_t n = 0; n <= 1100; ++n) p.count(at, n);
  for (std::uint64_t n = 100001; n >= 99990; --n) p.count(at, n);
  p.finish();
}

TEST(ConsoleWriteCount, TwoCountdownsOnOneLineAsTheListingWritesThem) {
  Pair p;
  p.both([](Console& c) { consoleWrite(c, "Creating Forum Listing        : PASS #"); });
  const CursorPosition networks = consoleCursor(p.fast);
  p.both([](Console& c) { consoleWrite(c, "    READING Rcd:"); });
  const CursorPosition records = consoleCursor(p.fast);
  for (std::uint64_t n = 12; n-- > 0;) {
    p.count(networks, n, kOther);
    for (std::uint64_t r = 257; r-- > 0;) p.count(records, r, kOther);
  }
  p.finish();
}

TEST(ConsoleWriteCount, ACountAtTheRightEdgeWrapsAsPlainTextDoes) {
  Pair p;
  for (int column : {73, 74, 75, 76, 77, 79, 80}) {
    const CursorPosition at{24, column};
    for (std::uint64_t n = 1003; n >= 990; --n) p.count(at, n);
    p.both([](Console& c) { consoleLineEnd(c); });
  }
  // Row 25: the wrap scrolls the screen.
  for (std::uint64_t n = 12; n-- > 0;) p.count(CursorPosition{25, 76}, n);
  p.finish();
}

TEST(ConsoleWriteCount, WritesMovesAndColoursBetweenCountsAreNotLost) {
  Pair p;
  const CursorPosition at{10, 20};
  p.count(at, 500);
  p.count(at, 499);
  // Text over the count, then the next count.
  p.both([&](Console& c) {
    consoleMoveTo(c, CursorPosition{10, 22});
    consoleWrite(c, "X");
  });
  p.count(at, 498);
  // The cursor moved away and another colour set, without writing.
  p.both([](Console& c) {
    consoleMoveTo(c, CursorPosition{3, 3});
    consoleSetColour(c, kOther);
  });
  p.count(at, 497);
  p.count(at, 496);
  // Jumps, repeats, another colour, a clear and a line end.
  for (std::uint64_t n : {490u, 490u, 489u, 9u, 10u, 11u, 10u, 0u, 1u, 0u}) p.count(at, n);
  p.count(at, 8, kOther);
  p.count(at, 7, kOther);
  p.count(at, 6);
  p.both([](Console& c) { consoleLineEnd(c); });
  p.count(at, 5);
  p.both([](Console& c) { consoleClear(c); });
  p.count(at, 4);
  p.count(at, 3);
  // Positions off the screen are clamped, as a move clamps them.
  p.count(CursorPosition{30, 100}, 77);
  p.count(CursorPosition{30, 100}, 76);
  p.count(CursorPosition{0, 0}, 75);
  p.finish();
}

TEST(ConsoleWriteCount, RunsOfCountsDownMatchThePlainWrites) {
  Pair p;
  const CursorPosition at{12, 40};
  // Runs within one number of digits, across one change and across several,
  // single counts, and runs that start where the last count does not stand.
  p.countsDown(at, 123456, 123400);
  p.countsDown(at, 123399, 99998);
  p.countsDown(at, 99997, 99997);
  p.countsDown(at, 99996, 10);
  p.countsDown(at, 9, 0);
  p.countsDown(at, 5000, 4999);
  p.countsDown(at, 1000, 1000);
  p.countsDown(at, 999, 0);
  p.countsDown(at, 70000, 0);
  p.countsDown(at, 20, 7, kOther);
  p.countsDown(CursorPosition{12, 60}, 100, 1);
  // Text over the count between two runs.
  p.both([](Console& c) {
    consoleMoveTo(c, CursorPosition{12, 42});
    consoleWrite(c, "XY");
  });
  p.countsDown(at, 6, 1);
  // At the right edge, where a count wraps, and on the last row.
  p.countsDown(CursorPosition{20, 76}, 12345, 0);
  p.countsDown(CursorPosition{25, 75}, 1010, 900);
  p.finish();
}

TEST(ConsoleWriteCount, RunsOfCountsUpMatchThePlainWrites) {
  Pair p;
  struct Run {
    CursorPosition at;
    std::uint64_t first;
    std::uint64_t last;
    Colour colour;
  };
  const CursorPosition at{12, 40};
  // Runs within one number of digits, across one change and across several,
  // single counts, runs that start where the last count does not stand or
  // in another colour; at the right edge, where a count wraps, and on the
  // last row.
  const Run runs[] = {{at, 0, 9, kCount},
                      {at, 10, 10, kCount},
                      {at, 11, 12345, kCount},
                      {at, 12347, 99999, kCount},
                      {at, 100000, 100001, kCount},
                      {at, 5, 4999, kCount},
                      {at, 4001, 4999, kOther},
                      {CursorPosition{12, 60}, 1, 100, kCount},
                      {at, 101, 120, kCount},
                      {CursorPosition{20, 76}, 0, 12345, kCount},
                      {CursorPosition{25, 75}, 900, 1010, kCount}};
  for (const Run& run : runs) {
    p.countsUp(run.at, run.first, run.last, run.colour);
    // Between the runs, a single count, a countdown, text over the count.
    if (run.last == 12345) p.count(at, 12346);
    if (run.last == 4999 && run.colour == kCount) p.countsDown(at, 4998, 4000);
    if (run.last == 100) {
      p.both([](Console& c) {
        consoleMoveTo(c, CursorPosition{12, 42});
        consoleWrite(c, "XY");
      });
    }
  }
  p.finish();
}

// Counts of every size written one by one and in runs, up and down, with
// writes, moves, colours, line ends and clears between them, at random from
// a fixed seed: the fast console's screen stays the plain one's.
TEST(ConsoleWriteCount, RandomRunsMatchThePlainWrites) {
  testing::Random random{22};
  auto below = [&](std::uint32_t n) { return (nextNumber(random) >> 8) % n; };
  Pair p;
  for (int action = 0; action < 500 && !::testing::Test::HasFatalFailure(); ++action) {
    const CursorPosition at{1 + static_cast<int>(below(25)), 1 + static_cast<int>(below(80))};
    const std::uint64_t length = below(300);
    // Any count, or one near a change of the number of digits.
    std::uint64_t count = 0;
    if (below(2) == 0) {
      std::uint64_t power = 1;
      for (std::uint32_t k = below(13); k > 0; --k) power *= 10;
      count = power - std::min<std::uint64_t>(power, below(300)) + below(300);
    } else {
      for (std::uint32_t k = 1 + below(12); k > 0; --k) count = count * 10 + below(10);
    }
    const Colour colour = below(3) == 0 ? kOther : kCount;
    switch (below(8)) {
      case 0: {
        const std::string text(below(3), 'x');
        p.both([&](Console& c) {
          consoleMoveTo(c, at);
          consoleWrite(c, text);
        });
        break;
      }
      case 1:
        if (below(10) == 0) {
          p.both([](Console& c) { consoleClear(c); });
        } else {
          p.both([](Console& c) { consoleLineEnd(c); });
        }
        break;
      case 2:
        p.countsDown(at, count, count - std::min(count, length), colour);
        break;
      case 3:
        p.countsUp(at, count, count + length, colour);
        break;
      default: {
        const bool up = below(2) == 0;
        for (std::uint64_t n = 0; n < length && (up || count >= n); ++n) {
          p.count(at, up ? count + n : count - n, colour);
        }
        break;
      }
    }
  }
  p.finish();
}

TEST(ConsoleWriteCount, RunsOfCountsDownBeforeTheFirstClearAreWrittenOneByOne) {
  Console console;
  std::string out;
  openCaptureConsole(console, &out);
  consoleWriteCountsDown(console, CursorPosition{1, 1}, 12, 9, kCount, kNormal);
  consoleFinish(console, false);
  EXPECT_EQ(out, " 12  11  10  9 ");
}

TEST(ConsoleWriteCount, ALiveViewDrawsTheLastCount) {
  Console console;
  std::string out;
  openConsoleWith(console, ConsoleSetup{.mode = ConsoleMode::kLive, .capture = &out});
  consoleClear(console);
  const CursorPosition at{16, 1};
  for (std::uint64_t n = 5000; n-- > 0;) consoleWriteCount(console, at, n, kCount, kNormal);
  consoleFinish(console, false);
  // Each shorter count leaves the blank that ended the one before.
  EXPECT_EQ(rowText(consoleScreen(console), 16), " 0");
  // The counts stepped in place reach the terminal: the last draw sends the
  // final count in its colour.
  EXPECT_NE(out.find("\x1b[16;1H\x1b[0;95;40m 0 "), std::string::npos);
}

}  // namespace
}  // namespace orvanel
