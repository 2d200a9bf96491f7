#include "terminal/escape_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvanel {
namespace {

// Each step written as a short text, so that a table states a whole read.
std::string describe(const EscapeStep& step) {
  // Each text begins as a std::string and is appended to: GCC 12 warns
  // falsely (-Wrestrict) of a literal + a temporary string.
  std::string text;
  switch (step.kind) {
    case EscapeStepKind::kCharacter:
      return text.append("'").append(step.utf8, step.utf8Length).append("'");
    case EscapeStepKind::kControl:
      return text.append("^").append(std::to_string(static_cast<int>(step.character)));
    case EscapeStepKind::kMoveTo:
      return text.append("at ")
          .append(std::to_string(step.row))
          .append(",")
          .append(std::to_string(step.column));
    case EscapeStepKind::kMoveBy:
      return text.append("by ")
          .append(std::to_string(step.row))
          .append(",")
          .append(std::to_string(step.column));
    case EscapeStepKind::kEraseScreen:
      return text.append("J").append(std::to_string(step.erase));
    case EscapeStepKind::kEraseLine:
      return text.append("K").append(std::to_string(step.erase));
    case EscapeStepKind::kColours:
      return text.append("fg ")
          .append(std::to_string(step.colours.foreground))
          .append(" bg ")
          .append(std::to_string(step.colours.background))
          .append(step.colours.bold ? " bold" : "");
    case EscapeStepKind::kOther:
      return text.append("other ").append(1, step.final == 0 ? '0' : step.final);
  }
  return "?";
}

std::vector<std::string> readAll(EscapeReader& reader, std::string_view input) {
  std::vector<std::string> steps;
  EscapeStep step;
  while (readEscapeStep(reader, input, step)) steps.push_back(describe(step));
  EXPECT_TRUE(input.empty());
  return steps;
}

using Steps = std::vector<std::string>;

TEST(EscapeReader, ReadsTextMovesErasesAndColours) {
  const struct {
    std::string input;
    Steps steps;
  } cases[] = {
      {"ab", {"'a'", "'b'"}},
      {"\r\n\a\x7f", {"^13", "^10", "^7", "^127"}},
      // What the live view sends.
      {"\x1b[0m\x1b[H\x1b[2J\x1b[1;1H", {"fg -1 bg -1", "at 1,1", "J2", "at 1,1"}},
      {"\x1b[16;33H\x1b[0;93;40mC", {"at 16,33", "fg 11 bg 0", "'C'"}},
      {"\x1b[0;37;44m\x1b[0;30;47m", {"fg 7 bg 4", "fg 0 bg 7"}},
      // What the viewer sends: erase to the end of the row, and its forms.
      {"\r\x1b[K\x1b[1K\x1b[2K", {"^13", "K0", "K1", "K2"}},
      {"\x1b[J\x1b[1J", {"J0", "J1"}},
      // Omitted and zero parameters stand for 1; f is H.
      {"\x1b[;5H\x1b[0;0f\x1b[7f", {"at 1,5", "at 1,1", "at 7,1"}},
      {"\x1b[A\x1b[3B\x1b[2C\x1b[0D", {"by -1,0", "by 3,0", "by 0,2", "by 0,-1"}},
      // Colours change one by one; 39 and 49 give back the terminal's own.
      {"\x1b[31m\x1b[1;104m\x1b[39m\x1b[22;49m",
       {"fg 1 bg -1", "fg 1 bg 12 bold", "fg -1 bg 12 bold", "fg -1 bg -1"}},
      // Sequences with nothing to show are read whole.
      {"\x1b[?25lx\x1b"
       "7y\x1b[5n",
       {"other l", "'x'", "other 7", "'y'", "other n"}},
      // Code page 437 characters as the live view sends them.
      {"\xe2\x95\x90\xc3\x87\xf0\x9f\x98\x80",
       {"'\xe2\x95\x90'", "'\xc3\x87'", "'\xf0\x9f\x98\x80'"}},
      // Bytes that are no UTF-8 show as the replacement character, and the
      // byte after a broken one is read again.
      {"\xff\xc3(\xe0\x80\x80",
       {"'\xef\xbf\xbd'", "'\xef\xbf\xbd'", "'('", "'\xef\xbf\xbd'", "'\xef\xbf\xbd'",
        "'\xef\xbf\xbd'"}},
      {"\xed\xa0\x80", {"'\xef\xbf\xbd'", "'\xef\xbf\xbd'", "'\xef\xbf\xbd'"}},
      // Huge parameters stay bounded.
      {"\x1b[99999999999;2H", {"at 99999,2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    EscapeReader reader;
    EXPECT_EQ(readAll(reader, c.input), c.steps);
    EXPECT_TRUE(reader.held.empty());
  }
}

// A write may end anywhere: within a sequence, within a character. Read
// in two parts cut at every place, the steps are those of one read.
TEST(EscapeReader, StepCutAcrossWritesWaitsForTheRest) {
  const std::string input =
      "x\x1b[0;97;41m\xe2\x95\x94\x1b[12;40Hy\x1b[K\r\n\x1b"
      "7\xc3\x87\x1b[2J";
  EscapeReader whole;
  const Steps expected = readAll(whole, input);
  for (std::size_t cut = 0; cut <= input.size(); ++cut) {
    SCOPED_TRACE(cut);
    EscapeReader reader;
    Steps steps = readAll(reader, std::string_view(input).substr(0, cut));
    Steps rest = readAll(reader, std::string_view(input).substr(cut));
    steps.insert(steps.end(), rest.begin(), rest.end());
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(reader.held.empty());
  }
  // Byte by byte, too.
  EscapeReader reader;
  Steps steps;
  for (char byte : input) {
    Steps one = readAll(reader, std::string_view(&byte, 1));
    steps.insert(steps.end(), one.begin(), one.end());
  }
  EXPECT_EQ(steps, expected);
}

// An escape whose sequence never ends is dropped after 64 bytes, so the
// held bytes stay few whatever is sent.
TEST(EscapeReader, EndlessSequenceIsDropped) {
  EscapeReader reader;
  const std::string endless = "\x1b[" + std::string(100, '1') + "mz";
  Steps steps = readAll(reader, endless);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), "other 0");
  EXPECT_EQ(steps.back(), "'z'");
  EscapeReader cut;
  readAll(cut, "\x1b[" + std::string(200, ';'));
  EXPECT_LE(cut.held.size(), 64u);
}

}  // namespace
}  // namespace orvanel
