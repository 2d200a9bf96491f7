#define WIN32_LEAN_AND_MEAN
#include "platform/interrupts.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <string>

#include "platform/windows/console_events.h"
#include "platform/windows/console_restore.h"
#include "platform/windows/console_writer.h"
#include "platform/windows/wide_names.h"

namespace orvanel::platform {

namespace {

// The system ends the process a few seconds after a close event's handler
// is called; the run ends well within that.
constexpr DWORD kCloseGraceMilliseconds = 10000;

std::atomic<int> gPendingSignal{0};
std::atomic<bool> gLiveTerminal{false};
// Held from holdInterrupts to releaseInterrupts; an event is taken under it,
// so that none slips between the run's look and its step.
SRWLOCK gHold = SRWLOCK_INIT;
// Set past a point of no return: the run completes whatever comes.
std::atomic<bool> gPastNoReturn{false};

// The path removeOnSecondInterrupt names, valid while gRemoveSet is true.
wchar_t gRemovePath[32768];
std::atomic<bool> gRemoveSet{false};

// Runs on a thread of its own that the system starts for each event.
BOOL WINAPI onConsoleEvent(DWORD event) {
  int signal = signalForConsoleEvent(event);
  if (signal == 0) return TRUE;
  ::AcquireSRWLockExclusive(&gHold);
  // Past the point of no return the run completes; a closing console waits
  // for it below.
  const bool disregarded = gPastNoReturn;
  int expected = 0;
  if (!disregarded && !gPendingSignal.compare_exchange_strong(expected, signal)) {
    if (gLiveTerminal) resetConsoleNow();
    restoreConsoleNow();
    if (gRemoveSet) ::DeleteFileW(gRemovePath);
    // At once, as _exit: the run's thread may hold any lock of the runtime.
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(128 + signal));
  }
  ::ReleaseSRWLockExclusive(&gHold);
  // Returning from a close event ends the process at once: wait here while
  // the run ends itself, which ends this thread too.
  if (signal == kSigHup) ::Sleep(kCloseGraceMilliseconds);
  return TRUE;
}

// A crash: the console gets its modes back before the system ends the
// process (or a debugger takes it).
LONG WINAPI onCrash(EXCEPTION_POINTERS*) {
  restoreConsoleNow();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int signalForConsoleEvent(unsigned long event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return kSigInt;
    case CTRL_LOGOFF_EVENT:
      // Some user logging off: a job run as a service must outlive it (and a
      // console program of the user's own is ended by the system anyway).
      return 0;
    default:  // the console closed, the system shuts down
      return kSigHup;
  }
}

void installInterruptHandlers(bool liveTerminal) {
  gLiveTerminal = liveTerminal;
  ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
  ::SetUnhandledExceptionFilter(onCrash);
}

int pendingInterrupt() {
  return gPendingSignal.load();
}

int holdInterrupts() {
  ::AcquireSRWLockExclusive(&gHold);
  return gPendingSignal.load();
}

void releaseInterrupts(bool pastNoReturn) {
  if (pastNoReturn) gPastNoReturn = true;
  ::ReleaseSRWLockExclusive(&gHold);
}

void removeOnSecondInterrupt(const std::string& path) {
  gRemoveSet = false;
  if (path.empty()) return;
  std::wstring wide = wideFromCp437(path);
  // A name too long for the room is left for a later run's clean-up.
  if (wide.size() >= std::size(gRemovePath)) return;
  std::copy(wide.begin(), wide.end(), gRemovePath);
  gRemovePath[wide.size()] = L'\0';
  gRemoveSet = true;
}

}  // namespace orvanel::platform
