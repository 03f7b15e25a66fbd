// Feeds arbitrary bytes through the whole road with its findings and checks
// that the findings never change the run and tell exactly its lines: the
// lines it names as unreadable are exactly those that a run of that line
// alone cannot read, the first of them is the run's failure, every column
// (of a finding and of its notes) lies within its line, the repeated lines
// are exactly the readable lines met before, and an empty task list is said
// once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "generation/explanations.h"
#include "generation/findings.h"
#include "generation/phantom_generator.h"
#include "generation/phrases.h"
#include "generation/text_lines.h"
#include "tests/fuzz/check.h"
#include "tests/fuzz/generation_input.h"
#include "tests/support/generation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using namespace wraithen;
  using fuzz::Check;
  const auto [type, start, taskText, rest] = fuzz::CutGenerationInput(data, size);

  // Every "?" of the protocol counted as one that stood for a character
  // without a Windows-1251 form, so that those readings run too.
  std::vector<std::size_t> replaced;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '?') replaced.push_back(i);
  }
  std::vector<char> buffer(MaxPhantomTextSize(rest.size()));
  TaskList tasks;
  FindingList sink;
  const GenerationReport report =
      RunGeneration(buffer, {taskText, rest, start, type, replaced}, tasks, sink);

  TaskList alone;
  const test::Generated expected =
      test::RebuildAndGenerate(alone, SplitLines(taskText), rest, start, type);
  Check(report.result.text() == expected.text && report.result.failure() == expected.failure);
  if (expected.message() == TooManyTasksMessage) return 0;

  const auto lines = SplitLines(rest);
  std::vector<std::size_t> unreadable;
  std::vector<bool> readable(lines.size());
  bool unknownTask = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = std::string(lines[i]) + "\r\n";
    const test::Generated single = test::Generate(line, start, type, tasks);
    readable[i] = !single.failure;
    if (!readable[i]) unreadable.push_back(i);
    if (single.failure && single.failure->message.ends_with(UnknownTaskEnding)) unknownTask = true;
  }
  const auto within = [&](std::size_t line, std::size_t column) {
    return line < lines.size() && column <= lines[line].size() + 1;
  };
  std::vector<std::size_t> errors;
  std::size_t emptyTaskList = 0;
  // Each line repeated, with how many later lines repeat it and the first
  // of them, as the findings say.
  std::map<std::size_t, std::pair<std::size_t, std::vector<std::size_t>>> said;
  for (const Finding& finding : sink.findings) {
    if (finding.line) {
      Check(finding.subject == Subject::kProtocol);
      Check(within(*finding.line, finding.column) && finding.column >= 1);
      for (const FindingNote& note : finding.notes)
        Check(within(note.line.value_or(*finding.line), note.column));
    }
    if (finding.kind == FindingKind::kEmptyTaskList) ++emptyTaskList;
    if (finding.kind == FindingKind::kRepeatedLine) {
      auto& [once, listed] = said[*finding.line];
      Check(once++ == 0);
      for (const FindingNote& note : finding.notes) listed.push_back(*note.line);
    }
    if (finding.severity() != Severity::kError || finding.subject != Subject::kProtocol) continue;
    Check(finding.line.has_value());
    errors.push_back(*finding.line);
    // Every error says why, unless the task list is empty, which is said
    // once, on the task list.
    Check(!finding.notes.empty() || tasks.TaskCount == 0);
  }
  Check(errors == unreadable);
  Check(emptyTaskList == (tasks.TaskCount == 0 && unknownTask ? 1u : 0u));
  if (!errors.empty()) {
    Check(expected.failedLine() == errors.front());
    Check(report.otherUnreadableCount == errors.size() - 1);
    const std::vector<std::string> explanation = FailureExplanation(sink.findings, report);
    Check(!explanation.empty());
  } else {
    Check(!expected.failure);
  }

  // The repeats, counted plainly: readable lines without a "?" (here each
  // one stands for a lost character), by their first line.
  std::map<std::string_view, std::size_t> firstOf;
  std::map<std::size_t, std::pair<std::size_t, std::vector<std::size_t>>> repeats;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!readable[i] || lines[i].find('?') != std::string_view::npos) continue;
    const auto [at, added] = firstOf.try_emplace(lines[i], i);
    if (added) continue;
    auto& [count, listed] = repeats[at->second];
    ++count;
    if (listed.size() < kListedRepeats) listed.push_back(i);
  }
  Check(said.size() == repeats.size());
  for (const auto& [line, repeat] : repeats) {
    const auto found = said.find(line);
    Check(found != said.end() && found->second.second == repeat.second);
    Check(repeat.second.size() == std::min(repeat.first, kListedRepeats));
  }
  return 0;
}
