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
#include "tests/support/generation.h"

namespace {

// The input is as generation_fuzz reads it: one byte for the type, the start
// time up to the first LF, the task lines up to the first NUL, and the
// protocol as the rest.
std::string_view CutAt(std::string_view& rest, char separator) {
  const auto at = rest.find(separator);
  const std::string_view field = rest.substr(0, at);
  rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
  return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using namespace wraithen;
  using fuzz::Check;
  const CompetitionType type = data[0] % 2 ? ctTeam : ctIndividual;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string_view start = CutAt(rest, '\n');
  const std::string_view taskText = CutAt(rest, '\0');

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
    if (finding.severity != Severity::kError) continue;
    Check(finding.line.has_value());
    errors.push_back(*finding.line);
    Check(!finding.explanation.empty());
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
