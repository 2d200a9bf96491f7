#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstddef>

#include "platform/system_error.h"

// Text for a console in escape mode reaches it as UTF-16 (WriteConsoleW), so
// that the console's code page is never changed. Some consoles take the
// virtual-terminal mode without acting on it (Wine's keeps each byte of a
// sequence as a character); for those, the sequences are carried out here
// through the console API, as the escape reader reads them.
namespace orvanel::platform {

// True when output, in virtual-terminal mode already, shows an escape
// sequence as characters. Leaves the screen and the cursor as they were.
bool consoleIgnoresEscapes(HANDLE output);

// From now on writes to output go through writeConsoleText; with
// carryOutEscapes, the colours in force now are the ones SGR 0 stands for.
void beginConsoleText(HANDLE output, bool carryOutEscapes);

// Ends it and puts back the colours in force at its start. Safe from the
// console-event thread while the run's thread writes.
void endConsoleText();

// For a run ended at once from the console-event thread: the colours reset
// and the cursor on a line of its own, as escapes reach this console. Does
// nothing when no text goes through here.
void resetConsoleNow();

// True while writes to handle go through writeConsoleText.
bool isConsoleText(HANDLE handle);

// Writes size bytes of UTF-8 text and escape sequences; a sequence or a
// character cut at the end waits for the next call.
SystemError writeConsoleText(const char* data, std::size_t size);

}  // namespace orvanel::platform
