// Text split into lines and lines written through the text writer, in
// memory: the steps between the reads and writes of the work files.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/line_stops.h"
#include "files/text_file.h"

namespace orvanel::bench {
namespace {

// Forum lines as the work files hold them: 31 bytes and CR LF each.
std::string forumLinesText(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    std::string line = "HOB-Forum " + std::to_string(i);
    line.resize(25, ' ');
    line += "R " + std::to_string(1000 + i % 9000);
    line.resize(31, ' ');
    text += line + "\r\n";
  }
  return text;
}

void BM_SplitTextLines(benchmark::State& state) {
  const std::string text = forumLinesText(10000);
  std::vector<std::string_view> lines;
  for (auto _ : state) {
    lines.clear();
    splitTextLines(text, lines);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SplitTextLines)->Unit(benchmark::kMicrosecond);

// The lines written to a writer of no file, which drops each block it fills.
void BM_WriteLines(benchmark::State& state) {
  const std::string text = forumLinesText(10000);
  std::vector<std::string_view> lines;
  splitTextLines(text, lines);
  TextWriter writer = adoptTextWriter(platform::File{}, "", FailureSite{});
  for (auto _ : state) {
    for (std::string_view line : lines) writeLine(writer, line);
    benchmark::DoNotOptimize(&writer);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_WriteLines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvanel::bench
