#include "run/run_main.h"

#include <new>
#include <stdexcept>

#include "base/text.h"
#include "config/configuration_text.h"
#include "config/leading_lines.h"
#include "files/file_names.h"
#include "files/system_failure.h"
#include "forums/build_forum_lines.h"
#include "forums/extract_names.h"
#include "forums/sort_forums.h"
#include "listing/display_file.h"
#include "listing/write_listing.h"
#include "platform/conventions.h"
#include "platform/interrupts.h"
#include "run/validation_pass.h"
#include "screens/reports.h"
#include "screens/start_and_close.h"
#include "state/run_state.h"

namespace orvanel {

namespace {

constexpr std::uint16_t kOutOfMemoryOperation = 0x00FF;
constexpr std::uint16_t kUnexpectedOperation = 0x00FE;
constexpr FailureSite kRunLock{phase::kRunControl, 0x20};
constexpr FailureSite kRunLockHeld{phase::kRunControl, 0x21};

// Another run working in this directory would have its work files deleted
// and garbled under it: the second run ends at once and touches nothing.
void takeRunLock(Run& run) {
  LockAttempt attempt = lockCurrentDirectory(run.lock);
  // The folder by its name: "." tells a nightly job's log nothing.
  if (attempt.outcome == LockOutcome::kHeld) {
    failFatal(kAccessText, kRunLockHeld, platform::currentFolderName(),
              "held by another run in this directory");
  }
  if (attempt.outcome == LockOutcome::kFailed) {
    failSystem(attempt.error, platform::currentFolderName(), kRunLock + fileop::kOpen);
  }
}

void runSequence(Run& run, const std::string& commandLine, std::uint16_t& currentPhase) {
  Console& console = run.console;
  std::string name = configurationName(commandLine);
  if (name.empty()) {
    consoleBell(console);
    consoleWriteLine(console, "CONFIGURATION FILE REQUIRED!!!");
    consoleBell(console);
    RunEnd end;
    end.exitCode = kUsageExit;
    end.message = "no configuration file named (see orvanel --help)";
    throw end;
  }
  // The cleared screen, the start-up screen and the rule go out in one
  // write; what comes between them takes no time worth showing.
  consoleHoldDraws(console);
  consoleClear(console);
  run.configurationFile = name;
  run.configurationShown = commandLine.substr(commandLine.find_first_not_of(' '));
  // The tables, which live to the end, before anything that passes: what
  // the phases free then lies together above them, and the sorting's large
  // buffers take those pages again rather than fresh ones.
  run.networks.reserve(kNetworkCapacity);
  run.ranges.reserve(kRangeCapacity);
  {
    // The configuration's text and lines serve the validation alone.
    const ConfigurationText configuration = readConfiguration(name);
    readLeadingLines(run, configuration);
    run.settings.bottomLine = "R = Restricted";
    run.settings.listTitle = run.settings.boardName + " Forum List (By Network)";
    showStartScreen(console);
    takeRunLock(run);
    removeWorkFiles(run.workFileNames);
    showRule(console);
    consoleReleaseDraws(console);

    currentPhase = phase::kValidation;
    validateConfiguration(run, configuration);
  }
  currentPhase = phase::kExtraction;
  std::int64_t nameCount = extractNames(run, *run.settings.inputFile);
  currentPhase = phase::kForumRecords;
  buildForumLines(run, nameCount);
  currentPhase = phase::kSorting;
  sortForums(run, *run.settings.sortOrder, run.forumCount);
  currentPhase = phase::kListing;
  writeListing(run);

  currentPhase = phase::kClosing;
  // The listing is in place before the closing message says so: no failure
  // ever stands below it.
  commitDisplayFile(run);
  showClosingScreen(console);
  closeAllFiles(run);
  removeWorkFiles(run.workFileNames);
}

int endOfRun(Run& run, const RunEnd& end, std::string& errorLine) {
  Console& console = run.console;
  consoleStopInterruptPolls(console);
  int exitCode = end.exitCode;
  if (end.fatal) {
    reportFatalError(run, end);
    if (platform::pendingInterrupt() != 0) exitCode = 128 + platform::pendingInterrupt();
  }
  closeAllFiles(run);
  consoleFinish(console, exitCode > 128 && exitCode < 255);
  // An interrupt says what happened itself; every other way out names what
  // went wrong, once the screen is finished.
  if (exitCode <= 128 || exitCode == 255) errorLine = standardErrorLine(run, end);
  return exitCode;
}

}  // namespace

std::string configurationName(const std::string& commandLine) {
  std::size_t start = commandLine.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  return upperAscii(std::string_view(commandLine).substr(start));
}

int runMain(const std::string& commandLine, Console& console, std::string& errorLine) {
  errorLine.clear();
  Run run(console);
  std::uint16_t currentPhase = phase::kRunControl;
  try {
    try {
      runSequence(run, commandLine, currentPhase);
    } catch (const std::bad_alloc&) {
      failFatal("Out of memory", FailureSite{currentPhase, kOutOfMemoryOperation});
    } catch (const std::length_error&) {
      failFatal("Out of memory", FailureSite{currentPhase, kOutOfMemoryOperation});
    } catch (const std::exception&) {
      // Nothing else is thrown by design; should it happen, the run still
      // ends with a report and a sane terminal.
      failFatal("Device I/O error", FailureSite{currentPhase, kUnexpectedOperation});
    }
  } catch (const RunEnd& end) {
    return endOfRun(run, end, errorLine);
  }
  consoleFinish(console, false);
  return 0;
}

}  // namespace orvanel
