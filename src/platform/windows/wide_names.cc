/*
 * Converts text between code page 437 and UTF-16 one unit at a time, by index into a single table
 * one way and by searching it the other, so both forms have equal length.
 */
#include "platform/windows/wide_names.h"

#include "terminal/cp437_high_half.h"

namespace orvanel::platform {

std::wstring wideFromCp437(const std::string& bytes) {
  std::wstring wide;
  wide.reserve(bytes.size());
  for (char c : bytes) {
    // Where char is signed, a high byte would be negative, pass the test below 128 and miss the
    // table.
    auto byte = static_cast<unsigned char>(c);
    wide.push_back(static_cast<wchar_t>(byte < 128 ? byte : kCp437HighHalf[byte - 128]));
  }
  return wide;
}

char cp437ByteOf(wchar_t unit) {
  if (unit < 128) return static_cast<char>(unit);
  // U+00FC is found at index 1, which gives 128 + 1 = 0x81.
  for (std::size_t i = 0; i < kCp437HighHalf.size(); ++i) {
    if (kCp437HighHalf[i] == static_cast<char16_t>(unit)) return static_cast<char>(128 + i);
  }
  return 0;
}

std::string cp437FromWide(const wchar_t* text, std::size_t length) {
  std::string bytes;
  bytes.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    // A zero unit stays a zero byte; from cp437ByteOf alone it would look like a unit without a
    // byte, which becomes "?".
    char byte = text[i] == 0 ? '\0' : cp437ByteOf(text[i]);
    bytes.push_back(text[i] != 0 && byte == 0 ? '?' : byte);
  }
  return bytes;
}

std::string cp437FromWide(const std::wstring& text) {
  return cp437FromWide(text.data(), text.size());
}

}  // namespace orvanel::platform
