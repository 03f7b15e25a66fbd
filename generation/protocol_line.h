// The reading of one protocol line: the one road that both the phantom
// lines and the explanations of unreadable lines are made by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generation/task_list.h"

namespace wraithen {

// Why a line cannot be read; kNone when it can.
enum class LineFailure { kNone, kEarly, kUnknownCourse, kUnknownTask };

// What one readable protocol line gives, viewed in the line itself (or in
// its tidied copy).
struct LineReading {
  std::int64_t elapsed = 0;
  std::string_view name;
  std::string_view first;
  int task = 0;
  bool ok = false;
  std::string_view digits;
};

// What the reading did on the way, for saying how a line was read. Every view
// points into `line`, the tidied line.
struct LineTrace {
  std::string_view line;
  // The entry-time word; when the line had no blank to end it, it is empty
  // and `entryTimeCut` is false.
  std::string_view entryTime;
  bool entryTimeCut = false;
  std::int64_t entry = 0;
  std::int64_t start = 0;
  // Where the course marker and its ")" stand in `line`, npos when absent.
  std::size_t marker = std::string_view::npos;
  std::size_t close = std::string_view::npos;
  // What follows the two dropped words, where the name and the course are
  // looked for.
  std::string_view afterWords;
  // The problem part: from just after the course to the end of the line.
  std::string_view rest;
  // Each problem text tried against the task list, and the number it gave.
  std::vector<std::pair<std::string_view, int>> tries;
  // The verdict text, after the digits and the one character dropped.
  std::string_view verdict;
};

// Reads one protocol line against the start time (seconds) and the tasks.
// The line is tidied once (into `tidy` where it has runs of blanks) and then
// only viewed. With a `trace`, also notes what it read on the way.
LineFailure ReadProtocolLine(std::string_view raw, std::int64_t start, const TaskLookup& tasks,
                             std::string& tidy, LineReading& reading, LineTrace* trace = nullptr);

// The column (from 1) in `raw` of the character at `offset` in its tidied
// form; one past the last character when `offset` is the tidied line's size.
std::size_t RawColumn(std::string_view raw, std::size_t offset);

}  // namespace wraithen
