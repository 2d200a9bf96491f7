#include "terminal/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanel {
namespace {

TEST(Screen, WrapAtColumn80IsDeferred) {
  Screen screen;
  putText(screen, std::string(80, 'a'));
  // The wrap waits for the next character: the cursor still reads column 80.
  EXPECT_EQ(screen.row, 1);
  EXPECT_EQ(cursorColumn(screen), 80);
  EXPECT_TRUE(screen.wrapPending);

  // A line end after a full row goes to the next row, leaving no empty row.
  lineEnd(screen);
  putText(screen, "next");
  EXPECT_EQ(rowText(screen, 1), std::string(80, 'a'));
  EXPECT_EQ(rowText(screen, 2), "next");
  EXPECT_EQ(screen.row, 2);
  EXPECT_EQ(cursorColumn(screen), 5);

  // A further character after a full row wraps.
  putText(screen, std::string(76, 'b'));
  putText(screen, "c");
  EXPECT_EQ(rowText(screen, 2), "next" + std::string(76, 'b'));
  EXPECT_EQ(rowText(screen, 3), "c");

  // Moving the cursor cancels a pending wrap.
  moveCursor(screen, 5, 1);
  putText(screen, std::string(80, 'd'));
  moveCursor(screen, 5, 1);
  putText(screen, "e");
  EXPECT_EQ(rowText(screen, 5), "e" + std::string(79, 'd'));
  EXPECT_EQ(rowText(screen, 6), "");
}

TEST(Screen, ScrollsPastRow25AndKeepsScrolledRows) {
  Screen screen;
  for (int i = 1; i <= 27; ++i) {
    putText(screen, "line " + std::to_string(i) + "   ");
    lineEnd(screen);
  }
  putText(screen, "last");
  // 27 line ends from row 1 leave the cursor on what was row 28.
  ASSERT_EQ(screen.scrolledOff.size(), 3U);
  EXPECT_EQ(screen.scrolledOff[0], "line 1");
  EXPECT_EQ(screen.scrolledOff[1], "line 2");
  EXPECT_EQ(screen.scrolledOff[2], "line 3");
  EXPECT_EQ(rowText(screen, 1), "line 4");
  EXPECT_EQ(rowText(screen, 24), "line 27");
  EXPECT_EQ(rowText(screen, 25), "last");
  EXPECT_EQ(screen.row, 25);

  // Text that wraps on row 25 scrolls too.
  putText(screen, std::string(76, 'x') + "yz");
  EXPECT_EQ(screen.scrolledOff.back(), "line 4");
  EXPECT_EQ(rowText(screen, 24), "last" + std::string(76, 'x'));
  EXPECT_EQ(rowText(screen, 25), "yz");

  // The row scrolled in holds nothing: blanks in the console's own colours,
  // whatever colour is in force.
  screen.colour = kErrorColour;
  lineEnd(screen);
  EXPECT_EQ(rowText(screen, 24), "yz");
  EXPECT_EQ(cellAt(screen, 25, 1), Cell{});
  EXPECT_EQ(cellAt(screen, 25, 80), Cell{});
}

TEST(Screen, OwnColoursUntilAColourIsSet) {
  Screen screen;
  clearScreen(screen);
  putText(screen, "ab");
  EXPECT_EQ(cellAt(screen, 1, 1).colour, kOwnColours);
  EXPECT_EQ(cellAt(screen, 1, 3).colour, kOwnColours);
  EXPECT_EQ(cellAt(screen, 25, 80).colour, kOwnColours);

  screen.colour = kErrorColour;
  putText(screen, "c");
  EXPECT_EQ(cellAt(screen, 1, 2).colour, kOwnColours);
  EXPECT_EQ(cellAt(screen, 1, 3), (Cell{'c', kErrorColour}));

  // A clear fills the screen with blanks of the colour in force; bytes are
  // kept as they are, blanks alone are trimmed.
  screen.colour = kNormal;
  clearScreen(screen);
  EXPECT_EQ(cellAt(screen, 10, 10), (Cell{' ', kNormal}));
  putText(screen, std::string("\0\x1b\xff ", 4));
  EXPECT_EQ(rowText(screen, 1), std::string("\0\x1b\xff", 3));
}

}  // namespace
}  // namespace orvanel
