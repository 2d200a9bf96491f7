#pragma once

#include "platform/files.h"

// The console the program runs on: its standard streams, whether they are a
// terminal, its size, escape-sequence output and raw key input. Text goes to
// the console through writeFile on standardOutput().
namespace orvanel::platform {

// The process's standard streams, open for the whole run; never closed.
File standardInput();
File standardOutput();
File standardError();

// True when file is a terminal (POSIX) or a console (Windows).
bool isTerminal(const File& file);

// Rows and columns of the terminal on file; false when it has no size.
bool terminalSize(const File& file, int& rows, int& columns);

// Makes the terminal on output ready for escape sequences (cursor
// addressing, SGR colours) and UTF-8 text; false when it cannot take them,
// and then nothing is changed. POSIX: the environment's TERM is set and not
// "dumb". Windows: the console's virtual-terminal mode is set, the old one
// saved; its code page is left alone (the text goes as UTF-16).
bool beginEscapeOutput(const File& output);

// Puts back what beginEscapeOutput changed; does nothing when it changed
// nothing. Safe to call again, and from the interrupt path.
void endEscapeOutput();

// Switches the terminal on input to reading single keys without echo,
// saving its mode; false when input is no terminal (nothing changed then).
// One such switch at a time. An interrupt that ends the process at once
// puts the saved mode back.
bool beginRawKeys(const File& input);

// Drops the keys typed ahead on input and not yet read.
void discardTypedKeys(const File& input);

// Waits for one key on input and sets key to its first byte (Windows: the
// key's character in code page 437; keys without one, such as Shift, are
// passed over). kInterrupted when an interrupt came first; kIo when the
// terminal went away.
SystemError readKey(const File& input, char& key);

// Puts back the mode that beginRawKeys saved.
void endRawKeys(const File& input);

}  // namespace orvanel::platform
