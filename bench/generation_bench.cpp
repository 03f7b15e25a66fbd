// Speed of the generation logic on realistic protocols with 100 tasks.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/protocol_maker.h"
#include "generation/phantom_generator.h"
#include "generation/text_lines.h"

namespace wraithen {
namespace {

// The window's Generate once the type is known, on a realistic protocol of
// state.range(0) lines: the task list rebuilt, a fresh buffer for the
// phantom text, and one pass over the protocol text.
void BM_GeneratePhantoms(benchmark::State& state) {
  const std::string text = bench::ProtocolText(static_cast<std::size_t>(state.range(0)));
  const std::string taskText = bench::TaskText(bench::TaskNames());
  const auto taskLines = SplitLines(taskText);
  TaskList tasks;
  for (auto _ : state) {
    if (const auto refusal = RebuildTaskList(tasks, taskLines)) {
      state.SkipWithError(refusal->c_str());
      break;
    }
    const std::size_t size = MaxPhantomTextSize(text.size());
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    const GenerationResult result =
        GeneratePhantoms({buffer.get(), size}, text, "09:00", ctTeam, tasks);
    if (result.failure()) {
      state.SkipWithError(result.failure()->message.c_str());
      break;
    }
    benchmark::DoNotOptimize(result.text().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_GeneratePhantoms)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// The same work through Generate's whole road, which reads every line to
// the end and looks for findings on the way: on a protocol with nothing to
// warn about, what that costs beside BM_GeneratePhantoms.
void BM_RunGeneration(benchmark::State& state) {
  const std::string text = bench::ProtocolText(static_cast<std::size_t>(state.range(0)));
  const std::string taskText = bench::TaskText(bench::TaskNames());
  const GenerationInput input{taskText, text, "09:00", ctTeam, {}};
  TaskList tasks;
  for (auto _ : state) {
    const std::size_t size = MaxPhantomTextSize(text.size());
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    FindingList findings;
    const GenerationReport report = RunGeneration({buffer.get(), size}, input, tasks, findings);
    if (report.result.failure() || !findings.findings.empty()) {
      state.SkipWithError("the protocol gave a failure or a finding");
      break;
    }
    benchmark::DoNotOptimize(report.result.text().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_RunGeneration)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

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
