#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "state/network_table.h"

namespace orvanel {

// For each whole number from 1 to a limit, the first entry of the range
// table, in table order, whose bounds hold it: the answer of a search of the
// table from its first entry, looked up instead of searched for.
struct RangeIndex {
  std::vector<std::uint16_t> entryOf;  // for n: the entry's position + 1, or 0 for none
};

RangeIndex rangeIndex(const RangeTable& ranges, std::int32_t limit);

// The index's numbers and the table as they stand, for a loop that looks up
// a number for every line it writes: held in a local, they stay in
// registers, where a vector would be read again after every byte written
// (a byte written may be anywhere, for all the compiler knows).
struct RangeLookup {
  const std::uint16_t* entryOf = nullptr;
  const RangeEntry* entries = nullptr;
};
inline RangeLookup rangeLookup(const RangeTable& ranges, const RangeIndex& index) {
  return {index.entryOf.data(), ranges.data()};
}

// The position + 1 in the table of the first entry that holds n, or 0 for
// none; n from 1 to the index's limit.
inline std::size_t entryNumberOf(const RangeLookup& lookup, std::int64_t n) {
  return lookup.entryOf[n];
}

// The first entry that holds n, or null; n from 1 to the index's limit.
inline const RangeEntry* findRange(const RangeLookup& lookup, std::int64_t n) {
  const std::size_t entry = entryNumberOf(lookup, n);
  return entry == 0 ? nullptr : lookup.entries + (entry - 1);
}
inline const RangeEntry* findRange(const RangeTable& ranges, const RangeIndex& index,
                                   std::int64_t n) {
  return findRange(rangeLookup(ranges, index), n);
}

}  // namespace orvanel
