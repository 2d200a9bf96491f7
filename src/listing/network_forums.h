#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "state/network_table.h"

namespace orvanel {

// For each network of the table, the numbers (from 1) of the forum records
// whose id field is the network's id, in table order: what a scan of the
// whole table for that network would find, for every network at once.
struct NetworkForums {
  std::vector<std::uint32_t> numbers;  // the lists of the distinct ids, one after another
  std::vector<std::size_t> listStart;  // list d is numbers[listStart[d], listStart[d + 1])
  std::vector<std::size_t> listOf;     // network n's list, or kNoList
};

constexpr std::size_t kNoList = ~std::size_t{0};

// table holds count forum records, kForumRecordLength bytes each.
NetworkForums networkForums(const NetworkTable& networks, const char* table, std::size_t count);

// The record numbers of network n (from 0) in table order.
std::span<const std::uint32_t> forumsOf(const NetworkForums& forums, std::size_t n);

}  // namespace orvanel
