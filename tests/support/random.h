#pragma once

#include <cstdint>

namespace orvanel::testing {

// Numbers for tests from a fixed seed: the same sequence on every machine
// and in every run, so that a failure found once can be run again. The
// step is the C standard's example rand's; its high bits are the more
// random, so callers take those.
struct Random {
  std::uint32_t state = 1;
};

// The state after one more step, all 32 bits of it.
inline std::uint32_t nextNumber(Random& random) {
  random.state = random.state * 1103515245u + 12345u;
  return random.state;
}

}  // namespace orvanel::testing
