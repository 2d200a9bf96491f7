#include "base/line_stops.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace orvanel {
namespace {

using namespace std::string_literals;

bool isStop(char c) {
  return c == '\n' || c == '\r' || c == kCtrlZ;
}

// The lines as a reader that looks at one byte at a time finds them.
std::vector<std::string_view> plainLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && !isStop(text[i])) ++i;
    if (i == text.size() || text[i] == kCtrlZ) {
      if (i > start) lines.push_back(text.substr(start, i - start));
      return lines;
    }
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = ++i;
  }
}

// Texts of line ends, Ctrl-Z and other bytes, in lines of every length up to
// past a block of the library's search, with a fixed seed.
std::vector<std::string> sampleTexts() {
  std::vector<std::string> texts = {
      "",     "one",      "one\r\n",     "\r\n\r\n",       "a\rb\nc\r\nd\n\re", "ends in CR\r",
      "\x1a", "\r\x1a\n", "one\r\n\x1a", "x\x1a\r\nafter", "NUL\0in\r\n"s,      "\n\n\r\r\n\r"};
  // A CR LF at every place across the first steps of a search that looks at
  // several bytes at a time.
  for (std::size_t at = 0; at < 70; ++at) {
    texts.push_back(std::string(at, 'a') + "\r\n" + std::string(40, 'b') + "\r\nc");
  }
  std::mt19937 random(1224);
  const std::string bytes =
      "\r\n\x1a"
      "ab \x80\xff\0"s;
  for (int n = 0; n < 300; ++n) {
    std::string text;
    const std::size_t lineLength = random() % 80;
    const std::size_t length = random() % 600;
    for (std::size_t i = 0; i < length; ++i) {
      // Mostly other bytes, a stop now and then, Ctrl-Z rarely.
      const std::uint32_t pick = random();
      char c = 'q';
      if (lineLength == 0 || pick % (lineLength + 1) == 0) c = bytes[pick % bytes.size()];
      if (c == kCtrlZ && pick % 7 != 0) c = '\n';
      text += c;
    }
    texts.push_back(text);
  }
  return texts;
}

// Each text split after lines already kept gives those and then the lines a
// byte-by-byte reading finds.
void expectLinesFoundByteByByte(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    std::vector<std::string_view> lines = {"kept"};
    splitTextLines(text, lines);
    std::vector<std::string_view> expected = {"kept"};
    const std::vector<std::string_view> plain = plainLines(text);
    expected.insert(expected.end(), plain.begin(), plain.end());
    ASSERT_EQ(lines, expected) << text;
  }
}

TEST(LineStops, TheLinesAreThoseFoundByteByByte) {
  expectLinesFoundByteByByte(sampleTexts());
}

// Lines of one length ended by CR LF, as the text work files hold, and the
// same with one byte made a stop or cut off: each a text where counting
// line lengths alone would go wrong.
std::vector<std::string> evenTexts() {
  std::vector<std::string> texts;
  for (std::size_t length : {0, 1, 14, 31, 47}) {
    for (std::size_t count : {1, 2, 9, 300}) {
      std::string text;
      for (std::size_t k = 0; k < count; ++k) {
        text += std::string(length, static_cast<char>('a' + k % 26)) + "\r\n";
      }
      texts.push_back(text);
      texts.push_back(text.substr(0, text.size() - 1));  // the last LF missing
      texts.push_back(text + "x");                       // a last line without an end
      for (std::size_t at : {std::size_t{0}, length / 2, text.size() / 2, text.size() - 3}) {
        if (at >= text.size()) continue;
        for (char stop : {'\r', '\n', kCtrlZ}) {
          std::string changed = text;
          changed[at] = stop;
          texts.push_back(changed);
        }
      }
      // Bytes below 0x20 that are no stops (a tab, a NUL, 0x1F) inside a
      // line, alone and beside a stop put inside another line.
      if (count >= 9 && length >= 2) {
        std::string others = text;
        others[length / 2] = '\t';
        others[2 * (length + 2)] = '\0';
        others[4 * (length + 2) + length - 1] = '\x1f';
        texts.push_back(others);
        others[6 * (length + 2) + 1] = '\r';
        texts.push_back(others);
      }
      // Two line ends traded for other bytes and two stops put inside lines:
      // as many stops as before, in other places.
      if (count >= 9 && length >= 2) {
        std::string moved = text;
        moved[length] = 'q';
        moved[length + 1] = 'q';
        moved[3 * (length + 2) + 1] = '\n';
        moved[5 * (length + 2)] = '\r';
        texts.push_back(moved);
      }
    }
  }
  return texts;
}

TEST(LineStops, LinesOfOneLengthAreThoseFoundByteByByte) {
  expectLinesFoundByteByByte(evenTexts());
}

TEST(LineStops, TheFirstStopIsTheOneFoundByteByByte) {
  for (const std::string& text : sampleTexts()) {
    for (std::size_t from = 0; from <= text.size(); from += 1 + from / 8) {
      for (std::size_t to : {text.size(), (from + text.size()) / 2}) {
        std::size_t expected = from;
        while (expected < to && !isStop(text[expected])) ++expected;
        ASSERT_EQ(findLineStop(text.data(), from, to), expected) << from << " " << to;
      }
    }
  }
}

}  // namespace
}  // namespace orvanel
