// Speed of the generation logic on realistic protocols with 100 tasks.
#include <benchmark/benchmark.h>

#include "memo_text.h"
#include "phantom_generator.h"
#include "protocol_maker.h"

namespace wraithen {
namespace {

void BM_GeneratePhantoms(benchmark::State& state) {
  const std::string text = bench::ProtocolText(static_cast<std::size_t>(state.range(0)));
  const std::string taskText = bench::TaskText(bench::TaskNames());
  const auto protocol = SplitLines(text);
  const auto taskLines = SplitLines(taskText);
  TaskList tasks;
  for (auto _ : state) {
    PhantomText result = RebuildAndGenerate(tasks, taskLines, protocol, "09:00", ctTeam);
    if (!result.message.empty()) state.SkipWithError(result.message.c_str());
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_GeneratePhantoms)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_FindTask(benchmark::State& state) {
  const auto names = bench::TaskNames();
  const std::string taskText = bench::TaskText(names);
  TaskList tasks;
  BuildTaskList(tasks, SplitLines(taskText));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindTask(tasks, names[i++ % names.size()]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindTask);

void BM_SplitLines(benchmark::State& state) {
  const std::string text = bench::ProtocolText(100'000);
  for (auto _ : state) benchmark::DoNotOptimize(SplitLines(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wraithen

BENCHMARK_MAIN();
