// The microbenchmarks' entry point. Besides Google Benchmark's own flags:
//   --small              a small board (for a quick check that they still run)
//   --conferences=N --networks=N --ranges=N --configured=N --sort=A|N
//   --numcol=LEFT|RIGHT --seed=N   the board's shape; the default is the largest board

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

// Debian builds Google Benchmark without NDEBUG, so the library keeps its own
// checks and its context says "Library was built as DEBUG". That is not about
// these timings: the timed loops are this project's code and the library's
// inline parts, both built here as Release. The library's own reporter shows
// the context, less that one line; every other line and result passes as is.
class WithoutBuildNote : public benchmark::BenchmarkReporter {
 public:
  explicit WithoutBuildNote(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

  bool ReportContext(const Context& context) override {
    std::ostringstream text;
    std::ostream& errors = shown_->GetErrorStream();
    shown_->SetErrorStream(&text);
    bool go = shown_->ReportContext(context);
    shown_->SetErrorStream(&errors);
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
      if (line.find("Library was built as DEBUG") == std::string::npos) errors << line << '\n';
    }
    return go;
  }
  void ReportRuns(const std::vector<Run>& runs) override { shown_->ReportRuns(runs); }
  void Finalize() override { shown_->Finalize(); }

 private:
  benchmark::BenchmarkReporter* shown_;
};

bool takeNumber(const std::string& arg, const std::string& flag, int& out) {
  if (arg.rfind(flag, 0) != 0) return false;
  out = std::atoi(arg.c_str() + flag.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  orvanel::bench::BoardOptions& board = orvanel::bench::benchBoard();
  std::vector<char*> rest;
  rest.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    int seed = 0;
    if (arg == "--small") {
      board.conferences = 300;
      board.networks = 6;
      board.ranges = 20;
      board.configured = 5;
    } else if (takeNumber(arg, "--conferences=", board.conferences) ||
               takeNumber(arg, "--networks=", board.networks) ||
               takeNumber(arg, "--ranges=", board.ranges) ||
               takeNumber(arg, "--configured=", board.configured)) {
    } else if (takeNumber(arg, "--seed=", seed)) {
      board.seed = static_cast<std::uint64_t>(seed);
    } else if (arg == "--sort=A" || arg == "--sort=N") {
      board.sortOrder = arg.back();
    } else if (arg == "--numcol=LEFT" || arg == "--numcol=RIGHT") {
      board.numberLeft = arg == "--numcol=LEFT";
    } else {
      rest.push_back(argv[i]);
    }
  }
  std::string problem = orvanel::bench::checkBoardOptions(board);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 2;
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
  // The reporter the flags ask for; the library keeps it.
  WithoutBuildNote reporter(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
