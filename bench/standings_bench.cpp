// Speed of the standings beside the generation of the phantom lines they are
// made of: the phantoms of make_protocol's realistic protocol (100 tasks, a
// few hundred teams), read back, ranked, checked for what only the table
// shows, and written as the page, the srk JSON and the CSV table.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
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
  // The same phantoms with each name cut after its "_ZQ": make_protocol's
  // first field numbers the submissions, so every phantom above is a
  // participant of its own; here the few hundred teams are.
  std::string teamPhantoms;
};

// The protocol of `lines` lines, its task list and its team phantom text,
// made once for each size.
const Inputs& InputsOf(std::size_t lines) {
  static std::map<std::size_t, std::unique_ptr<Inputs>> made;
  auto& inputs = made[lines];
  if (inputs) return *inputs;
  inputs = std::make_unique<Inputs>();
  inputs->protocol = bench::ProtocolText(lines);
  const std::string taskText = bench::TaskText(bench::TaskNames());
  if (RebuildTaskList(inputs->tasks, SplitLines(taskText))) std::abort();
  std::vector<char> buffer(MaxPhantomTextSize(inputs->protocol.size()));
  const GenerationResult result =
      GeneratePhantoms(buffer, inputs->protocol, "09:00", ctTeam, inputs->tasks);
  if (result.failure()) std::abort();
  inputs->phantoms = std::string(result.text());
  inputs->teamPhantoms.reserve(inputs->phantoms.size());
  for (const std::string_view line : SplitLines(inputs->phantoms)) {
    const std::size_t zq = line.find("_ZQ");
    const std::size_t comma = line.find(',', zq);
    inputs->teamPhantoms.append(line.substr(0, zq + 3));
    inputs->teamPhantoms.append(line.substr(comma));
    inputs->teamPhantoms.append("\r\n");
  }
  return *inputs;
}

// The generation those phantoms come from, as BM_GeneratePhantoms times it:
// a fresh buffer and one pass over the protocol.
void BM_Generation(benchmark::State& state) {
  const Inputs& inputs = InputsOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const std::size_t size = MaxPhantomTextSize(inputs.protocol.size());
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    const GenerationResult result =
        GeneratePhantoms({buffer.get(), size}, inputs.protocol, "09:00", ctTeam, inputs.tasks);
    benchmark::DoNotOptimize(result.text().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Generation)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The standings of the phantom text: read back, ranked, and checked for what
// only the table shows, as the window and the batch command make them.
void BM_Standings(benchmark::State& state) {
  const Inputs& inputs = InputsOf(static_cast<std::size_t>(state.range(0)));
  std::size_t findings = 0;
  for (auto _ : state) {
    const PhantomReading reading = ReadPhantoms(inputs.phantoms, ctTeam);
    const Standings standings =
        BuildStandings(reading.phantoms, {ctTeam, IndividualCount::kBest, &inputs.tasks});
    FindingList sink;
    ReportUnreadPhantoms(reading, ctTeam, sink);
    CheckStandings(inputs.phantoms, reading, standings, sink);
    findings = sink.findings.size();
    benchmark::DoNotOptimize(standings.rows.data());
  }
  state.counters["findings"] = static_cast<double>(findings);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Standings)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The model alone, without the findings.
void BM_StandingsModel(benchmark::State& state) {
  const Inputs& inputs = InputsOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const PhantomReading reading = ReadPhantoms(inputs.phantoms, ctTeam);
    const Standings standings =
        BuildStandings(reading.phantoms, {ctTeam, IndividualCount::kBest, &inputs.tasks});
    benchmark::DoNotOptimize(standings.rows.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StandingsModel)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The model of phantoms of a few hundred teams, as real contests have.
void BM_StandingsOfTeams(benchmark::State& state) {
  const Inputs& inputs = InputsOf(static_cast<std::size_t>(state.range(0)));
  std::size_t rows = 0;
  for (auto _ : state) {
    const PhantomReading reading = ReadPhantoms(inputs.teamPhantoms, ctTeam);
    const Standings standings =
        BuildStandings(reading.phantoms, {ctTeam, IndividualCount::kBest, &inputs.tasks});
    FindingList sink;
    CheckStandings(inputs.teamPhantoms, reading, standings, sink);
    rows = standings.rows.size();
    benchmark::DoNotOptimize(standings.rows.data());
  }
  state.counters["participants"] = static_cast<double>(rows);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StandingsOfTeams)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The three files of the standings of 1,000,000 phantoms.
void BM_Writers(benchmark::State& state) {
  const Inputs& inputs = InputsOf(1'000'000);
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
BENCHMARK(BM_Writers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wraithen

int main(int argc, char** argv) {
  // As in generation_bench: every iteration reuses the memory the last one
  // freed, instead of mapping large blocks afresh.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
