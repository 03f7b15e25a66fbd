#include "generation/protocol_line.h"

#include <algorithm>

#include "generation/phrases.h"
#include "generation/text_helpers.h"

namespace wraithen {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The offset of `part` within `whole`, which it views into.
std::size_t OffsetIn(std::string_view whole, std::string_view part) {
  return static_cast<std::size_t>(part.data() - whole.data());
}

}  // namespace

LineFailure ReadProtocolLine(std::string_view raw, std::int64_t start, const TaskLookup& tasks,
                             std::string& tidy, LineReading& reading, LineTrace* trace) {
  std::string_view line = NormaliseLine(raw, tidy);
  if (trace) {
    trace->raw = raw;
    trace->line = line;
    TidiedToRaw(raw, line, trace->rawIndex);
  }
  const std::string_view whole = line;
  reading.first = CutField(line, ' ');
  const std::string_view entryTime = CutField(line, ' ');
  CutField(line, ' ');
  CutField(line, ' ');

  const std::int64_t entry = ReadClockTime(entryTime);
  reading.elapsed = entry - start;
  if (trace) {
    trace->entryTimeCut = entryTime.data() != nullptr;
    trace->entryTime = trace->entryTimeCut ? entryTime : line.substr(0, 0);
    trace->entry = entry;
    trace->start = start;
    trace->afterWords = line;
  }
  if (reading.elapsed < 0) return LineFailure::kEarly;

  // The course part runs from the marker to its ")" and one character more;
  // the character just before the marker is dropped with the name.
  const auto marker = line.find(CourseMarker);
  if (trace && marker != std::string_view::npos) trace->marker = OffsetIn(whole, line) + marker;
  if (marker == std::string_view::npos) return LineFailure::kUnknownCourse;
  const auto close = line.find(')', marker + CourseMarker.size());
  if (trace && close != std::string_view::npos) trace->close = OffsetIn(whole, line) + close;
  if (close == std::string_view::npos && marker != 0) return LineFailure::kUnknownCourse;
  reading.name = line.substr(0, marker == 0 ? 0 : marker - 1);
  const std::string_view rest = close == std::string_view::npos
                                    ? line.substr(line.size())
                                    : line.substr(std::min(close + 2, line.size()));
  if (trace) trace->rest = rest;

  // The problem words are tried as a task name only where one can end: before
  // a word that starts with a digit, and at the end of the line. The words
  // tried so far are always the front of `rest` up to the current blank; the
  // end of `rest` counts as one more blank.
  const std::size_t n = rest.size();
  std::size_t pos = 0;
  reading.task = 0;
  while (pos <= n) {
    std::size_t blank = pos;
    while (blank < n && rest[blank] != ' ') ++blank;
    pos = blank + 1;
    if (pos > n || (pos < n && IsDigit(rest[pos]))) {
      reading.task = tasks.Find(rest.substr(0, blank));
      if (trace) trace->tries.emplace_back(rest.substr(0, blank), reading.task);
      if (reading.task != 0) break;
    }
  }
  if (reading.task == 0) return LineFailure::kUnknownTask;

  const std::size_t digitsStart = std::min(pos, n);
  std::size_t digitsEnd = digitsStart;
  while (digitsEnd < n && IsDigit(rest[digitsEnd])) ++digitsEnd;
  reading.digits = rest.substr(digitsStart, digitsEnd - digitsStart);

  // One character after the digits is dropped; the verdict is the rest.
  const std::string_view verdict = rest.substr(std::min(digitsEnd + 1, n));
  if (trace) trace->verdict = verdict;
  reading.verdict = verdict;
  reading.ok = verdict.find(AllTestsPhrase) != std::string_view::npos;
  return LineFailure::kNone;
}

std::vector<std::size_t> TidiedToRaw(std::string_view raw, std::string_view tidied) {
  std::vector<std::size_t> index;
  TidiedToRaw(raw, tidied, index);
  return index;
}

void TidiedToRaw(std::string_view raw, std::string_view tidied, std::vector<std::size_t>& index) {
  index.clear();
  index.reserve(tidied.size() + 1);
  std::size_t i = 0;
  for (const char c : tidied) {
    while (i < raw.size() && raw[i] != c) ++i;
    index.push_back(i++);
  }
  index.push_back(raw.size());
}

}  // namespace wraithen
