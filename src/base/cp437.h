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

}  // namespace orvanel
