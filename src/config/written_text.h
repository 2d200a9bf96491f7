#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "config/configuration_encoding.h"

namespace orvanel {

// A message made from a line as read (its texts in code page 437) in the
// characters the operator wrote: for a Unicode reading each byte above 127
// as the UTF-8 of its code page 437 character; for a code page 437 reading
// the bytes as they stand.
std::string inWrittenCharacters(std::string_view message, ConfigurationReading reading);

// The byte of written (a line as written) where column (from 1) of the same
// line as read stands. In a Unicode reading a text line's byte n is its
// written line's character n, while a name's bytes are those written
// (byteForByte); in a code page 437 reading bytes are bytes. Past the end,
// written.size().
std::size_t writtenOffset(std::string_view written, std::size_t column,
                          ConfigurationReading reading, bool byteForByte);

// True when a byte starts a character of written text under reading (every
// byte in code page 437; no UTF-8 continuation byte otherwise).
inline bool startsCharacter(char byte, ConfigurationReading reading) {
  return reading == ConfigurationReading::kCp437 ||
         (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace orvanel
