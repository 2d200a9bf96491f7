#include "forums/range_index.h"

#include <algorithm>
#include <bit>
#include <memory>

namespace orvanel {

namespace {

// The whole numbers from 1 to limit that low <= n <= high admits are
// first..last; first > last when there are none (a bound that is not a
// number admits nothing).
struct WholeSpan {
  std::int32_t first = 1;
  std::int32_t last = 0;
};

WholeSpan wholeSpan(double low, double high, std::int32_t limit) {
  WholeSpan span;
  if (!(low <= high)) return span;
  const double top = limit;
  if (!(low <= top) || !(high >= 1)) return span;
  // Between 1 and the limit a conversion cuts the fraction off: it rounds
  // down, and one more rounds a fraction up.
  if (low > 1) {
    span.first = static_cast<std::int32_t>(low);
    if (span.first < low) ++span.first;
  }
  span.last = high >= top ? limit : static_cast<std::int32_t>(high);
  return span;
}

// Numbers that follow each other, taken by one entry, from the number where
// the piece is kept on.
struct Piece {
  std::int32_t last;
  std::uint16_t entry;
};

// Appends the piece of entry that starts at n to the runs: pieces of one
// entry that meet make one run.
void appendPiece(std::vector<RangeRun>& runs, std::int32_t n, const Piece& piece) {
  if (!runs.empty() && runs.back().last + 1 == n && runs.back().entry == piece.entry) {
    runs.back().last = piece.last;
  } else {
    runs.push_back({n, piece.last, piece.entry});
  }
}

// The first numbers of the pieces, in order: the bits that starts holds.
struct StartWalk {
  const std::vector<std::uint64_t>& starts;
  std::size_t word = 0;
  std::uint64_t bits = starts.empty() ? 0 : starts[0];
};
bool nextStart(StartWalk& walk, std::int32_t& n) {
  while (walk.bits == 0) {
    if (++walk.word >= walk.starts.size()) return false;
    walk.bits = walk.starts[walk.word];
  }
  n = static_cast<std::int32_t>(walk.word * 64) + std::countr_zero(walk.bits);
  walk.bits &= walk.bits - 1;
  return true;
}

}  // namespace

RangeIndex rangeIndex(const RangeTable& ranges, std::int32_t limit) {
  RangeIndex index;
  if (limit < 1) return index;
  std::vector<RangeRun>& runs = index.runs;
  // A run ends where a span ends or just before one starts: at most two runs
  // for each entry.
  runs.reserve(2 * ranges.size());
  const std::size_t words = static_cast<std::size_t>(limit) / 64 + 1;
  // Pieces of entries, each kept at its first number, whose bit starts
  // holds: only those are read, and the walk over starts gives them in
  // order.
  std::vector<std::uint64_t> starts(words, 0);
  const auto pieces = std::make_unique_for_overwrite<Piece[]>(static_cast<std::size_t>(limit) + 1);

  // Spans that no two share a number, the tables of boards: each is its
  // entry's run, whatever the order of the table, and the walk finds them
  // apart. Two that start at one number, or one that starts before the one
  // before it ends, leave it to the general case.
  bool apart = true;
  for (std::size_t i = 0; i < ranges.size() && apart; ++i) {
    const WholeSpan span = wholeSpan(ranges[i].lowBound, ranges[i].highBound, limit);
    if (span.first > span.last) continue;
    const auto first = static_cast<std::size_t>(span.first);
    const std::uint64_t bit = std::uint64_t{1} << (first % 64);
    apart = (starts[first / 64] & bit) == 0;
    starts[first / 64] |= bit;
    pieces[first] = {span.last, static_cast<std::uint16_t>(i)};
  }
  // Each span is a run of its own (no two are of one entry): set in place,
  // in room made for all of them.
  std::int32_t n = 0;
  std::int32_t lastTaken = 0;
  std::size_t spans = 0;
  if (apart) runs.resize(ranges.size());
  for (StartWalk walk{starts}; apart && nextStart(walk, n);) {
    const Piece& piece = pieces[static_cast<std::size_t>(n)];
    apart = n > lastTaken;
    lastTaken = piece.last;
    runs[spans++] = {n, piece.last, piece.entry};
  }
  if (apart) {
    runs.resize(spans);
    return index;
  }

  // Each entry, in table order, takes the numbers of its span that no
  // earlier entry took. taken holds a bit for each number taken; a span is
  // looked at 64 numbers at a time, so a span whose numbers were all taken
  // costs a word or two, however many entries came before it. A piece is
  // numbers that follow each other in one word.
  runs.clear();
  std::fill(starts.begin(), starts.end(), 0);
  std::vector<std::uint64_t> taken(words, 0);
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const WholeSpan span = wholeSpan(ranges[i].lowBound, ranges[i].highBound, limit);
    if (span.first > span.last) continue;
    const auto first = static_cast<std::size_t>(span.first);
    const auto last = static_cast<std::size_t>(span.last);
    const auto entry = static_cast<std::uint16_t>(i);
    for (std::size_t word = first / 64; word <= last / 64; ++word) {
      std::uint64_t bits = ~std::uint64_t{0};
      if (word == first / 64) bits &= ~std::uint64_t{0} << (first % 64);
      if (word == last / 64) bits &= ~std::uint64_t{0} >> (63 - last % 64);
      std::uint64_t free = bits & ~taken[word];
      taken[word] |= bits;
      // The free numbers come in pieces, mostly one.
      while (free != 0) {
        const int from = std::countr_zero(free);
        const int end = from + std::countr_one(free >> from);
        const std::size_t n = word * 64 + static_cast<std::size_t>(from);
        pieces[n] = {static_cast<std::int32_t>(word * 64 + static_cast<std::size_t>(end) - 1),
                     entry};
        starts[word] |= std::uint64_t{1} << from;
        free = end == 64 ? 0 : free & (~std::uint64_t{0} << end);
      }
    }
  }
  for (StartWalk walk{starts}; nextStart(walk, n);) {
    appendPiece(runs, n, pieces[static_cast<std::size_t>(n)]);
  }
  return index;
}

const RangeEntry* findRange(const RangeTable& ranges, const RangeIndex& index, std::int64_t n) {
  // The first run that ends at n or after it.
  const auto run = std::partition_point(index.runs.begin(), index.runs.end(),
                                        [n](const RangeRun& r) { return r.last < n; });
  if (run == index.runs.end() || run->first > n) return nullptr;
  return &ranges[run->entry];
}

}  // namespace orvanel
