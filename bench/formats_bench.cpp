// Speed of the exchange formats' writers on the phantoms of a realistic
// protocol (bench/protocol_maker.h: a hundred tasks, five hours), beside the
// generation of those phantoms from the protocol, all in one process so that
// bench/run.sh compares figures of one run. Each benchmark takes the number
// of submissions and of participants: 1,000 participants is a large real
// contest (bench/run.sh's targets), 0 a participant for every submission
// (the worst case, for information).
//   BM_Generation       the protocol's phantom text (as BM_GeneratePhantoms)
//   BM_GymGhosts        the Gym ghosts from the standings model
//   BM_EventFeed        the ICPC event feed from the standings model
//   BM_*FromPhantoms    the same from the phantom text: reading the phantoms,
//                       the standings model, then the writer
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "bench/protocol_maker.h"
#include "generation/phantom_generator.h"
#include "generation/text_lines.h"
#include "standings/exchange.h"

namespace wraithen {
namespace {

struct Protocol {
  std::string text;
  TaskList tasks;
  std::string phantoms;
};

// The protocol of `lines` lines by `participants` participants and its
// phantom text, made once for each pair.
const Protocol& ProtocolOf(const benchmark::State& state) {
  static std::map<std::pair<std::int64_t, std::int64_t>, std::unique_ptr<Protocol>> made;
  auto& protocol = made[{state.range(0), state.range(1)}];
  if (protocol) return *protocol;
  protocol = std::make_unique<Protocol>();
  protocol->text = bench::ProtocolText(static_cast<std::size_t>(state.range(0)), 100,
                                       static_cast<unsigned>(state.range(1)));
  const std::string taskText = bench::TaskText(bench::TaskNames());
  (void)RebuildTaskList(protocol->tasks, SplitLines(taskText));
  const std::size_t size = MaxPhantomTextSize(protocol->text.size());
  const auto buffer = std::make_unique_for_overwrite<char[]>(size);
  const GenerationResult result =
      GeneratePhantoms({buffer.get(), size}, protocol->text, "09:00", ctTeam, protocol->tasks);
  if (result.failure()) std::abort();
  protocol->phantoms = std::string(result.text());
  return *protocol;
}

ContestInfo Contest() {
  ContestInfo contest;
  contest.title = "Bench";
  contest.year = 2026;
  contest.month = 12;
  contest.day = 17;
  contest.startSeconds = 9 * 3600;
  contest.utcOffsetMinutes = 180;
  contest.lengthMinutes = 300;
  return contest;
}

void BM_Generation(benchmark::State& state) {
  const Protocol& protocol = ProtocolOf(state);
  TaskList tasks;
  const std::string taskText = bench::TaskText(bench::TaskNames());
  const auto taskLines = SplitLines(taskText);
  const auto generate = [&] {
    (void)RebuildTaskList(tasks, taskLines);
    const std::size_t size = MaxPhantomTextSize(protocol.text.size());
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    const GenerationResult result =
        GeneratePhantoms({buffer.get(), size}, protocol.text, "09:00", ctTeam, tasks);
    benchmark::DoNotOptimize(result.text().data());
  };
  generate();  // untimed, as the writers' first run
  for (auto _ : state) generate();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

using Writer = ExchangeRefusal (*)(const Standings&, const ContestInfo&, std::string&,
                                   FindingSink&);

void Write(benchmark::State& state, Writer writer) {
  const Protocol& protocol = ProtocolOf(state);
  const PhantomReading reading = ReadPhantoms(protocol.phantoms, ctTeam);
  const Standings standings =
      BuildStandings(reading.phantoms, {ctTeam, IndividualCount::kBest, &protocol.tasks});
  const ContestInfo contest = Contest();
  {
    // Once untimed, so that the timed runs reuse the output's memory (see
    // main) as the generation's runs reuse theirs: the first touch of
    // fresh pages is the machine's cost, not the writer's.
    std::string out;
    FindingList findings;
    (void)writer(standings, contest, out, findings);
  }
  for (auto _ : state) {
    std::string out;
    FindingList findings;
    if (writer(standings, contest, out, findings) != ExchangeRefusal::kNone) {
      state.SkipWithError("refused");
      break;
    }
    benchmark::DoNotOptimize(out.data());
    state.counters["bytes"] = static_cast<double>(out.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void WriteFromPhantoms(benchmark::State& state, Writer writer) {
  const Protocol& protocol = ProtocolOf(state);
  const ContestInfo contest = Contest();
  for (auto _ : state) {
    const PhantomReading reading = ReadPhantoms(protocol.phantoms, ctTeam);
    const Standings standings =
        BuildStandings(reading.phantoms, {ctTeam, IndividualCount::kBest, &protocol.tasks});
    std::string out;
    FindingList findings;
    if (writer(standings, contest, out, findings) != ExchangeRefusal::kNone) {
      state.SkipWithError("refused");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GymGhosts(benchmark::State& state) { Write(state, &WriteGymGhosts); }
void BM_EventFeed(benchmark::State& state) { Write(state, &WriteEventFeed); }
void BM_GymGhostsFromPhantoms(benchmark::State& state) {
  WriteFromPhantoms(state, &WriteGymGhosts);
}
void BM_EventFeedFromPhantoms(benchmark::State& state) {
  WriteFromPhantoms(state, &WriteEventFeed);
}

// Submissions and participants: 1,000,000 by 1,000 participants, and
// 1,000,000 each a participant of its own.
void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"lines", "participants"});
  b->Args({1'000'000, 1'000})->Args({1'000'000, 0});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Generation)->Apply(Sizes);
BENCHMARK(BM_GymGhosts)->Apply(Sizes);
BENCHMARK(BM_EventFeed)->Apply(Sizes);
BENCHMARK(BM_GymGhostsFromPhantoms)->Apply(Sizes);
BENCHMARK(BM_EventFeedFromPhantoms)->Apply(Sizes);

}  // namespace
}  // namespace wraithen
