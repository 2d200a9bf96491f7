/*
 * Hands single definition lines to the three handlers and checks both outcomes: the table entry or
 * TEMPHOLD line of an accepted one, and the exact screen left by a rejected one. Each case starts
 * from a new Validation, so no entry, count or screen text carries over. handOver turns the
 * exception that ends a run into false, and expectRejection then reads the screen kept by the
 * console. TEMPHOLD is read only after closeWriter, because the writer holds its lines in a buffer
 * until then.
 */
#include "config/network_definitions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "files/file_names.h"
#include "state/progress.h"
#include "tests/support/test_support.h"

namespace orvanel {
namespace {

using testing::readFile;
using testing::ScratchDir;

// These texts end in a blank, which the row comparisons below have to leave off.
constexpr std::string_view kLabel = "Validating Configuration File : ";
constexpr std::string_view kEntryTooLong = " Entry too long!!...... ";
constexpr std::string_view kInvalidDefinition = " Invalid Entry !!...... ";

// The state the validation pass is in when it hands a line over: the
// progress label written and TEMPHOLD open.
struct Validation {
  // Members are built in this order and destroyed in reverse: run is built from console, and its
  // open writer goes before dir does.
  ScratchDir dir;
  Console console;
  std::string out;
  Run run{console};
  // The capture is opened before the screen is cleared and the label written, so the label stands
  // in row 1 when a handler starts.
  Validation() {
    openCaptureConsole(console, &out);
    consoleClear(console);
    beginProgress(console, kLabel);
    run.forumLines = createTextWriter(resolveFileName("TEMPHOLD"), Address{phase::kValidation, 1});
  }
};

using Handler = void (*)(Run&, const std::string&);

// Hands the line over; true when it was accepted, false when it ended the run
// with a rejection.
bool handOver(Validation& v, Handler handler, const std::string& line) {
  // A run that ends with another exit code, or as fatal, fails the test but still counts as a
  // rejection, so the caller's further checks go on.
  try {
    handler(v.run, line);
    return true;
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, 1) << line;
    EXPECT_FALSE(end.fatal) << line;
    return false;
  }
}

// The rejected line behind the label in 7 on 0, an empty line, the message in
// 15 on 4, and 7 on 0 again.
void expectRejection(const Validation& v, const std::string& line, std::string_view message) {
  const Screen& screen = consoleScreen(v.console);
  EXPECT_EQ(rowText(screen, 1), std::string(kLabel) + line);
  // The label takes 32 columns, so this is column 33, the first character of the rejected line.
  EXPECT_EQ(cellAt(screen, 1, static_cast<int>(kLabel.size()) + 1).colour, kNormal) << line;
  EXPECT_EQ(rowText(screen, 2), "") << line;
  // rowText gives the row without its trailing blank, so the message is compared without its last
  // character. The loop below still covers that blank: all 24 cells must have the error colour.
  EXPECT_EQ(rowText(screen, 3), std::string(message).substr(0, message.size() - 1)) << line;
  for (std::size_t column = 1; column <= message.size(); ++column) {
    EXPECT_EQ(cellAt(screen, 3, static_cast<int>(column)).colour, kErrorColour) << line;
  }
  EXPECT_EQ(rowText(screen, 4), "") << line;
  // The cursor must be at the start of the row after the message, with the normal colour back,
  // ready for whatever is written next.
  EXPECT_EQ(screen.row, 4) << line;
  EXPECT_EQ(screen.column, 1) << line;
  EXPECT_EQ(screen.colour, kNormal) << line;
}

TEST(AddNetworkDefinition, AcceptsOrRejects) {
  struct Case {
    std::string line;
    std::optional<NetworkEntry> entry;  // none: rejected
  };
  // The descriptions stand on both sides of the limits: 2 and 17 bytes pass, 1 and 18 do not. The
  // line is cut at its first "=" and then at the first colon, so "A=B:C=D" gives "A=B" and "C=D".
  // A key in small letters passes because the handler does not look at the key.
  const Case cases[] = {
      {"NDESC=ABC:Test Net", NetworkEntry{"ABC", "Test Net"}},
      {"NDESC=ABC:xy", NetworkEntry{"ABC", "xy"}},
      {"NDESC=ABC:Seventeen letters", NetworkEntry{"ABC", "Seventeen letters"}},
      {"NDESC=ABC:North: South", NetworkEntry{"ABC", "North: South"}},
      {"NDESC=:Empty Id", NetworkEntry{"", "Empty Id"}},
      {"ndesc=abc:Test Net", NetworkEntry{"abc", "Test Net"}},
      {"NDESC=ABCD:Four", NetworkEntry{"ABCD", "Four"}},
      {"NDESC= A :  Blanks ", NetworkEntry{" A ", "  Blanks "}},
      {"NDESC=A=B:C=D", NetworkEntry{"A=B", "C=D"}},
      {"NDESC=ABC:\x80\xff", NetworkEntry{"ABC", "\x80\xff"}},
      {"NDESC=ABC:X", std::nullopt},
      {"NDESC=ABC:", std::nullopt},
      {"NDESC=ABC", std::nullopt},
      {"NDESC=", std::nullopt},
      {"NDESC=ABC:Eighteen  letters!", std::nullopt},
  };
  for (const Case& c : cases) {
    Validation v;
    bool accepted = handOver(v, addNetworkDefinition, c.line);
    if (c.entry) {
      ASSERT_TRUE(accepted) << c.line;
      ASSERT_EQ(v.run.networks.size(), 1u) << c.line;
      EXPECT_EQ(v.run.networks[0].networkId, c.entry->networkId) << c.line;
      EXPECT_EQ(v.run.networks[0].description, c.entry->description) << c.line;
      // An accepted line writes nothing: row 1 still holds the label alone, without its trailing
      // blank.
      EXPECT_EQ(rowText(consoleScreen(v.console), 1), kLabel.substr(0, kLabel.size() - 1))
          << c.line;
    } else {
      EXPECT_FALSE(accepted) << c.line;
      EXPECT_TRUE(v.run.networks.empty()) << c.line;
      expectRejection(v, c.line, kEntryTooLong);
    }
  }
}

TEST(AddRangeDefinition, AcceptsOrRejects) {
  struct Case {
    std::string line;
    std::optional<RangeEntry> entry;  // none: rejected
  };
  // Bounds are read from the front of their field: "10 to 20" counts as 10, and "x", an empty
  // field or blanks count as 0. The type may be a small letter and is stored as a capital, but it
  // is not trimmed, so " P" is rejected.
  const Case cases[] = {
      {"NETCONF=ABC:1:100:P", RangeEntry{"ABC", 1, 100, 'P'}},
      {"NETCONF=ABC:1:100:r", RangeEntry{"ABC", 1, 100, 'R'}},
      {"NETCONF=ABC:5:5:S", RangeEntry{"ABC", 5, 5, 'S'}},
      {"netconf=abc:0:9999:s", RangeEntry{"abc", 0, 9999, 'S'}},
      {"NETCONF=ABC:x:10:P", RangeEntry{"ABC", 0, 10, 'P'}},
      {"NETCONF=ABC::   :P", RangeEntry{"ABC", 0, 0, 'P'}},
      {"NETCONF=ABC:  2.5:10 to 20:R", RangeEntry{"ABC", 2.5, 10, 'R'}},
      {"NETCONF=ABC:+3:.5e9:P", std::nullopt},  // .5 is below 3
      {"NETCONF=ABC:+3:7.:P", RangeEntry{"ABC", 3, 7, 'P'}},
      {"NETCONF=:1:2:P", RangeEntry{"", 1, 2, 'P'}},
      {"NETCONF=ABC:100:1:P", std::nullopt},
      {"NETCONF=ABC:-1:10:P", std::nullopt},
      {"NETCONF=ABC:-5:-1:P", std::nullopt},
      {"NETCONF=ABC:1:10:PR", std::nullopt},
      {"NETCONF=ABC:1:10:P:", std::nullopt},
      {"NETCONF=ABC:1:10: P", std::nullopt},
      {"NETCONF=ABC:1:10:", std::nullopt},
      {"NETCONF=ABC:1:10:X", std::nullopt},
      {"NETCONF=ABC:1:10", std::nullopt},
      {"NETCONF=ABC", std::nullopt},
  };
  for (const Case& c : cases) {
    Validation v;
    bool accepted = handOver(v, addRangeDefinition, c.line);
    if (c.entry) {
      ASSERT_TRUE(accepted) << c.line;
      ASSERT_EQ(v.run.ranges.size(), 1u) << c.line;
      const RangeEntry& range = v.run.ranges[0];
      EXPECT_EQ(range.networkId, c.entry->networkId) << c.line;
      EXPECT_EQ(range.lowBound, c.entry->lowBound) << c.line;
      EXPECT_EQ(range.highBound, c.entry->highBound) << c.line;
      EXPECT_EQ(range.typeLetter, c.entry->typeLetter) << c.line;
    } else {
      EXPECT_FALSE(accepted) << c.line;
      EXPECT_TRUE(v.run.ranges.empty()) << c.line;
      expectRejection(v, c.line, kInvalidDefinition);
    }
  }
}

TEST(AddConfiguredForum, WritesOneForumLineOrRejects) {
  struct Case {
    std::string line;
    std::optional<std::string> forumLine;  // none: rejected
  };
  // Forty blanks are more than the widest gap below, which is 23.
  const std::string blanks(40, ' ');
  auto b = [&](std::size_t n) { return blanks.substr(0, n); };
  // With a three-letter id the type letter stands in column 26 and the number ends in column 31:
  // "ABC-Chess Club" is 14 long, 11 blanks lead to the R, and 3 blanks and "12" fill the rest.
  // Type P leaves column 26 blank, hence 15 blanks before "12". The id is not padded, so a
  // four-letter id moves everything one column right and an empty one three columns left.
  const Case cases[] = {
      {"CONF=ABC:Chess Club:12:p", "ABC-Chess Club" + b(15) + "12"},
      {"CONF=ABC:Chess Club:12:R", "ABC-Chess Club" + b(11) + "R" + b(3) + "12"},
      {"CONF=ABC:Chess Club:7:S", "ABC-Chess Club" + b(11) + "S" + b(4) + "7"},
      {"CONF=ABC:Chess Club:007:P", "ABC-Chess Club" + b(14) + "007"},
      {"CONF=ABC:Chess Club:1234:P", "ABC-Chess Club" + b(13) + "1234"},
      {"CONF=ABC:Chess Club::R", "ABC-Chess Club" + b(11) + "R" + b(5)},
      {"CONF=ABC:Chess Club:x7:P", "ABC-Chess Club" + b(15) + "x7"},
      {"CONF=ABC:Chess Club: 12:P", "ABC-Chess Club" + b(14) + " 12"},
      {"CONF=ABC:Abc:1:P", "ABC-Abc" + b(23) + "1"},
      {"CONF=ABC:Thirteen char:1:P", "ABC-Thirteen char" + b(13) + "1"},
      {"CONF=ABC: Blanks: :P", "ABC- Blanks " + b(18) + " "},
      {"CONF=ABCD:Four Id:12:P", "ABCD-Four Id" + b(18) + "12"},
      {"CONF=:No Id:12:P", "-No Id" + b(20) + "12"},
      {"conf=abc:chess:1:s", "abc-chess" + b(16) + "S" + b(4) + "1"},
      {"CONF=ABC:Ab:12:P", std::nullopt},
      {"CONF=ABC:Fourteen chars:12:P", std::nullopt},
      {"CONF=ABC:Chess Club:-3:P", std::nullopt},
      {"CONF=ABC:Chess Club:12345:P", std::nullopt},
      {"CONF=ABC:Chess Club:12:Q", std::nullopt},
      {"CONF=ABC:Chess Club:12:PS", std::nullopt},
      {"CONF=ABC:Chess Club:12:P:", std::nullopt},
      {"CONF=ABC:Chess Club:12:", std::nullopt},
      {"CONF=ABC:Chess Club:12", std::nullopt},
      {"CONF=ABC", std::nullopt},
  };
  for (const Case& c : cases) {
    Validation v;
    bool accepted = handOver(v, addConfiguredForum, c.line);
    // Needed for both outcomes: a buffered line reaches the file only now, and after a rejection
    // the file must prove empty once everything has been flushed.
    closeWriter(v.run.forumLines);
    if (c.forumLine) {
      ASSERT_TRUE(accepted) << c.line;
      EXPECT_EQ(readFile("TEMPHOLD"), *c.forumLine + "\r\n") << c.line;
      EXPECT_EQ(v.run.forumCount, 1) << c.line;
    } else {
      EXPECT_FALSE(accepted) << c.line;
      EXPECT_EQ(readFile("TEMPHOLD"), "") << c.line;
      EXPECT_EQ(v.run.forumCount, 0) << c.line;
      expectRejection(v, c.line, kInvalidDefinition);
    }
  }
}

// Each table is filled exactly to its capacity, then offered one more line that would be valid on
// its own, so only the capacity can be the reason for its rejection. The blocks give each table
// its own Validation.
TEST(NetworkDefinitions, TablesStopAtTheirCapacity) {
  {
    Validation v;
    for (std::size_t i = 0; i < kNetworkCapacity; ++i) {
      ASSERT_TRUE(handOver(v, addNetworkDefinition, "NDESC=N" + std::to_string(i) + ":Net"));
    }
    EXPECT_FALSE(handOver(v, addNetworkDefinition, "NDESC=ONE:Too Many"));
    EXPECT_EQ(v.run.networks.size(), kNetworkCapacity);
    // The full layout can be checked even after many accepted lines, because those left the screen
    // as it was.
    expectRejection(v, "NDESC=ONE:Too Many", kEntryTooLong);
  }
  {
    Validation v;
    for (std::size_t i = 0; i < kRangeCapacity; ++i) {
      // The low bound stays 0, so the first entry, 0 to 0, is a valid range too.
      ASSERT_TRUE(handOver(v, addRangeDefinition, "NETCONF=ABC:0:" + std::to_string(i) + ":P"));
    }
    EXPECT_FALSE(handOver(v, addRangeDefinition, "NETCONF=ABC:1:2:P"));
    EXPECT_EQ(v.run.ranges.size(), kRangeCapacity);
    expectRejection(v, "NETCONF=ABC:1:2:P", kInvalidDefinition);
  }
}

// The names and the numbers both run against sorted order, so the file shows that lines are
// written as they come, without sorting.
TEST(AddConfiguredForum, ForumsFollowInLineOrder) {
  Validation v;
  ASSERT_TRUE(handOver(v, addConfiguredForum, "CONF=ABC:Zebra:2:P"));
  ASSERT_TRUE(handOver(v, addConfiguredForum, "CONF=DEF:Alpha:1:R"));
  closeWriter(v.run.forumLines);
  EXPECT_EQ(readFile("TEMPHOLD"),
            "ABC-Zebra                     2\r\n"
            "DEF-Alpha                R    1\r\n");
  EXPECT_EQ(v.run.forumCount, 2);
}

}  // namespace
}  // namespace orvanel
