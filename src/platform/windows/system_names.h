#pragma once

#include <string>

#include "platform/system_error.h"

namespace orvanel::platform {

// The name the wide API is given for path: its code page 437 bytes as
// UTF-16, "/" as "\" (which a "\\?\" path needs), and, for a path too long
// for the system's old limit, its full path behind "\\?\" (the programs are
// long-path aware; the prefix serves systems where that is off). kBadName,
// and wide empty, when a component names a device or holds ":": Windows
// would open the device or a stream of another file instead.
SystemError systemName(const std::string& path, std::wstring& wide);

// The full path of a wide name as the system resolves it (current folder,
// and a drive's own current folder for "C:NAME"); the name itself when the
// system cannot tell.
std::wstring fullPathOf(const std::wstring& wide);

// The full path of the file a wide name opens once every link and junction
// on the way is followed, in the letter case and the long names the disk
// holds ("Forum Listing.bbs" for "FORU~CNB.BBS"), without a "\\?\" prefix
// where the rest is a drive's or a share's path. Empty when the file cannot
// be opened.
std::wstring finalPathOf(const std::wstring& wide);

}  // namespace orvanel::platform
