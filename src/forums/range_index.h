#pragma once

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

// The first entry that holds n, or null; n from 1 to the index's limit.
inline const RangeEntry* findRange(const RangeTable& ranges, const RangeIndex& index,
                                   std::int64_t n) {
  const std::uint16_t entry = index.entryOf[static_cast<std::size_t>(n)];
  return entry == 0 ? nullptr : &ranges[entry - 1U];
}

}  // namespace orvanel
