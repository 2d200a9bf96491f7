#pragma once

#include <cstddef>
#include <string_view>

// How Windows reads a path, as rules on its bytes (code page 437), so that
// they are tested on every system; only the Windows build applies them.
namespace orvanel {

// The length of the start of path that names a root no folder lists: a
// drive ("C:", "C:\"), a share ("\\server\share\"), or one of these behind
// the "\\?\" or "\\.\" prefix ("\\?\C:\", "\\?\UNC\server\share\"). 0 for a
// relative path; 1 for a path from the root of the current drive ("\x").
// Both "\" and "/" separate.
std::size_t windowsRootLength(std::string_view path);

// True when a component of path after its root names a device, whatever
// follows it (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, also with the
// superscript digit byte 0xFD for 2, any extension and blanks before it, in
// any letter case), or holds ":" (an alternate data stream, or a drive
// letter in the middle of a path). Windows would open the device, or the
// stream, instead of a file of that name.
bool namesWindowsDevice(std::string_view path);

}  // namespace orvanel
