// A board large enough that its work files are mapped where the system
// maps files: the run must list it as one that reads them does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fault_injection.h"
#include "tests/support/test_support.h"

namespace orvanel::testing {
namespace {

// Some 4,000 forums in three networks, many alike in their names but for a
// number, some names alike in all but letter case.
void placeLargeBoard(const std::string& sortOrder) {
  const std::vector<std::string> words = {"Chess", "chess", "Chess Club", "Radio", "Radio Net",
                                          "Help",  "HELP",  "Hobby Talk", "Zoo",   "\xe9t\xe9"};
  std::vector<std::string> names;
  for (int i = 0; i < 4200; ++i) {
    std::string name = words[static_cast<std::size_t>(i * 7 % 10)];
    if (i % 3 == 0) name += std::to_string(i % 50);
    names.push_back(name);
  }
  writeFile("CONFS.DAT", conferenceFile(names));
  writeFile("BOARD.CFG", configLines({"Large Board", "Second line", "Third line", "INPUT=CONFS.DAT",
                                      "OUTPUT=BOARD.LST", "SORT=" + sortOrder, "NUMCOL=LEFT",
                                      "NDESC=HOB:Hobby Net", "NDESC=TST:Test Network",
                                      "NDESC=ZZZ:Last Net", "NETCONF=HOB:1:1500:P",
                                      "NETCONF=TST:1501:3000:R", "NETCONF=ZZZ:3001:4200:S",
                                      "NETCONF=HOB:4100:4150:r", "CONF=TST:Chess Club:7:S"}));
}

TEST(MappedWorkFiles, ListTheBoardAsReadOnesDo) {
  for (const std::string sortOrder : {"A", "N"}) {
    SCOPED_TRACE("SORT=" + sortOrder);
    std::string listings[2];
    std::string outputs[2];
    std::int64_t mapped[2] = {};
    for (const bool refused : {false, true}) {
      ScratchDir dir;
      placeLargeBoard(sortOrder);
      platform::refuseMappings(refused);
      CapturedRun run = runCaptured("BOARD.CFG");
      mapped[refused ? 1 : 0] = platform::mappingsMade();
      platform::refuseMappings(false);
      ASSERT_EQ(run.exitCode, 0) << run.output;
      listings[refused ? 1 : 0] = readFile("BOARD.LST");
      outputs[refused ? 1 : 0] = run.output;
    }
#if !defined(_WIN32)
    // TEMPHOLD (or CONFSEQ twice over) and TEMPX, and THOLD.
    EXPECT_GE(mapped[0], 3);
#endif
    EXPECT_EQ(mapped[1], 0);
    EXPECT_EQ(listings[0], listings[1]);
    EXPECT_EQ(outputs[0], outputs[1]);
  }
}

}  // namespace
}  // namespace orvanel::testing
