#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvanel {

// The character a byte shows as on the board's text screen (code page 437),
// control bytes included, so no byte can reach a terminal as a control code.
char32_t cp437CodePoint(std::uint8_t byte);
std::string_view cp437Utf8(std::uint8_t byte);
void appendCp437(std::string& out, std::string_view bytes);

// UTF-8 text as code page 437 bytes, by the same table: characters below 128
// are their own bytes, every other one the byte from 128 to 255 that shows as
// it (the glyphs of control bytes are not taken for them). False when
// a character has no such byte, or the text is not UTF-8; out then holds the
// text up to it and why says which ("U+20AC has no code page 437 form").
bool cp437FromUtf8(std::string_view text, std::string& out, std::string& why);

}  // namespace orvanel
