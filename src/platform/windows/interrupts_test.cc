#define WIN32_LEAN_AND_MEAN
#include "platform/interrupts.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/windows/console_events.h"

namespace orvanel::platform {
namespace {

// Exit codes 128 + signal, as on POSIX: 130 for the keys, 129 for the window
// going away. (Wine delivers Ctrl-C alone; the rest is checked here.)
TEST(WindowsConsoleEvents, StandForThePosixSignals) {
  EXPECT_EQ(signalForConsoleEvent(CTRL_C_EVENT), kSigInt);
  EXPECT_EQ(signalForConsoleEvent(CTRL_BREAK_EVENT), kSigInt);
  EXPECT_EQ(signalForConsoleEvent(CTRL_CLOSE_EVENT), kSigHup);
  // Another user logging off ends no job run as a service.
  EXPECT_EQ(signalForConsoleEvent(CTRL_LOGOFF_EVENT), 0);
  EXPECT_EQ(signalForConsoleEvent(CTRL_SHUTDOWN_EVENT), kSigHup);
}

}  // namespace
}  // namespace orvanel::platform
