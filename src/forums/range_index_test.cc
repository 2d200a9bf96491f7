#include "forums/range_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace orvanel {
namespace {

// The search the index stands for: the table from its first entry, both
// bounds compared as numbers.
const RangeEntry* searchFor(const RangeTable& ranges, std::int64_t n) {
  const double value = static_cast<double>(n);
  for (const RangeEntry& range : ranges) {
    if (range.lowBound <= value && value <= range.highBound) return &range;
  }
  return nullptr;
}

// The runs, walked in order, and findRange give for each number what the
// search gives; the runs are ascending, apart and each as long as it can be.
void expectSameAsSearch(const RangeTable& ranges, std::int32_t limit) {
  const RangeIndex index = rangeIndex(ranges, limit);
  const std::vector<RangeRun>& runs = index.runs;
  std::size_t run = 0;
  for (std::int64_t n = 1; n <= limit; ++n) {
    const RangeEntry* found = searchFor(ranges, n);
    ASSERT_EQ(findRange(ranges, index, n), found)
        << "number " << n << " of " << ranges.size() << " ranges";
    while (run < runs.size() && runs[run].last < n) ++run;
    const bool inRun = run < runs.size() && runs[run].first <= n;
    ASSERT_EQ(inRun ? &ranges[runs[run].entry] : nullptr, found)
        << "number " << n << " of " << ranges.size() << " ranges";
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    ASSERT_LE(1, runs[i].first);
    ASSERT_LE(runs[i].first, runs[i].last);
    ASSERT_LE(runs[i].last, limit);
    if (i > 0) {
      ASSERT_LT(runs[i - 1].last, runs[i].first);
      ASSERT_FALSE(runs[i - 1].last + 1 == runs[i].first && runs[i - 1].entry == runs[i].entry)
          << "runs " << i - 1 << " and " << i << " of one entry meet";
    }
  }
}

// A bound near the numbers, a fraction, one far out of their reach, an
// infinity or not a number.
double randomBound(std::mt19937& random, std::int32_t limit) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const double near = static_cast<double>(random() % static_cast<std::uint32_t>(limit + 20)) - 10;
  switch (random() % 12) {
    case 0:
      return near + 0.5;
    case 1:
      return near - 0.25;
    case 2:
      return 1e300;
    case 3:
      return -1e300;
    case 4:
      return kInfinity;
    case 5:
      return -kInfinity;
    case 6:
      return std::numeric_limits<double>::quiet_NaN();
    default:
      return near;
  }
}

TEST(RangeIndex, FindsWhatTheSearchFromTheFirstEntryFinds) {
  std::mt19937 random(1224);
  for (std::int32_t limit : {1, 50, 9999}) {
    for (std::size_t size : {0, 1, 2, 17, 120, 500}) {
      RangeTable ranges;
      for (std::size_t i = 0; i < size; ++i) {
        double low = randomBound(random, limit);
        double high = randomBound(random, limit);
        // Mostly short spans above low, some the other way round.
        if (random() % 4 != 0 && std::isfinite(low)) {
          high = low + static_cast<double>(random() % 300);
        }
        ranges.push_back({std::string("N").append(std::to_string(i)), low, high, 'P'});
      }
      expectSameAsSearch(ranges, limit);
    }
  }
}

// Spans that share no number, as a board's table has them, in any order:
// apart, meeting, with fractions and gaps between; then the same with one
// span that overlaps another, or starts where another does.
TEST(RangeIndex, SpansApartInAnyOrder) {
  std::mt19937 random(77);
  for (int round = 0; round < 40; ++round) {
    RangeTable ranges;
    const auto id = [&ranges] { return std::string("N").append(std::to_string(ranges.size())); };
    for (double low = 1 + static_cast<double>(random() % 3); low <= 9999;) {
      const double high = low + static_cast<double>(random() % 40);
      // Fractions on either side, or none; the next one meeting it, or a gap
      // between.
      if (random() % 3 == 0) {
        ranges.push_back({id(), low - 0.5, high + 0.5, 'R'});
      } else {
        ranges.push_back({id(), low, high, 'P'});
      }
      low = high + 1 + (random() % 2 == 0 ? 0 : static_cast<double>(random() % 5));
    }
    std::shuffle(ranges.begin(), ranges.end(), random);
    if (ranges.size() > 500) ranges.resize(500);
    const std::int32_t limit =
        round % 2 == 0 ? 9999 : static_cast<std::int32_t>(random() % 9999) + 1;
    expectSameAsSearch(ranges, limit);
    // One more, anywhere in the table, that shares numbers with others: the
    // last number of one alone, the span of one, one's and the next ones'.
    const RangeEntry& other = ranges[random() % ranges.size()];
    const double otherLast = std::floor(other.highBound);
    const RangeEntry extras[] = {{"X", otherLast, otherLast, 'P'},
                                 {"X", other.lowBound, other.highBound, 'S'},
                                 {"X", other.lowBound, other.highBound + 30, 'R'}};
    const RangeEntry extra = extras[round % 3];
    ranges.insert(ranges.begin() + static_cast<std::ptrdiff_t>(random() % (ranges.size() + 1)),
                  extra);
    expectSameAsSearch(ranges, limit);
  }
}

TEST(RangeIndex, EdgesOfTheBounds) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // Bounds that meet at a number, fractions on both sides, an empty span
  // between two numbers, the whole line, and spans reaching past 1 and the
  // limit.
  const RangeTable ranges = {{"ONE", 7, 7, 'P'},     {"TWO", 7.5, 7.9, 'P'},
                             {"HLF", 1.5, 3.5, 'R'}, {"TOP", 9998.5, 1e9, 'S'},
                             {"NEG", -5, 1, 'P'},    {"ALL", -kInfinity, kInfinity, 'P'},
                             {"LAT", 4, 6, 'P'}};
  expectSameAsSearch(ranges, 9999);
  const RangeIndex index = rangeIndex(ranges, 9999);
  EXPECT_EQ(findRange(ranges, index, 1)->networkId, "NEG");
  EXPECT_EQ(findRange(ranges, index, 2)->networkId, "HLF");
  EXPECT_EQ(findRange(ranges, index, 5)->networkId, "ALL");
  EXPECT_EQ(findRange(ranges, index, 7)->networkId, "ONE");
  EXPECT_EQ(findRange(ranges, index, 8)->networkId, "ALL");
  EXPECT_EQ(findRange(ranges, index, 9999)->networkId, "TOP");
}

TEST(RangeIndex, SpansThatMeetAndCrossWordsOfSixtyFourNumbers) {
  // Bounds on both sides of multiples of 64, spans inside one word, across
  // several, over numbers already taken, wholly or in part.
  const RangeTable ranges = {{"A", 63, 64, 'P'},   {"B", 60, 70, 'P'},   {"C", 127, 129, 'R'},
                             {"D", 1, 63, 'P'},    {"E", 64, 127, 'S'},  {"F", 100, 300, 'P'},
                             {"G", 1, 300, 'P'},   {"H", 255, 256, 'P'}, {"I", 320, 320, 'P'},
                             {"J", 383, 384, 'P'}, {"K", 1, 1000, 'P'},  {"L", 2, 999, 'R'},
                             {"M", 640, 700, 'P'}, {"N", 191, 192, 'P'}};
  for (std::int32_t limit : {63, 64, 65, 127, 128, 320, 383, 384, 999, 1000}) {
    expectSameAsSearch(ranges, limit);
  }
}

}  // namespace
}  // namespace orvanel
