/*
 * Turns messages built from code page 437 text back into the operator's encoding, and maps columns
 * of a line as read to byte offsets in the written line.
 */
#include "config/written_text.h"

#include "terminal/cp437.h"

namespace orvanel {

std::string inWrittenCharacters(std::string_view message, ConfigurationReading reading) {
  if (reading == ConfigurationReading::kCp437) return std::string(message);
  std::string written;
  written.reserve(message.size());
  for (char c : message) {
    // Where char is signed, bytes above 127 would be negative and pass the ASCII test.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      written += c;
    } else {
      written += cp437Utf8(byte);
    }
  }
  return written;
}

std::size_t writtenOffset(std::string_view written, std::size_t column,
                          ConfigurationReading reading, bool byteForByte) {
  // Column 0 would make the unsigned column - 1 wrap round.
  if (column <= 1) return 0;
  if (reading == ConfigurationReading::kCp437 || byteForByte) {
    return column - 1 < written.size() ? column - 1 : written.size();
  }
  std::size_t characters = 0;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (!startsCharacter(written[i], reading)) continue;
    // In UTF-8 "aéb", column 3 gives offset 3, as é fills bytes 1 and 2.
    if (characters++ == column - 1) return i;
  }
  return written.size();
}

}  // namespace orvanel
