// Feeds arbitrary bytes through the whole generation road and checks that a
// run gives either one phantom line per protocol line or one message, and
// the same result as the step-by-step reading.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "generation/phantom_generator.h"
#include "generation/phrases.h"
#include "generation/text_lines.h"
#include "tests/fuzz/check.h"
#include "tests/fuzz/reference_generator.h"
#include "tests/support/generation.h"

namespace {

// The input is: one byte for the type, the start time up to the first LF,
// the task lines up to the first NUL, and the protocol as the rest.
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

  // The protocol as one text, read in one pass, as the window and the batch
  // hand it over.
  TaskList tasks;
  const test::Generated result =
      test::RebuildAndGenerate(tasks, SplitLines(taskText), rest, start, type);
  if (result.message() == TooManyTasksMessage) {
    Check(result.text.empty() && !result.failedLine());
    return 0;
  }
  const auto protocol = SplitLines(rest);
  const reference::Result expected = reference::GeneratePhantoms(protocol, start, type, tasks);
  std::string joined;
  for (const auto& line : expected.lines) joined += line + "\r\n";
  Check(result.text == joined && result.message() == expected.message &&
        result.failedLine() == expected.failedLine);

  if (result.failure) {
    Check(result.text.empty());
    Check(result.failure->line && *result.failure->line < protocol.size() &&
          std::string_view(result.failure->message).starts_with(LineErrorPrefix));
    return 0;
  }
  Check(expected.lines.size() == protocol.size());
  for (const auto& line : expected.lines) {
    std::size_t commas = 0;
    for (const char c : line) commas += c == ',';
    Check(commas >= (type == ctTeam ? 6u : 4u));
  }
  return 0;
}
