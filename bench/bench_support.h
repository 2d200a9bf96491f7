#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "board.h"
#include "console/console.h"
#include "state/run_state.h"

namespace orvanel::bench {

// The board the microbenchmarks work on, set from the command line.
BoardOptions& benchBoard();

// A fresh directory holding a generated board; the current directory while
// the object lives, removed afterwards.
struct BoardDir {
  std::string path;
  std::string previous;
  explicit BoardDir(const BoardOptions& options);
  ~BoardDir();
  BoardDir(const BoardDir&) = delete;
  BoardDir& operator=(const BoardDir&) = delete;
};

// A run on a console kept in memory, as far as the phases before `upTo`
// take it: the leading lines are read and the phases before upTo have run.
struct PreparedRun {
  std::string transcript;
  std::unique_ptr<Console> console;
  std::unique_ptr<Run> run;
  std::int64_t nameCount = 0;
};
enum class Stage { kValidation, kExtraction, kForumRecords, kSorting, kListing };
// False (with why set) when a phase ended the run.
bool prepareRun(PreparedRun& prepared, Stage upTo, std::string& why);

}  // namespace orvanel::bench
