// A slow, step-by-step reading of protocol lines that follows the rules word
// for word: the fuzzer checks the real generator against it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/phantom_generator.h"
#include "generation/phrases.h"
#include "generation/text_helpers.h"

namespace wraithen::reference {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One phantom line, before it is written in its team or individual form.
struct PhantomLine {
  std::int64_t elapsed = 0;  // seconds since the start; written for teams only
  std::string name;          // name text from before the course marker
  std::string first;         // the protocol line's first field
  int task = 0;              // number in the task list
  bool ok = false;           // all tests passed; written for teams only
  std::string digits;        // result digits, possibly empty
};

// The comma-separated record of `line`: with elapsed time and verdict for
// ctTeam, without them otherwise.
inline std::string FormatPhantomLine(const PhantomLine& line, CompetitionType type) {
  std::string out;
  if (type == ctTeam) {
    out.append(TwoDigits(line.elapsed / 3600)).append(1, ':');
    out.append(TwoDigits(line.elapsed % 3600 / 60)).append(1, ':');
    out.append(TwoDigits(line.elapsed % 60)).append(1, ',');
  }
  out.append(line.name).append("_ZQ").append(line.first).append(",---,---,");
  out.append(std::to_string(line.task)).append(1, ',');
  if (type == ctTeam) out.append(line.ok ? "Ok," : "Bad,");
  out.append(line.digits);
  return out;
}

// What a run gives, with the phantom lines one by one.
struct Result {
  std::vector<std::string> lines;
  std::optional<std::string> message;
  std::optional<std::size_t> failedLine;
};

inline Result GeneratePhantoms(const std::vector<std::string_view>& protocol,
                               std::string_view startTime, CompetitionType type,
                               const TaskList& tasks) {
  std::vector<std::string> store;
  for (std::size_t i = 0; i < protocol.size(); ++i) {
    auto fail = [&](std::string_view ending) {
      return Result{{}, std::string(LineErrorPrefix) + std::to_string(i) + std::string(ending), i};
    };
    std::string line = NormaliseLine(protocol[i]);
    PhantomLine phantom;
    phantom.first = CutField(line, ' ');
    const std::string entry = CutField(line, ' ');
    CutField(line, ' ');
    CutField(line, ' ');
    phantom.elapsed = ReadClockTime(entry) - ReadClockTime(startTime);
    if (phantom.elapsed < 0) return fail(EarlyLineEnding);

    const auto found = line.find(CourseMarker);
    if (found == std::string::npos) return fail(UnknownCourseEnding);
    const std::size_t p = found + 1;  // positions count from 1 here
    if (line.find(')', p - 1) == std::string::npos && p != 1) return fail(UnknownCourseEnding);
    while (!line.empty() && p <= line.size() && line[p - 1] != ')') line.erase(p - 1, 1);
    for (int k = 0; k < 2 && p <= line.size(); ++k) line.erase(p - 1, 1);

    phantom.name = p >= 2 ? line.substr(0, p - 2) : std::string();
    line.erase(0, p - 1);

    line += ' ';
    std::string problem;
    int task = 0;
    while (!line.empty()) {
      problem += CutField(line, ' ');
      if (line.empty() || IsDigit(line[0])) {
        task = FindTask(tasks, problem);
        if (task != 0) break;
      }
      problem += ' ';
    }
    if (task == 0) return fail(UnknownTaskEnding);
    phantom.task = task;

    while (!line.empty() && IsDigit(line[0])) {
      phantom.digits += line[0];
      line.erase(0, 1);
    }
    if (!line.empty()) line.erase(0, 1);
    phantom.ok = line.find(AllTestsPhrase) != std::string::npos;
    store.push_back(FormatPhantomLine(phantom, type));
  }
  std::reverse(store.begin(), store.end());
  return {store, {}, std::nullopt};
}

}  // namespace wraithen::reference
