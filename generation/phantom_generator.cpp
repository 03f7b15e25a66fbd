#include "phantom_generator.h"

#include <algorithm>
#include <optional>

#include "phrases.h"
#include "text_helpers.h"

namespace wraithen {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string LineError(std::size_t index, std::string_view ending) {
  std::string message(LineErrorPrefix);
  message += std::to_string(index);
  message += ending;
  return message;
}

// Reads one protocol line into `phantom`; gives the ending of the line's error
// message when it cannot be read.
std::optional<std::string_view> ReadProtocolLine(std::string_view raw, std::int64_t start,
                                                 const TaskList& tasks, PhantomLine& phantom) {
  std::string line = NormaliseLine(raw);
  phantom.first = CutField(line, ' ');
  const std::string entryTime = CutField(line, ' ');
  CutField(line, ' ');
  CutField(line, ' ');

  phantom.elapsed = ReadClockTime(entryTime) - start;
  if (phantom.elapsed < 0) return EarlyLineEnding;

  // The course part runs from the marker to its ")" and one character more.
  const auto marker = line.find(CourseMarker);
  if (marker == std::string::npos) return UnknownCourseEnding;
  const auto close = line.find(')', marker);
  if (close == std::string::npos) {
    if (marker != 0) return UnknownCourseEnding;
    line.clear();
  } else {
    line.erase(marker, close - marker + 2);
  }

  // The character just before the marker is dropped with the name.
  phantom.name = line.substr(0, marker == 0 ? 0 : marker - 1);
  line.erase(0, marker);

  // The problem words are tried as a task name only where one can end: before
  // a word that starts with a digit, and at the end of the line. The words
  // tried so far are always the front of the line up to the current blank.
  line += ' ';
  std::size_t pos = 0;
  phantom.task = 0;
  while (pos < line.size()) {
    const std::size_t blank = line.find(' ', pos);
    pos = blank + 1;
    if (pos == line.size() || IsDigit(line[pos])) {
      phantom.task = FindTask(tasks, std::string_view(line).substr(0, blank));
      if (phantom.task != 0) break;
    }
  }
  if (phantom.task == 0) return UnknownTaskEnding;

  const std::size_t digitsStart = pos;
  while (pos < line.size() && IsDigit(line[pos])) ++pos;
  phantom.digits = line.substr(digitsStart, pos - digitsStart);
  if (pos < line.size()) ++pos;

  phantom.ok = std::string_view(line).substr(pos).find(AllTestsPhrase) != std::string_view::npos;
  return std::nullopt;
}

}  // namespace

std::string FormatPhantomLine(const PhantomLine& line, CompetitionType type) {
  std::string text;
  if (type == ctTeam) {
    text += TwoDigits(line.elapsed / 3600) + ':' + TwoDigits(line.elapsed % 3600 / 60) + ':' +
            TwoDigits(line.elapsed % 60) + ',';
  }
  text += line.name + "_ZQ" + line.first + ",---,---," + std::to_string(line.task) + ',';
  if (type == ctTeam) text += line.ok ? "Ok," : "Bad,";
  text += line.digits;
  return text;
}

GenerationResult GeneratePhantoms(const std::vector<std::string_view>& protocol,
                                  std::string_view startTime, CompetitionType type,
                                  const TaskList& tasks) {
  const std::int64_t start = ReadClockTime(startTime);
  GenerationResult result;
  result.lines.reserve(protocol.size());
  PhantomLine phantom;
  for (std::size_t i = 0; i < protocol.size(); ++i) {
    if (const auto ending = ReadProtocolLine(protocol[i], start, tasks, phantom)) {
      return {{}, LineError(i, *ending), i};
    }
    result.lines.push_back(FormatPhantomLine(phantom, type));
  }
  // The phantom of the last protocol line comes first.
  std::reverse(result.lines.begin(), result.lines.end());
  return result;
}

GenerationResult RebuildAndGenerate(TaskList& tasks, const std::vector<std::string_view>& taskLines,
                                    const std::vector<std::string_view>& protocol,
                                    std::string_view startTime, CompetitionType type) {
  tasks.TaskCount = 0;
  if (std::string refusal = BuildTaskList(tasks, taskLines); !refusal.empty()) {
    return {{}, std::move(refusal), std::nullopt};
  }
  return GeneratePhantoms(protocol, startTime, type, tasks);
}

}  // namespace wraithen
