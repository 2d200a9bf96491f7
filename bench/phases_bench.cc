// The phases that dominate a run, one at a time, on the generated board.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "base/run_end.h"
#include "bench_support.h"
#include "forums/build_forum_lines.h"
#include "forums/extract_names.h"
#include "listing/write_listing.h"
#include "run/run_main.h"

namespace orvanel::bench {
namespace {

// Every record of the conference file read and its name written to TEMP.
void BM_NameExtraction(benchmark::State& state) {
  BoardDir dir(benchBoard());
  PreparedRun prepared;
  std::string why;
  std::int64_t names = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!prepareRun(prepared, Stage::kExtraction, why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    state.ResumeTiming();
    try {
      names += extractNames(*prepared.run, *prepared.run->settings.inputFile);
    } catch (const RunEnd&) {
      state.SkipWithError("name extraction ended the run");
      break;
    }
  }
  state.SetItemsProcessed(names);
}
BENCHMARK(BM_NameExtraction)->Unit(benchmark::kMillisecond);

// Every record of TEMP up to the forum limit looked up in the range table.
void BM_ForumRecordBuilding(benchmark::State& state) {
  BoardDir dir(benchBoard());
  PreparedRun prepared;
  std::string why;
  std::int64_t considered = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!prepareRun(prepared, Stage::kForumRecords, why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    state.ResumeTiming();
    try {
      buildForumLines(*prepared.run, prepared.nameCount);
    } catch (const RunEnd&) {
      state.SkipWithError("forum record building ended the run");
      break;
    }
    considered += std::min<std::int64_t>(prepared.nameCount, 9999);
  }
  state.SetItemsProcessed(considered);
  state.counters["ranges"] = benchBoard().ranges;
}
BENCHMARK(BM_ForumRecordBuilding)->Unit(benchmark::kMillisecond);

// The listing: the forum table read once and each network's forums listed
// from it, with both countdowns.
void BM_ListingScan(benchmark::State& state) {
  BoardDir dir(benchBoard());
  PreparedRun prepared;
  std::string why;
  std::int64_t records = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!prepareRun(prepared, Stage::kListing, why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    Run& run = *prepared.run;
    state.ResumeTiming();
    try {
      writeListing(run);
    } catch (const RunEnd&) {
      state.SkipWithError("the listing ended the run");
      break;
    }
    records += run.forumCount;
    state.PauseTiming();
    closeAllFiles(run);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(records);
}
BENCHMARK(BM_ListingScan)->Unit(benchmark::kMillisecond);

// A whole run in this process, on a console kept in memory.
void BM_WholeRun(benchmark::State& state) {
  BoardDir dir(benchBoard());
  for (auto _ : state) {
    Console console;
    std::string transcript;
    openCaptureConsole(console, &transcript);
    std::string errorLine;
    int code = runMain(kConfigurationName, console, errorLine);
    if (code != 0) {
      state.SkipWithError("the run did not complete");
      break;
    }
    benchmark::DoNotOptimize(transcript.data());
  }
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvanel::bench
