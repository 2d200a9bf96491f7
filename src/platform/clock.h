#pragma once

#include <cstdint>

namespace orvanel::platform {

// Nanoseconds from an arbitrary start, never going back.
std::int64_t monotonicNanos();

// Waits for about milliseconds, less when an interrupt comes meanwhile.
void pauseFor(int milliseconds);

}  // namespace orvanel::platform
