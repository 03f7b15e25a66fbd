// Feeds arbitrary bytes through the whole road with its findings and checks
// that the findings never change the run and tell exactly its lines: the
// lines it names as unreadable are exactly those that a run of that line
// alone cannot read, the first of them is the run's failure, and every
// column lies within its line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = std::string(lines[i]) + "\r\n";
    if (test::Generate(line, start, type, tasks).failure) unreadable.push_back(i);
  }
  std::vector<std::size_t> errors;
  for (const Finding& finding : sink.findings) {
    if (finding.line) {
      Check(*finding.line < lines.size());
      Check(finding.column >= 1 && finding.column <= lines[*finding.line].size() + 1);
    }
    if (finding.severity() != Severity::kError) continue;
    Check(finding.line.has_value());
    errors.push_back(*finding.line);
    Check(!finding.notes.empty());
  }
  Check(errors == unreadable);
  if (!errors.empty()) {
    Check(expected.failedLine() == errors.front());
    Check(sink.findings.size() >= errors.size());
    Check(report.otherUnreadableCount == errors.size() - 1);
  } else {
    Check(!expected.failure);
  }
  return 0;
}
