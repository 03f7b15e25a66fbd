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
  // The verdict text the accepted phrase was looked for in.
  std::string_view verdict;
};

// What the reading did on the way, for saying how a line was read. Every view
// points into `line`, the tidied line.
struct LineTrace {
  std::string_view raw;
  std::string_view line;
  // For each character of `line`, its index in `raw`; one more entry, for
  // the end of `line`, holds raw.size(). Made from the tidied line itself,
  // so that it says where tidying kept each character and restates no rule.
  std::vector<std::size_t> rawIndex;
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

  // The offset in `line` of `part`, which views into it.
  std::size_t OffsetOf(std::string_view part) const {
    return static_cast<std::size_t>(part.data() - line.data());
  }
  // The index in `raw` of the character at `offset` in `line`; raw.size()
  // for the end of `line`.
  std::size_t RawIndex(std::size_t offset) const { return rawIndex[offset]; }
  // The same as a column, counted from 1 in the line as it stands.
  std::size_t RawColumn(std::size_t offset) const { return rawIndex[offset] + 1; }
};

// Reads one protocol line against the start time (seconds) and the tasks.
// The line is tidied once (into `tidy` where it has runs of blanks) and then
// only viewed. With a `trace`, also notes what it read on the way.
LineFailure ReadProtocolLine(std::string_view raw, std::int64_t start, const TaskLookup& tasks,
                             std::string& tidy, LineReading& reading, LineTrace* trace = nullptr);

// For each character of `tidied`, which is `raw` tidied by NormaliseLine, its
// index in `raw`, and raw.size() after them. Tidying only removes blanks, and
// of a run of blanks keeps the first, so the index is where each character is
// found walking both texts forwards.
std::vector<std::size_t> TidiedToRaw(std::string_view raw, std::string_view tidied);
// The same into `index`, whose room is kept.
void TidiedToRaw(std::string_view raw, std::string_view tidied, std::vector<std::size_t>& index);

}  // namespace wraithen
