#include "standings/phantom_reader.h"

#include <algorithm>
#include <array>
#include <optional>

#include "generation/task_list.h"
#include "generation/text_lines.h"

namespace wraithen {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A field of the line: [from, to) as offsets into it.
struct Field {
  std::size_t from = 0;
  std::size_t to = 0;
  std::size_t size() const { return to - from; }
};

// How many fields follow the name: "---", "---", the task, (the verdict,)
// the result.
constexpr std::size_t kTeamFields = 5;
constexpr std::size_t kIndividualFields = 4;

// Why the line breaks and where (an offset into the line).
struct Break {
  PhantomFault fault;
  std::size_t offset;
};

// Reads "hh:mm:ss," at the line's start: the seconds and the offset after the
// comma, or where the form breaks.
std::optional<Break> ReadTime(std::string_view line, std::int64_t& seconds, std::size_t& after) {
  std::size_t i = 0;
  std::int64_t hours = 0;
  while (i < line.size() && IsDigit(line[i])) {
    hours = hours * 10 + (line[i] - '0');
    if (hours > kMaxPhantomHours) return Break{PhantomFault::kHoursTooLarge, 0};
    ++i;
  }
  // At least two digits; more only without a leading zero, as TwoDigits
  // writes them.
  if (i < 2) return Break{PhantomFault::kTime, i};
  if (i > 2 && line[0] == '0') return Break{PhantomFault::kTime, 0};
  std::int64_t parts[2] = {0, 0};
  for (std::int64_t& part : parts) {
    if (i >= line.size() || line[i] != ':') return Break{PhantomFault::kTime, i};
    ++i;
    if (i >= line.size() || line[i] < '0' || line[i] > '5') return Break{PhantomFault::kTime, i};
    part = line[i] - '0';
    ++i;
    if (i >= line.size() || !IsDigit(line[i])) return Break{PhantomFault::kTime, i};
    part = part * 10 + (line[i] - '0');
    ++i;
  }
  if (i >= line.size() || line[i] != ',') return Break{PhantomFault::kTime, i};
  seconds = hours * 3600 + parts[0] * 60 + parts[1];
  after = i + 1;
  return std::nullopt;
}

// Where `field` stops matching `word`: nothing when it is `word`.
std::optional<std::size_t> Mismatch(std::string_view line, Field field, std::string_view word) {
  const std::string_view text = line.substr(field.from, field.size());
  if (text == word) return std::nullopt;
  std::size_t k = 0;
  while (k < text.size() && k < word.size() && text[k] == word[k]) ++k;
  return field.from + k;
}

// Reads one line in the form of `team`: the phantom, or where it breaks.
std::optional<Break> ReadLine(std::string_view line, bool team, Phantom& phantom) {
  if (line.empty()) return Break{PhantomFault::kEmptyLine, 0};
  std::size_t start = 0;
  if (team) {
    if (auto broken = ReadTime(line, phantom.time, start)) return broken;
  } else {
    phantom.time = 0;
  }

  // The fields after the name are taken from the right, since the name may
  // hold commas; a line with fewer commas takes them from the left, so that
  // the first missing field is the one at its end.
  const std::size_t count = team ? kTeamFields : kIndividualFields;
  std::array<std::size_t, kTeamFields> commas{};
  std::size_t found = 0;
  for (std::size_t i = line.size(); i > start && found < count;) {
    --i;
    if (line[i] == ',') commas[count - 1 - found++] = i;
  }
  std::array<Field, kTeamFields> fields{};
  Field name{start, line.size()};
  std::size_t present = count;
  if (found == count) {
    name.to = commas[0];
    for (std::size_t k = 0; k < count; ++k)
      fields[k] = {commas[k] + 1, k + 1 < count ? commas[k + 1] : line.size()};
  } else {
    // The commas found, left to right, are the first `found` of the slots.
    std::array<std::size_t, kTeamFields> left{};
    for (std::size_t k = 0; k < found; ++k) left[k] = commas[count - found + k];
    present = found;
    if (found > 0) name.to = left[0];
    for (std::size_t k = 0; k < found; ++k)
      fields[k] = {left[k] + 1, k + 1 < found ? left[k + 1] : line.size()};
  }

  if (name.size() == 0) return Break{PhantomFault::kEmptyName, name.from};
  phantom.name = line.substr(name.from, name.size());
  std::size_t next = 0;
  const auto missing = [&] { return Break{PhantomFault::kMissingFields, line.size()}; };

  for (int dashes = 0; dashes < 2; ++dashes, ++next) {
    if (next >= present) return missing();
    if (const auto at = Mismatch(line, fields[next], "---"))
      return Break{PhantomFault::kDashes, *at};
  }

  if (next >= present) return missing();
  const Field task = fields[next++];
  if (task.size() == 0 || line[task.from] == '0') return Break{PhantomFault::kTask, task.from};
  int number = 0;
  for (std::size_t i = task.from; i < task.to; ++i) {
    if (!IsDigit(line[i])) return Break{PhantomFault::kTask, i};
    number = number * 10 + (line[i] - '0');
    if (number > kTaskCapacity) return Break{PhantomFault::kTask, task.from};
  }
  phantom.task = number;

  if (team) {
    if (next >= present) return missing();
    const Field verdict = fields[next++];
    const auto ok = Mismatch(line, verdict, "Ok");
    const auto bad = Mismatch(line, verdict, "Bad");
    if (ok && bad) return Break{PhantomFault::kVerdict, std::max(*ok, *bad)};
    phantom.ok = !ok;
  } else {
    phantom.ok = false;
  }

  if (next >= present) return missing();
  const Field result = fields[next];
  std::size_t significant = 0;
  std::int64_t value = 0;
  for (std::size_t i = result.from; i < result.to; ++i) {
    const char c = line[i];
    if (!IsDigit(c)) return Break{PhantomFault::kResult, i};
    if (significant == 0 && c == '0') continue;
    if (++significant <= kMaxResultDigits) value = value * 10 + (c - '0');
  }
  if (significant > kMaxResultDigits) {
    if (!team) return Break{PhantomFault::kResultTooLarge, result.from};
    value = 0;
  }
  phantom.result = line.substr(result.from, result.size());
  phantom.score = value;
  return std::nullopt;
}

// Reads one line of the exact form the generator writes, which nearly every
// line of a phantom text is: a team line's time with two hour digits, a
// name, ",---,---,", a task number, the verdict and at most
// kMaxResultDigits result digits, each field checked where it must stand
// instead of found by its commas. False sends the line to ReadLine, which
// reads it the same way when it is a phantom line and says where it breaks
// when it is not.
bool ReadExact(std::string_view line, bool team, Phantom& phantom) {
  const char* const c = line.data();
  const std::size_t size = line.size();
  std::size_t start = 0;
  if (team) {
    if (size < 9 || !IsDigit(c[0]) || !IsDigit(c[1]) || c[2] != ':' || c[3] < '0' || c[3] > '5' ||
        !IsDigit(c[4]) || c[5] != ':' || c[6] < '0' || c[6] > '5' || !IsDigit(c[7]) || c[8] != ',')
      return false;
    phantom.time = ((c[0] - '0') * 10 + (c[1] - '0')) * 3600 +
                   ((c[3] - '0') * 10 + (c[4] - '0')) * 60 + (c[6] - '0') * 10 + (c[7] - '0');
    start = 9;
  } else {
    phantom.time = 0;
  }
  // The result, from the line's end back to its comma.
  std::size_t at = size;
  std::int64_t value = 0, scale = 1;
  while (at > start && IsDigit(c[at - 1])) {
    if (size - at == kMaxResultDigits) return false;
    --at;
    value += (c[at] - '0') * scale;
    scale *= 10;
  }
  const std::size_t resultFrom = at;
  if (at == start || c[--at] != ',') return false;
  // The verdict, "Ok" or "Bad", and its comma.
  if (team) {
    if (at >= start + 3 && c[at - 2] == 'O' && c[at - 1] == 'k' && c[at - 3] == ',') {
      phantom.ok = true;
      at -= 3;
    } else if (at >= start + 4 && c[at - 3] == 'B' && c[at - 2] == 'a' && c[at - 1] == 'd' &&
               c[at - 4] == ',') {
      phantom.ok = false;
      at -= 4;
    } else {
      return false;
    }
  } else {
    phantom.ok = false;
  }
  // The task: one to three digits, no leading zero, within the capacity.
  int task = 0, taskScale = 1;
  const std::size_t taskTo = at;
  while (at > start && IsDigit(c[at - 1]) && taskTo - at < 3) {
    --at;
    task += (c[at] - '0') * taskScale;
    taskScale *= 10;
  }
  if (at == taskTo || c[at] == '0' || task > kTaskCapacity) return false;
  // ",---,---," and a name before it.
  constexpr std::string_view kDashes = ",---,---,";
  if (at < start + 1 + kDashes.size() ||
      line.substr(at - kDashes.size(), kDashes.size()) != kDashes)
    return false;
  phantom.name = line.substr(start, at - kDashes.size() - start);
  phantom.task = task;
  phantom.result = line.substr(resultFrom);
  phantom.score = value;
  return true;
}

// How many LF bytes `text` holds. Counted in blocks of 32 bytes, a loop the
// compiler turns into vector compares: about four times as quick as
// std::count on a phantom text, where that pass was a third of the reading.
std::size_t CountLineFeeds(std::string_view text) {
  constexpr std::size_t kBlock = 32;
  const char* const p = text.data();
  std::size_t count = 0, i = 0;
  for (; text.size() - i >= kBlock; i += kBlock) {
    unsigned inBlock = 0;
    for (std::size_t j = 0; j < kBlock; ++j) inBlock += p[i + j] == '\n' ? 1u : 0u;
    count += inBlock;
  }
  for (; i < text.size(); ++i) count += p[i] == '\n' ? 1u : 0u;
  return count;
}

}  // namespace

PhantomReading ReadPhantoms(std::string_view text, CompetitionType type) {
  const bool team = type == ctTeam;
  PhantomReading reading;
  // Room for a line per break, counted in one quick pass, but no more than
  // the text can hold: a phantom line takes at least 13 bytes with its
  // break, an empty line one (a gigabyte of them is no gigaphantom).
  constexpr std::size_t kShortestPhantomLine = 13;
  reading.phantoms.reserve(
      std::min(CountLineFeeds(text) + 1, text.size() / kShortestPhantomLine + 1));
  const char* const end = text.data() + text.size();
  LineCursor cursor(text);
  std::string_view line;
  std::size_t index = 0;
  Phantom phantom;
  for (; cursor.Next(line); ++index) {
    const char* const lineEnd = line.data() + line.size();
    if (line.size() == kMaxLineLength && lineEnd != end && *lineEnd != '\r' && *lineEnd != '\n') {
      if (reading.unread.size() < kKeptUnreadPhantoms)
        reading.unread.push_back({index, kMaxLineLength + 1, PhantomFault::kTooLong, false});
      continue;
    }
    if (ReadExact(line, team, phantom)) {
      phantom.line = index;
      reading.phantoms.push_back(phantom);
      continue;
    }
    const auto broken = ReadLine(line, team, phantom);
    if (!broken) {
      phantom.line = index;
      reading.phantoms.push_back(phantom);
      continue;
    }
    if (reading.unread.size() >= kKeptUnreadPhantoms) continue;
    Phantom other;
    const bool otherForm =
        broken->fault != PhantomFault::kEmptyLine && !ReadLine(line, !team, other);
    reading.unread.push_back({index, broken->offset + 1, broken->fault, otherForm});
  }
  reading.lines = index;
  return reading;
}

}  // namespace wraithen
