/*
 * Works out from a file's raw bytes how its characters are encoded, then yields its text in that
 * encoding and single lines of it in code page 437. Control runs in one order:
 * configurationReadingOf picks the reading, configurationBody takes the same bytes with it, and
 * lines split from that body go to configuredText or configuredFileName. No state is kept between
 * calls, so the caller must pass the same reading throughout.
 */
#include "config/configuration_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/line_stops.h"
#include "terminal/cp437.h"

namespace orvanel {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<std::uint8_t>(c) < 0x80; });
}

// isAscii for a whole file: eight bytes at a time, their high bits gathered.
bool isAllAscii(std::string_view bytes) {
  // The top bit of each of the eight bytes; the mask is alike in every byte, so the machine's byte
  // order does not matter.
  constexpr std::uint64_t kHighBits = 0x8080808080808080U;
  std::uint64_t high = 0;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    // Copied rather than read through a cast pointer, since the text may start at an address not
    // aligned for a 64-bit word.
    std::memcpy(&word, bytes.data() + at, sizeof word);
    high |= word;
  }
  // At most seven bytes remain for the slow test: of 20 bytes, two words cover 0 to 15 and isAscii
  // sees 16 to 19. An empty file passes.
  return (high & kHighBits) == 0 && isAscii(bytes.substr(at));
}

// Expects a point up to 0x10FFFF that is no surrogate; decodeUtf16 sees to both. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out.push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (point >> 6)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else if (point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
}

void decodeUtf16(std::string_view bytes, bool bigEndian, std::string& out) {
  constexpr char32_t kReplacement = 0xFFFD;
  out.clear();
  // A two-byte unit grows to three bytes at most, and a four-byte pair stays at four, so half as
  // much again covers all whole units.
  out.reserve(bytes.size() + bytes.size() / 2);
  auto unitAt = [&](std::size_t at) -> char32_t {
    auto first = static_cast<std::uint8_t>(bytes[at]);
    auto second = static_cast<std::uint8_t>(bytes[at + 1]);
    return bigEndian ? (first << 8) | second : (second << 8) | first;
  };
  std::size_t at = 0;
  for (; at + 1 < bytes.size(); at += 2) {
    char32_t unit = unitAt(at);
    // The last condition makes sure that a whole second unit is there before it is read.
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 3 < bytes.size()) {
      char32_t low = unitAt(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        // Skips the low half; the loop's own step skips the high one. Without a matching low half,
        // only this unit is replaced and the next is decoded by itself.
        at += 2;
        continue;
      }
    }
    appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
  }
  if (at < bytes.size()) appendUtf8(out, kReplacement);
}

}  // namespace

ConfigurationReading configurationReadingOf(std::string_view bytes, std::string& why) {
  why.clear();
  // A mark settles the reading without any check of what follows it; bad characters show up only
  // when configuredText converts a line.
  if (bytes.starts_with(kUtf8Mark)) return ConfigurationReading::kUtf8Marked;
  if (bytes.starts_with(kUtf16LeMark)) return ConfigurationReading::kUtf16Le;
  if (bytes.starts_with(kUtf16BeMark)) return ConfigurationReading::kUtf16Be;
  // No byte above 127: nothing to test line by line, and no mark.
  if (isAllAscii(bytes)) return ConfigurationReading::kCp437;
  // Line by line, so that what fails the test is named at its line.
  std::vector<std::string_view> lines;
  splitTextLines(bytes, lines);
  // Stays false when the only high bytes stand after a Ctrl-Z, as splitTextLines drops them; the
  // file is then code page 437 with why empty.
  bool wide = false;
  std::string converted;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (isAscii(lines[i])) continue;
    wide = true;
    // One failing line decides for the whole file; the converted text itself is not used.
    if (!cp437FromUtf8(lines[i], converted, why)) {
      why.insert(0, "line " + std::to_string(i + 1) + ": ");
      return ConfigurationReading::kCp437;
    }
  }
  return wide ? ConfigurationReading::kUtf8 : ConfigurationReading::kCp437;
}

// The result is a view into bytes, or into decoded for UTF-16, so whichever it is must outlive the
// result and stay unchanged.
std::string_view configurationBody(std::string_view bytes, ConfigurationReading reading,
                                   std::string& decoded) {
  switch (reading) {
    case ConfigurationReading::kCp437:
    case ConfigurationReading::kUtf8:
      return bytes;
    case ConfigurationReading::kUtf8Marked:
      return bytes.substr(kUtf8Mark.size());
    case ConfigurationReading::kUtf16Le:
    case ConfigurationReading::kUtf16Be:
      // Both UTF-16 marks are two bytes long, so the one size serves either order.
      decodeUtf16(bytes.substr(kUtf16LeMark.size()), reading == ConfigurationReading::kUtf16Be,
                  decoded);
      return decoded;
  }
  return bytes;
}

std::string_view readingName(ConfigurationReading reading) {
  switch (reading) {
    case ConfigurationReading::kCp437:
      return "code page 437";
    case ConfigurationReading::kUtf8:
      return "UTF-8";
    case ConfigurationReading::kUtf8Marked:
      return "UTF-8 with a byte-order mark";
    case ConfigurationReading::kUtf16Le:
      return "UTF-16 little-endian with a byte-order mark";
    case ConfigurationReading::kUtf16Be:
      return "UTF-16 big-endian with a byte-order mark";
  }
  return "";
}

bool configuredText(std::string_view line, ConfigurationReading reading, std::string& text,
                    std::string& why) {
  if (reading == ConfigurationReading::kCp437) {
    text.assign(line);
    return true;
  }
  return cp437FromUtf8(line, text, why);
}

bool configuredFileName(std::string_view value, ConfigurationReading reading,
                        platform::FileNameForm form, std::string& name, std::string& why) {
  // Returns before the quotation marks are looked at, so they stay part of the name here.
  if (form == platform::FileNameForm::kBytes) {
    name.assign(value);
    return true;
  }
  // The size test keeps a lone quotation mark from counting as both the opening and the closing
  // one.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return configuredText(value, reading, name, why);
}

}  // namespace orvanel
