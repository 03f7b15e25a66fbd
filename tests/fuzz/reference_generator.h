// A slow, step-by-step reading of protocol lines that follows the rules word
// for word: the fuzzer checks the real generator against it. It shares no
// code with the generator: only the fixed phrases and the task list's data.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/competition_type.h"
#include "generation/phrases.h"
#include "generation/task_list.h"

namespace wraithen::reference {

// The text operations, each written out from its rule on its own, so that a
// fault in the generator's quick forms of them cannot hide behind the same
// fault here.

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks off both ends, then the first blank of the leftmost pair of blanks
// removed while there is one.
inline std::string NormaliseLine(std::string_view text) {
  std::string line(text);
  while (!line.empty() && line.front() == ' ') line.erase(0, 1);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  for (auto pair = line.find("  "); pair != std::string::npos; pair = line.find("  "))
    line.erase(pair, 1);
  return line;
}

// The text before the first separator, cut off with the separator; without
// one, an empty field and the text left whole.
inline std::string CutField(std::string& text, char separator) {
  const auto k = text.find(separator);
  if (k == std::string::npos) return {};
  std::string field = text.substr(0, k);
  text.erase(0, k + 1);
  return field;
}

// Leading blanks, an optional sign, an optional hexadecimal mark ("$", "x",
// "X", "0x", "0X"), then digits up to the first misfit; the sign counts only
// when the text ends right after the digits. Past the 32-bit range the value
// saturates (the generator's choice where the rules leave it open).
inline std::int32_t ReadInteger(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  int base = 10;
  if (at < text.size() && (text[at] == '$' || text[at] == 'x' || text[at] == 'X')) {
    base = 16;
    at += 1;
  } else if (at + 1 < text.size() && text[at] == '0' &&
             (text[at + 1] == 'x' || text[at + 1] == 'X')) {
    base = 16;
    at += 2;
  }
  const std::string_view digits = base == 16 ? "0123456789abcdef" : "0123456789";
  std::int64_t value = 0;
  bool any = false;
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    const auto digit = digits.find(c);
    if (digit == std::string_view::npos) break;
    any = true;
    value = std::min<std::int64_t>(value * base + static_cast<std::int64_t>(digit), 2147483648);
  }
  if (!any) return 0;
  if (at == text.size() && negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, 2147483647));
}

// Hours, minutes and seconds cut off at ":" and read as integers, no field
// range-checked; a text with one colon reads as hours and minutes (the
// generator's choice where the rules leave it open, so that "09:00" is nine
// hours).
inline std::int64_t ReadClockTime(std::string_view text) {
  std::string rest(text);
  const std::int64_t hours = ReadInteger(CutField(rest, ':'));
  if (std::count(text.begin(), text.end(), ':') == 1)
    return hours * 3600 + std::int64_t{ReadInteger(rest)} * 60;
  const std::int64_t minutes = ReadInteger(CutField(rest, ':'));
  const std::int64_t seconds = ReadInteger(rest);
  return hours * 3600 + minutes * 60 + seconds;
}

// The decimal text of `n`, with one "0" in front when it is one character.
inline std::string TwoDigits(std::int64_t n) {
  std::string digits = std::to_string(n);
  return digits.size() < 2 ? "0" + digits : digits;
}

// The number of the one task whose name ends with `query`, or 0 when none or
// more than one does.
inline int FindTask(const TaskList& tasks, std::string_view query) {
  int result = 0;
  for (int i = 1; i <= tasks.TaskCount; ++i) {
    const std::string& name = tasks.entries[i - 1];
    if (name.size() < query.size()) continue;
    if (name.compare(name.size() - query.size(), query.size(), query) != 0) continue;
    if (result != 0) return 0;
    result = i;
  }
  return result;
}

// One phantom line, before it is written in its team or individual form.
struct PhantomLine {
  std::int64_t elapsed = 0;  // seconds since the start; written for teams only
  std::string name;          // name text from before the course marker
  std::string first;         // the protocol line's first field
  int task = 0;              // number in the task list
  bool ok = false;           // all tests passed; written for teams only
  std::string digits;        // result digits, possibly empty
};

// The comma-separated record of `line`: with elapsed time and verdict for
// ctTeam, without them otherwise.
inline std::string FormatPhantomLine(const PhantomLine& line, CompetitionType type) {
  std::string out;
  if (type == ctTeam) {
    out.append(TwoDigits(line.elapsed / 3600)).append(1, ':');
    out.append(TwoDigits(line.elapsed % 3600 / 60)).append(1, ':');
    out.append(TwoDigits(line.elapsed % 60)).append(1, ',');
  }
  out.append(line.name).append("_ZQ").append(line.first).append(",---,---,");
  out.append(std::to_string(line.task)).append(1, ',');
  if (type == ctTeam) out.append(line.ok ? "Ok," : "Bad,");
  out.append(line.digits);
  return out;
}

// What a run gives, with the phantom lines one by one.
struct Result {
  std::vector<std::string> lines;
  std::optional<std::string> message;
  std::optional<std::size_t> failedLine;
};

inline Result GeneratePhantoms(const std::vector<std::string_view>& protocol,
                               std::string_view startTime, CompetitionType type,
                               const TaskList& tasks) {
  std::vector<std::string> store;
  for (std::size_t i = 0; i < protocol.size(); ++i) {
    auto fail = [&](std::string_view ending) {
      return Result{{}, std::string(LineErrorPrefix) + std::to_string(i) + std::string(ending), i};
    };
    std::string line = NormaliseLine(protocol[i]);
    PhantomLine phantom;
    phantom.first = CutField(line, ' ');
    const std::string entry = CutField(line, ' ');
    CutField(line, ' ');
    CutField(line, ' ');
    phantom.elapsed = ReadClockTime(entry) - ReadClockTime(startTime);
    if (phantom.elapsed < 0) return fail(EarlyLineEnding);

    const auto found = line.find(CourseMarker);
    if (found == std::string::npos) return fail(UnknownCourseEnding);
    const std::size_t p = found + 1;  // positions count from 1 here
    if (line.find(')', p - 1) == std::string::npos && p != 1) return fail(UnknownCourseEnding);
    while (!line.empty() && p <= line.size() && line[p - 1] != ')') line.erase(p - 1, 1);
    for (int k = 0; k < 2 && p <= line.size(); ++k) line.erase(p - 1, 1);

    phantom.name = p >= 2 ? line.substr(0, p - 2) : std::string();
    line.erase(0, p - 1);

    line += ' ';
    std::string problem;
    int task = 0;
    while (!line.empty()) {
      problem += CutField(line, ' ');
      if (line.empty() || IsDigit(line[0])) {
        task = reference::FindTask(tasks, problem);
        if (task != 0) break;
      }
      problem += ' ';
    }
    if (task == 0) return fail(UnknownTaskEnding);
    phantom.task = task;

    while (!line.empty() && IsDigit(line[0])) {
      phantom.digits += line[0];
      line.erase(0, 1);
    }
    if (!line.empty()) line.erase(0, 1);
    phantom.ok = line.find(AllTestsPhrase) != std::string::npos;
    store.push_back(FormatPhantomLine(phantom, type));
  }
  std::reverse(store.begin(), store.end());
  return {store, {}, std::nullopt};
}

}  // namespace wraithen::reference
