// Progress counts written to the screen model, in both views.

#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "screens/progress.h"

namespace orvanel::bench {
namespace {

constexpr Colour kCount = kCountColour;

// A live console drawing to /dev/null, as on an 80 x 25 terminal.
struct LiveConsole {
  Console console;
  platform::File output;
  LiveConsole() {
    platform::openFile("/dev/null", platform::OpenMode::kWriteExisting, output);
    openConsoleWith(console, ConsoleSetup{.mode = ConsoleMode::kLive, .output = output});
    consoleClear(console);
  }
  ~LiveConsole() {
    consoleFinish(console, false);
    platform::closeFile(output);
  }
};

// One countdown from 9998 to 0 at one position, over and over.
void runCountdown(benchmark::State& state, Console& console) {
  consoleMoveTo(console, CursorPosition{16, 1});
  CursorPosition position = beginProgress(console, "Creating Forum Records        : ");
  std::int64_t count = 9998;
  for (auto _ : state) {
    showProgress(console, position, count, kCount);
    count = count == 0 ? 9998 : count - 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ProgressTranscript(benchmark::State& state) {
  Console console;
  std::string transcript;
  openCaptureConsole(console, &transcript);
  consoleClear(console);
  runCountdown(state, console);
  consoleFinish(console, false);
}
BENCHMARK(BM_ProgressTranscript);

void BM_ProgressLive(benchmark::State& state) {
  LiveConsole live;
  runCountdown(state, live.console);
}
BENCHMARK(BM_ProgressLive);

// The listing's line: a network countdown and a record countdown per pass.
void BM_ListingProgressLive(benchmark::State& state) {
  LiveConsole live;
  Console& console = live.console;
  consoleMoveTo(console, CursorPosition{20, 1});
  CursorPosition networks = beginProgress(console, "Creating Forum Listing        : PASS #");
  CursorPosition records = beginProgress(console, "    READING Rcd:");
  const std::int64_t forumCount = 10000;
  std::int64_t written = 0;
  for (auto _ : state) {
    showProgress(console, networks, 98, kListingCountColour);
    for (std::int64_t r = 1; r <= forumCount; ++r) {
      showProgress(console, records, forumCount - r, kListingCountColour);
    }
    written += forumCount;
  }
  state.SetItemsProcessed(written);
}
BENCHMARK(BM_ListingProgressLive)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvanel::bench
