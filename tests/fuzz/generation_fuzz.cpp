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
#include "tests/fuzz/generation_input.h"
#include "tests/fuzz/reference_generator.h"
#include "tests/support/generation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using namespace wraithen;
  using fuzz::Check;
  const auto [type, start, taskText, rest] = fuzz::CutGenerationInput(data, size);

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
