#pragma once

#include <string>

namespace orvanel::platform {

// Names travel through the program as the board's bytes, code page 437, and
// reach the system as UTF-16 by a fixed table, so that a name means the same
// file whatever code page the machine is set to. Bytes below 128 are ASCII.
std::wstring wideFromCp437(const std::string& bytes);

// The other way, for names the system lists and messages it gives; a
// character code page 437 has no byte for becomes "?", which no file name
// holds.
std::string cp437FromWide(const wchar_t* text, std::size_t length);
std::string cp437FromWide(const std::wstring& text);

// The code page 437 byte of one UTF-16 unit, or 0 when there is none.
char cp437ByteOf(wchar_t unit);

}  // namespace orvanel::platform
