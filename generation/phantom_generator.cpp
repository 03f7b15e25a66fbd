#include "generation/phantom_generator.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "generation/phrases.h"
#include "generation/text_helpers.h"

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
// message when it cannot be read. The line is tidied once (into `tidy` where
// it has runs of blanks) and then only viewed: each cut moves the front of
// the view.
std::optional<std::string_view> ReadProtocolLine(std::string_view raw, std::int64_t start,
                                                 const TaskList& tasks, std::string& tidy,
                                                 PhantomLine& phantom) {
  std::string_view line = NormaliseLine(raw, tidy);
  phantom.first = CutField(line, ' ');
  const std::string_view entryTime = CutField(line, ' ');
  CutField(line, ' ');
  CutField(line, ' ');

  phantom.elapsed = ReadClockTime(entryTime) - start;
  if (phantom.elapsed < 0) return EarlyLineEnding;

  // The course part runs from the marker to its ")" and one character more;
  // the character just before the marker is dropped with the name.
  const auto marker = line.find(CourseMarker);
  if (marker == std::string_view::npos) return UnknownCourseEnding;
  const auto close = line.find(')', marker);
  if (close == std::string_view::npos && marker != 0) return UnknownCourseEnding;
  phantom.name = line.substr(0, marker == 0 ? 0 : marker - 1);
  const std::string_view rest = close == std::string_view::npos
                                    ? std::string_view()
                                    : line.substr(std::min(close + 2, line.size()));

  // The problem words are tried as a task name only where one can end: before
  // a word that starts with a digit, and at the end of the line. The words
  // tried so far are always the front of `rest` up to the current blank; the
  // end of `rest` counts as one more blank.
  const std::size_t n = rest.size();
  std::size_t pos = 0;
  phantom.task = 0;
  while (pos <= n) {
    const std::size_t blank = std::min(rest.find(' ', pos), n);
    pos = blank + 1;
    if (pos > n || (pos < n && IsDigit(rest[pos]))) {
      phantom.task = FindTask(tasks, rest.substr(0, blank));
      if (phantom.task != 0) break;
    }
  }
  if (phantom.task == 0) return UnknownTaskEnding;

  const std::size_t digitsStart = std::min(pos, n);
  std::size_t digitsEnd = digitsStart;
  while (digitsEnd < n && IsDigit(rest[digitsEnd])) ++digitsEnd;
  phantom.digits = rest.substr(digitsStart, digitsEnd - digitsStart);

  // One character after the digits is dropped; the verdict is the rest.
  phantom.ok =
      rest.substr(std::min(digitsEnd + 1, n)).find(AllTestsPhrase) != std::string_view::npos;
  return std::nullopt;
}

// Reads the protocol from its last line to its first and hands each phantom
// line to `emit` in the order the lines are appended, so that no line needs
// storing or reversing. Every line is read the same way whatever its
// neighbours, so the first failing line in protocol order is the failing line
// with the lowest index; once one is found, the lines before it are still read
// for an earlier failure, and nothing more is emitted.
template <typename Emit>
std::optional<std::pair<std::size_t, std::string_view>> ReadProtocol(
    const std::vector<std::string_view>& protocol, std::string_view startTime,
    const TaskList& tasks, Emit&& emit) {
  const std::int64_t start = ReadClockTime(startTime);
  std::optional<std::pair<std::size_t, std::string_view>> failure;
  PhantomLine phantom;
  std::string tidy;
  for (std::size_t i = protocol.size(); i-- > 0;) {
    if (const auto ending = ReadProtocolLine(protocol[i], start, tasks, tidy, phantom)) {
      failure.emplace(i, *ending);
    } else if (!failure) {
      emit(phantom);
    }
  }
  return failure;
}

}  // namespace

std::string FormatPhantomLine(const PhantomLine& line, CompetitionType type) {
  std::string text;
  text.reserve(line.name.size() + line.first.size() + line.digits.size() + 40);
  AppendPhantomLine(text, line, type);
  return text;
}

void AppendPhantomLine(std::string& out, const PhantomLine& line, CompetitionType type) {
  if (type == ctTeam) {
    out.append(TwoDigits(line.elapsed / 3600)).append(1, ':');
    out.append(TwoDigits(line.elapsed % 3600 / 60)).append(1, ':');
    out.append(TwoDigits(line.elapsed % 60)).append(1, ',');
  }
  out.append(line.name).append("_ZQ").append(line.first).append(",---,---,");
  out.append(std::to_string(line.task)).append(1, ',');
  if (type == ctTeam) out.append(line.ok ? "Ok," : "Bad,");
  out.append(line.digits);
}

GenerationResult GeneratePhantoms(const std::vector<std::string_view>& protocol,
                                  std::string_view startTime, CompetitionType type,
                                  const TaskList& tasks) {
  // A phantom line is never much longer than its protocol line; room that
  // stays unused is never touched.
  std::size_t room = 0;
  for (const std::string_view line : protocol) room += line.size() + 48;
  GenerationResult result;
  result.text.reserve(room);
  const auto failure = ReadProtocol(protocol, startTime, tasks, [&](const PhantomLine& phantom) {
    AppendPhantomLine(result.text, phantom, type);
    result.text += "\r\n";
  });
  if (failure) return {{}, LineError(failure->first, failure->second), failure->first};
  return result;
}

GenerationResult RebuildAndGenerate(TaskList& tasks, const std::vector<std::string_view>& taskLines,
                                    const std::vector<std::string_view>& protocol,
                                    std::string_view startTime, CompetitionType type) {
  tasks.TaskCount = 0;
  if (auto refusal = BuildTaskList(tasks, taskLines)) return {{}, std::move(refusal), std::nullopt};
  return GeneratePhantoms(protocol, startTime, type, tasks);
}

}  // namespace wraithen
