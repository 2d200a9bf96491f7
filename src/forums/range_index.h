#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "state/network_table.h"

namespace orvanel {

// A run of numbers that one entry of the range table takes: the first entry,
// in table order, whose bounds hold each of them.
struct RangeRun {
  std::int32_t first = 0;
  std::int32_t last = 0;
  std::uint16_t entry = 0;  // the entry's position in the table
};

// The numbers from 1 to a limit that some entry holds, as the runs of the
// entries that take them: ascending and apart, and each as long as it can be
// (a run that meets the next one has another entry). A number in no run is in
// no entry. The answer of a search of the table from its first entry, for
// every number at once: a walk over the runs gives the entry for a whole run
// of numbers.
struct RangeIndex {
  std::vector<RangeRun> runs;
};

RangeIndex rangeIndex(const RangeTable& ranges, std::int32_t limit);

// The first entry that holds n, or null; n from 1 to the index's limit. A
// search of the runs, for a number looked up alone.
const RangeEntry* findRange(const RangeTable& ranges, const RangeIndex& index, std::int64_t n);

}  // namespace orvanel
