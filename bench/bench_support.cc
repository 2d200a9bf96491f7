/*
 * Builds the setting the benchmarks run in: a generated board in a temporary directory, and a run
 * carried to just before the phase to be timed. A BoardDir must be alive before prepareRun is
 * called, because the configuration is opened by a bare name relative to the current directory.
 * Each prepareRun call starts over with a new console and run, so one PreparedRun can serve every
 * iteration.
 */
#include "bench_support.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "base/run_end.h"
#include "config/leading_lines.h"
#include "files/file_names.h"
#include "forums/build_forum_lines.h"
#include "forums/extract_names.h"
#include "forums/sort_forums.h"
#include "run/validation_pass.h"

namespace orvanel::bench {

BoardOptions& benchBoard() {
  static BoardOptions options;
  return options;
}

BoardDir::BoardDir(const BoardOptions& options) {
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd) != nullptr) previous = cwd;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orvanel-bench-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path = buffer.data();
  if (!makeBoard(path, options)) throw std::runtime_error("cannot write the board");
  if (::chdir(path.c_str()) != 0) throw std::runtime_error("chdir failed");
}

BoardDir::~BoardDir() {
  // Leaves the directory before deleting it; previous is empty if getcwd failed, and then no move
  // is tried.
  if (!previous.empty() && ::chdir(previous.c_str()) != 0) {
    // Nothing better to do in a destructor.
  }
  std::string command = "rm -rf -- '" + path + "'";
  if (std::system(command.c_str()) != 0) {
    // A directory left behind in the temporary folder is harmless.
  }
}

bool prepareRun(PreparedRun& prepared, Stage upTo, std::string& why) {
  prepared.transcript.clear();
  // The old run was built on the old console, so it goes first.
  prepared.run.reset();
  prepared.console = std::make_unique<Console>();
  openCaptureConsole(*prepared.console, &prepared.transcript);
  consoleClear(*prepared.console);
  prepared.run = std::make_unique<Run>(*prepared.console);
  Run& run = *prepared.run;
  try {
    const ConfigurationText configuration = readConfiguration(kConfigurationName);
    readLeadingLines(run, configuration);
    run.settings.listTitle = run.settings.boardName + " Forum List (By Network)";
    removeWorkFiles(run.workFileNames);
    // Each check stops before the named phase: kForumRecords returns with nameCount set and
    // buildForumLines still to run, while kListing matches none and goes through the sort.
    if (upTo == Stage::kValidation) return true;
    validateConfiguration(run, configuration);
    if (upTo == Stage::kExtraction) return true;
    // The dereference relies on validation having accepted the configuration, which leaves
    // inputFile and sortOrder set.
    prepared.nameCount = extractNames(run, *run.settings.inputFile);
    if (upTo == Stage::kForumRecords) return true;
    buildForumLines(run, prepared.nameCount);
    if (upTo == Stage::kSorting) return true;
    sortForums(run, *run.settings.sortOrder, run.forumCount);
    return true;
  } catch (const RunEnd& end) {
    why = end.fatal ? end.failureText
                    : "the run ended with exit code " + std::to_string(end.exitCode);
    return false;
  }
}

}  // namespace orvanel::bench
