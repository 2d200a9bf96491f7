#include "terminal/cp437.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "terminal/cp437_high_half.h"

namespace orvanel {

namespace {

// Unicode code point of each byte as the board's text screen draws it: below
// 128 the screen's own glyphs (faces, suits, arrows, a house), above it the
// characters that file names use too.
constexpr std::array<char32_t, 128> kLowHalf = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
};

constexpr std::array<char32_t, 256> makeGlyphs() {
  std::array<char32_t, 256> glyphs{};
  for (std::size_t b = 0; b < 128; ++b) glyphs[b] = kLowHalf[b];
  for (std::size_t b = 0; b < 128; ++b) glyphs[128 + b] = platform::kCp437HighHalf[b];
  return glyphs;
}

constexpr std::array<char32_t, 256> kGlyphs = makeGlyphs();

constexpr std::size_t encode(char32_t point, char* out) {
  if (point < 0x80) {
    out[0] = static_cast<char>(point);
    return 1;
  }
  if (point < 0x800) {
    out[0] = static_cast<char>(0xC0 | (point >> 6));
    out[1] = static_cast<char>(0x80 | (point & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (point >> 12));
  out[1] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (point & 0x3F));
  return 3;
}

struct GlyphTable {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<std::uint8_t, 256> sizes{};
};

constexpr GlyphTable makeTable() {
  GlyphTable table{};
  for (std::size_t b = 0; b < 256; ++b) {
    table.sizes[b] = static_cast<std::uint8_t>(encode(kGlyphs[b], table.bytes[b].data()));
  }
  return table;
}

constexpr GlyphTable kTable = makeTable();

}  // namespace

char32_t cp437CodePoint(std::uint8_t byte) {
  return kGlyphs[byte];
}

std::string_view cp437Utf8(std::uint8_t byte) {
  return std::string_view(kTable.bytes[byte].data(), kTable.sizes[byte]);
}

void appendCp437(std::string& out, std::string_view bytes) {
  for (char c : bytes) out.append(cp437Utf8(static_cast<std::uint8_t>(c)));
}

namespace {

// The code point of the UTF-8 sequence at text[at], moving at past it; false
// for a sequence that is cut short, overlong, a surrogate or past U+10FFFF.
bool decodeUtf8(std::string_view text, std::size_t& at, char32_t& point) {
  auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  std::uint8_t lead = byte(at);
  std::size_t length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
  if (length == 0 || at + length > text.size()) return false;
  constexpr std::uint8_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  point = lead & kLeadBits[length];
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return false;
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    return false;
  }
  at += length;
  return true;
}

}  // namespace

bool cp437FromUtf8(std::string_view text, std::string& out, std::string& why) {
  out.clear();
  for (std::size_t at = 0; at < text.size();) {
    char32_t point = 0;
    if (!decodeUtf8(text, at, point)) {
      char name[48];
      std::snprintf(name, sizeof name, "a byte 0x%02X that is not UTF-8",
                    static_cast<unsigned>(static_cast<std::uint8_t>(text[at])));
      why = name;
      return false;
    }
    if (point < 0x80) {
      out.push_back(static_cast<char>(point));
      continue;
    }
    // Few characters of a configuration are not ASCII: a look through the
    // table serves. Only bytes 128 to 255: the glyphs of the control bytes
    // would put line ends and bells into the work files and the listing.
    const char32_t* found = std::find(kGlyphs.begin() + 128, kGlyphs.end(), point);
    if (found == kGlyphs.end()) {
      char name[48];
      std::snprintf(name, sizeof name, "U+%04X has no code page 437 form",
                    static_cast<unsigned>(point));
      why = name;
      return false;
    }
    out.push_back(static_cast<char>(found - kGlyphs.begin()));
  }
  return true;
}

}  // namespace orvanel
