#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstddef>

#include "platform/system_error.h"

// Some consoles take the virtual-terminal mode without acting on it (Wine's
// keeps each byte of a sequence as a character). For those, the sequences
// the program writes (cursor placement, SGR colours, erasing the screen or
// the rest of a line) are carried out here through the console API, so that
// the console shows what a terminal would.
namespace orvanel::platform {

// True when output, in virtual-terminal mode already, shows an escape
// sequence as characters. Leaves the screen and the cursor as they were.
bool consoleIgnoresEscapes(HANDLE output);

// From now on writes to output go through writeTranslated; the colours in
// force now are the ones that SGR 0 stands for.
void beginTranslation(HANDLE output);

// Ends the translation and puts back the colours in force at its start.
void endTranslation();

// True while writes to handle are translated.
bool isTranslated(HANDLE handle);

// Carries out size bytes of UTF-8 text and escape sequences; a sequence or
// a character cut at the end waits for the next call.
SystemError writeTranslated(const char* data, std::size_t size);

}  // namespace orvanel::platform
