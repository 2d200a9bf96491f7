#pragma once

#include <string>
#include <vector>

namespace orvanel {

constexpr std::size_t kNetworkCapacity = 99;
constexpr std::size_t kRangeCapacity = 500;

struct NetworkEntry {
  std::string networkId;
  std::string description;  // 2 to 17 characters
};

struct RangeEntry {
  std::string networkId;
  double lowBound = 0;
  double highBound = 0;
  char typeLetter = 'P';  // 'P', 'R' or 'S'
};

// In configuration order; at most kNetworkCapacity and kRangeCapacity entries.
using NetworkTable = std::vector<NetworkEntry>;
using RangeTable = std::vector<RangeEntry>;

}  // namespace orvanel
