// Speed of the standings beside the generation of the phantom lines they are
// made of: the phantoms of make_protocol's realistic protocol (100 tasks),
// read back, ranked, checked for what only the table shows, and written as
// the page, the srk JSON and the CSV table. Each benchmark takes the number
// of lines and of participants: 1,000 participants is a large real contest
// (bench/run.sh's target), 0 a participant for every line (the worst case,
// for information).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/protocol_maker.h"
#include "generation/phantom_generator.h"
#include "generation/text_lines.h"
#include "standings/phantom_reader.h"
#include "standings/standings.h"
#include "standings/table_findings.h"
#include "standings/writers.h"

namespace wraithen {
namespace {

struct Inputs {
  std::string protocol;
  TaskList tasks;
  std::string phantoms;
};

// The protocol of `lines` lines by `participants` participants, its task list
// and its team phantom text, made once for each pair.
const Inputs& InputsOf(std::size_t lines, unsigned participants) {
  static std::map<std::pair<std::size_t, unsigned>, std::unique_ptr<Inputs>> made;
  auto& inputs = made[{lines, participants}];
  if (inputs) return *inputs;
  inputs = std::make_unique<Inputs>();
  inputs->protocol = bench::ProtocolText(lines, 100, participants);
  const std::string taskText = bench::TaskText(bench::TaskNames());
  if (RebuildTaskList(inputs->tasks, SplitLines(taskText))) std::abort();
  std::vector<char> buffer(MaxPhantomTextSize(inputs->protocol.size()));
  const GenerationResult result =
      GeneratePhantoms(buffer, inputs->protocol, "09:00", ctTeam, inputs->tasks);
  if (result.failure()) std::abort();
  inputs->phantoms = std::string(result.text());
  return *inputs;
}

const Inputs& InputsOf(const benchmark::State& state) {
  return InputsOf(static_cast<std::size_t>(state.range(0)), static_cast<unsigned>(state.range(1)));
}

// The generation those phantoms come from, as BM_GeneratePhantoms times it:
// a fresh buffer and one pass over the protocol.
void BM_Generation(benchmark::State& state) {
  const Inputs& inputs = InputsOf(state);
  for (auto _ : state) {
    const std::size_t size = MaxPhantomTextSize(inputs.protocol.size());
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    const GenerationResult result =
        GeneratePhantoms({buffer.get(), size}, inputs.protocol, "09:00", ctTeam, inputs.tasks);
    benchmark::DoNotOptimize(result.text().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The standings of the phantom text: read back, ranked, and checked for what
// only the table shows, as the window and the batch command make them.
void BM_Standings(benchmark::State& state) {
  const Inputs& inputs = InputsOf(state);
  std::size_t findings = 0, rows = 0;
  for (auto _ : state) {
    const PhantomReading reading = ReadPhantoms(inputs.phantoms, ctTeam);
    const Standings standings =
        BuildStandings(reading.phantoms, {ctTeam, IndividualCount::kBest, &inputs.tasks});
    FindingList sink;
    ReportUnreadPhantoms(reading, ctTeam, sink);
    CheckStandings(inputs.phantoms, reading, standings, sink);
    findings = sink.findings.size();
    rows = standings.rows.size();
    benchmark::DoNotOptimize(standings.rows.data());
  }
  state.counters["findings"] = static_cast<double>(findings);
  state.counters["participants"] = static_cast<double>(rows);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The model alone, without the findings.
void BM_StandingsModel(benchmark::State& state) {
  const Inputs& inputs = InputsOf(state);
  for (auto _ : state) {
    const PhantomReading reading = ReadPhantoms(inputs.phantoms, ctTeam);
    const Standings standings =
        BuildStandings(reading.phantoms, {ctTeam, IndividualCount::kBest, &inputs.tasks});
    benchmark::DoNotOptimize(standings.rows.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The reading alone.
void BM_ReadPhantoms(benchmark::State& state) {
  const Inputs& inputs = InputsOf(state);
  for (auto _ : state) {
    const PhantomReading reading = ReadPhantoms(inputs.phantoms, ctTeam);
    benchmark::DoNotOptimize(reading.phantoms.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Lines and participants: 100,000 and 1,000,000 lines by 1,000
// participants, and 1,000,000 lines each a participant of its own.
void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"lines", "participants"});
  b->Args({100'000, 1'000})->Args({1'000'000, 1'000})->Args({1'000'000, 0});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Generation)->Apply(Sizes);
BENCHMARK(BM_Standings)->Apply(Sizes);
BENCHMARK(BM_StandingsModel)->Apply(Sizes);
BENCHMARK(BM_ReadPhantoms)->Apply(Sizes);

// The three files of the standings of 1,000,000 phantoms by 1,000
// participants. (With a participant for every phantom the page alone is some
// 2.7 GB, a row of a hundred cells each: too large a file to time in a loop.)
void BM_Writers(benchmark::State& state) {
  const Inputs& inputs = InputsOf(state);
  const PhantomReading reading = ReadPhantoms(inputs.phantoms, ctTeam);
  const Standings standings =
      BuildStandings(reading.phantoms, {ctTeam, IndividualCount::kBest, &inputs.tasks});
  ContestInfo contest;
  contest.title = "ZQ";
  contest.lengthMinutes = DefaultLengthMinutes(standings);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string html = StandingsHtml(standings, contest);
    const std::string srk = StandingsSrk(standings, contest);
    const std::string csv = StandingsCsv(standings);
    bytes = html.size() + srk.size() + csv.size();
    benchmark::DoNotOptimize(html.data());
    benchmark::DoNotOptimize(srk.data());
    benchmark::DoNotOptimize(csv.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Writers)
    ->ArgNames({"lines", "participants"})
    ->Args({1'000'000, 1'000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wraithen
