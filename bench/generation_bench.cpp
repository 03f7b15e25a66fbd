// Speed of the generation logic on realistic protocols with 100 tasks.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "bench/protocol_maker.h"
#include "generation/memo_text.h"
#include "generation/phantom_generator.h"

namespace wraithen {
namespace {

// Times `generate` (taking the task lines, the protocol text and its lines)
// on a realistic protocol of state.range(0) lines.
template <typename Generate>
void TimeGeneration(benchmark::State& state, Generate generate) {
  const std::string text = bench::ProtocolText(static_cast<std::size_t>(state.range(0)));
  const std::string taskText = bench::TaskText(bench::TaskNames());
  const auto protocol = SplitLines(text);
  const auto taskLines = SplitLines(taskText);
  for (auto _ : state) {
    GenerationResult result = generate(taskLines, text, protocol);
    if (result.message) state.SkipWithError(result.message->c_str());
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// The protocol sizes, in lines, that each generation benchmark runs on.
void ProtocolSizes(benchmark::internal::Benchmark* run) {
  run->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

void BM_GeneratePhantoms(benchmark::State& state) {
  TaskList tasks;
  TimeGeneration(state, [&](const auto& taskLines, std::string_view, const auto& protocol) {
    return RebuildAndGenerate(tasks, taskLines, protocol, "09:00", ctTeam);
  });
}
BENCHMARK(BM_GeneratePhantoms)->Apply(ProtocolSizes);

// The same work on the protocol as one text, read in one pass.
void BM_GeneratePhantomsFromText(benchmark::State& state) {
  TaskList tasks;
  TimeGeneration(state, [&](const auto& taskLines, std::string_view text, const auto&) {
    return RebuildAndGenerateFromText(tasks, taskLines, text, "09:00", ctTeam);
  });
}
BENCHMARK(BM_GeneratePhantomsFromText)->Apply(ProtocolSizes);

// Builds `tasks` from `names`; false, with the benchmark skipped, when the
// list is refused.
bool BuildTasks(benchmark::State& state, const std::vector<std::string>& names, TaskList& tasks) {
  const std::string taskText = bench::TaskText(names);
  if (const auto refusal = BuildTaskList(tasks, SplitLines(taskText))) {
    state.SkipWithError(refusal->c_str());
    return false;
  }
  return true;
}

void BM_FindTask(benchmark::State& state) {
  const auto names = bench::TaskNames();
  TaskList tasks;
  if (!BuildTasks(state, names, tasks)) return;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindTask(tasks, names[i++ % names.size()]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindTask);

void BM_TaskLookup(benchmark::State& state) {
  const auto names = bench::TaskNames();
  TaskList tasks;
  if (!BuildTasks(state, names, tasks)) return;
  const TaskLookup lookup(tasks);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(lookup.Find(names[i++ % names.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TaskLookup);

void BM_SplitLines(benchmark::State& state) {
  const std::string text = bench::ProtocolText(100'000);
  for (auto _ : state) benchmark::DoNotOptimize(SplitLines(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wraithen

int main(int argc, char** argv) {
  // Every size reuses the memory its last iteration freed. Left alone, the
  // allocator maps blocks over 32 MB afresh each time, so the largest size
  // alone would pay a page fault per 4 KB on every iteration.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
