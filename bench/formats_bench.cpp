// Speed of the exchange formats' writers on the phantoms of a realistic
// protocol (as bench/protocol_maker.h makes them: a hundred tasks, 300
// teams, five hours), beside the generation of those phantoms from the protocol,
// all in one process so that bench/run.sh compares figures of one run.
//   BM_Generation       the protocol's phantom text (as BM_GeneratePhantoms)
//   BM_GymGhosts        the Gym ghosts from the standings model
//   BM_EventFeed        the ICPC event feed from the standings model
//   BM_*FromPhantoms    the same from the phantom text: reading the phantoms,
//                       the standings model, then the writer
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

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

// bench::ProtocolText with each line's first field the team's number, as a
// judging system prints it (there it is the line's own number), so that the
// phantoms' names, which carry it, are a few hundred teams' and not a
// million participants'.
std::string TeamProtocolText(std::size_t lines) {
  const auto names = bench::TaskNames();
  std::mt19937 random(7);
  std::string text;
  text.reserve(lines * 140);
  for (std::size_t i = 0; i < lines; ++i) {
    const auto team = static_cast<unsigned>(random() % 300);
    const auto seconds = static_cast<unsigned>(random() % (5 * 3600));
    char time[16];
    std::snprintf(time, sizeof time, "%02u:%02u:%02u", 9 + seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    const bool ok = random() % 3 == 0;
    text += std::to_string(team) + " " + time + " " + std::to_string(team) + " 1 Team" +
            std::to_string(team) + " (" + test::kMarker + "C++ 17) " +
            names[random() % names.size()] + " " + std::to_string(random() % 101) + " " +
            (ok ? test::kAllTests : bench::kWrongAnswer + std::to_string(random() % 50)) + "\r\n";
  }
  return text;
}

// The protocol of `lines` lines and its phantom text, made once per size.
const Protocol& ProtocolOf(std::size_t lines) {
  static std::size_t madeFor = 0;
  static Protocol protocol;
  if (madeFor == lines) return protocol;
  madeFor = lines;
  protocol.text = TeamProtocolText(lines);
  const std::string taskText = bench::TaskText(bench::TaskNames());
  (void)RebuildTaskList(protocol.tasks, SplitLines(taskText));
  const std::size_t size = MaxPhantomTextSize(protocol.text.size());
  const auto buffer = std::make_unique_for_overwrite<char[]>(size);
  const GenerationResult result =
      GeneratePhantoms({buffer.get(), size}, protocol.text, "09:00", ctTeam, protocol.tasks);
  protocol.phantoms = std::string(result.text());
  return protocol;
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
  const Protocol& protocol = ProtocolOf(static_cast<std::size_t>(state.range(0)));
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
  const Protocol& protocol = ProtocolOf(static_cast<std::size_t>(state.range(0)));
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
  const Protocol& protocol = ProtocolOf(static_cast<std::size_t>(state.range(0)));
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

BENCHMARK(BM_Generation)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GymGhosts)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventFeed)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GymGhostsFromPhantoms)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventFeedFromPhantoms)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wraithen

int main(int argc, char** argv) {
  // As in generation_bench: large blocks reused rather than mapped afresh,
  // so that no size pays a page fault per 4 KB on every iteration.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
