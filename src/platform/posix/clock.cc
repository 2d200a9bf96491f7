/*
 * Reads the monotonic clock and sleeps, letting a pending interrupt end the sleep early.
 */
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

#include "platform/interrupts.h"

namespace orvanel::platform {

std::int64_t monotonicNanos() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void pauseFor(int milliseconds) {
  struct timespec pause {
    milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000 * 1000
  };
  // nanosleep writes the time left back into pause, so a retry sleeps only the rest.
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR && pendingInterrupt() == 0) {
  }
}

}  // namespace orvanel::platform
