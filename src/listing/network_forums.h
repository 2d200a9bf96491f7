#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "state/network_table.h"

namespace orvanel {

// Records of the forum table that follow one another: count of them from
// record first (from 1) on.
struct ForumRun {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

// For each network of the table, the forum records whose id field is the
// network's id, in table order: what a scan of the whole table for that
// network would find, for every network at once, from one pass over the
// table. They are kept as runs of records that follow one another: the
// sorted table holds each network's records together, in one run.
struct NetworkForums {
  std::vector<ForumRun> runs;       // the runs of every id, id after id
  std::vector<std::uint32_t> from;  // network n's runs: runs[from[n]] up to runs[to[n]]
  std::vector<std::uint32_t> to;
};

// table holds count forum records, kForumRecordLength bytes each.
NetworkForums networkForums(const NetworkTable& networks, const char* table, std::size_t count);

// Network n's (from 0) runs, in table order; no run is empty.
inline std::span<const ForumRun> forumRuns(const NetworkForums& forums, std::size_t n) {
  return std::span<const ForumRun>(forums.runs.data() + forums.from[n],
                                   forums.to[n] - forums.from[n]);
}

}  // namespace orvanel
