/*
 * Checks the colour codes against tables written out by hand rather than with the header's own
 * functions, so an error in the mapping cannot confirm itself. A second table covers where long
 * code lists are split.
 */
#include "terminal/ansi_colours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvanel {
namespace {

// The codes of the text screen's colours 0-15 as a terminal knows them:
// black, blue, green, cyan, red, magenta, brown, light grey, then the bright
// forms.
const char* const kForegrounds[16] = {"30", "34", "32", "36", "31", "35", "33", "37",
                                      "90", "94", "92", "96", "91", "95", "93", "97"};
const char* const kBackgrounds[16] = {"40",  "44",  "42",  "46",  "41",  "45",  "43",  "47",
                                      "100", "104", "102", "106", "101", "105", "103", "107"};

// The other half of each pair stays fixed (background 0 gives 40, foreground 7 gives 37), so a
// mismatch points to one side.
TEST(AnsiColours, EachForegroundAndBackgroundHasItsCode) {
  for (int colour = 0; colour < 16; ++colour) {
    SCOPED_TRACE(colour);
    std::string fg;
    appendColourPair(fg, colour, 0);
    EXPECT_EQ(fg, std::string("\x1b[0;") + kForegrounds[colour] + ";40m");
    std::string bg;
    appendColourPair(bg, 7, colour);
    EXPECT_EQ(bg, std::string("\x1b[0;37;") + kBackgrounds[colour] + "m");
  }
}

TEST(AnsiColours, LongListsAreCutBeforeACode) {
  struct Case {
    std::vector<int> codes;
    std::size_t longest;
    std::string written;
  };
  // With a limit of 13, "0;1;5;31;91" takes 11 bytes and ";40" would make 14, so a new sequence
  // begins at 40. A code is never split.
  const Case cases[] = {
      {{}, 13, ""},
      {{0}, 13, "\x1b[0m"},
      {{0, 1, 5, 31, 91, 40, 100}, 13, "\x1b[0;1;5;31;91m\x1b[40;100m"},
      {{0, 5, 37, 44, 104}, 13, "\x1b[0;5;37;44;104m"},  // 13 bytes: one sequence
      {{0, 1, 5, 31, 91, 40, 100}, 1000, "\x1b[0;1;5;31;91;40;100m"},
      {{107, 107}, 3, "\x1b[107m\x1b[107m"},
  };
  for (const Case& c : cases) {
    // Text already in the string must survive, since the function appends.
    std::string out = "before";
    appendSelectGraphic(out, c.codes, c.longest);
    EXPECT_EQ(out, "before" + c.written) << c.written.substr(1);
  }
}

}  // namespace
}  // namespace orvanel
