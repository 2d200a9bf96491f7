/*
 * Reads the performance counter as nanoseconds, and sleeps in short slices so that a pending
 * interrupt ends a pause early.
 */
#define WIN32_LEAN_AND_MEAN
#include "platform/clock.h"

#include <windows.h>

#include <algorithm>

#include "platform/interrupts.h"

namespace orvanel::platform {

namespace {

// A pause looks for an interrupt this often.
constexpr int kPauseSliceMilliseconds = 20;

}  // namespace

std::int64_t monotonicNanos() {
  static const std::int64_t frequency = [] {
    LARGE_INTEGER f{};
    ::QueryPerformanceFrequency(&f);
    return static_cast<std::int64_t>(f.QuadPart);
  }();
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  std::int64_t ticks = now.QuadPart;
  // Whole seconds and the rest are converted apart, since ticks * 1000000000 would overflow after
  // about 15 minutes at 10 MHz. There 25000000 ticks give 2000000000 + 500000000.
  return ticks / frequency * 1000000000 + ticks % frequency * 1000000000 / frequency;
}

void pauseFor(int milliseconds) {
  while (milliseconds > 0 && pendingInterrupt() == 0) {
    int slice = std::min(milliseconds, kPauseSliceMilliseconds);
    ::Sleep(static_cast<DWORD>(slice));
    milliseconds -= slice;
  }
}

}  // namespace orvanel::platform
