#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "state/network_table.h"

namespace orvanel {

// For each network of the table, the numbers (from 1) of the forum records
// whose id field is the network's id, in table order: what a scan of the
// whole table for that network would find, for every network at once. Each
// record is linked to the next one of its network, so that one pass over the
// table makes every list.
struct NetworkForums {
  std::vector<std::uint32_t> first;       // network n's first record, or kEndOfList
  std::unique_ptr<std::uint32_t[]> next;  // next[r]: the record after r in its list, or kEndOfList
};

constexpr std::uint32_t kEndOfList = 0;

// table holds count forum records, kForumRecordLength bytes each.
NetworkForums networkForums(const NetworkTable& networks, const char* table, std::size_t count);

// Network n (from 0) lists firstForum(forums, n), then nextForum of each
// record in turn, up to kEndOfList.
inline std::uint32_t firstForum(const NetworkForums& forums, std::size_t n) {
  return forums.first[n];
}
inline std::uint32_t nextForum(const NetworkForums& forums, std::uint32_t r) {
  return forums.next[r];
}

}  // namespace orvanel
