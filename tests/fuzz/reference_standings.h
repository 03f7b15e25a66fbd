// A slow, step-by-step reading of phantom text and of the rules that rank it,
// written from the rules on its own: the tests and the fuzzer check the
// standings model against it. It shares no code with the product (only the
// task list's room, a number).
//
// Team (ICPC): every participant's submissions on a task in time order (equal
// times: the later line first); solved at the first Ok; the penalty is the
// sum over solved tasks of the first Ok's whole minutes plus 20 for each Bad
// before it; nothing after the first Ok counts; ranked by solved (more
// first), penalty (less first), the last counted Ok's whole minute (earlier
// first); still equal: one place, listed by name.
// Individual: per task the best result, or the last submission's; the total
// is their sum; equal totals share a place, listed by name. The last
// submission is the one on the earliest line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generation/task_list.h"

namespace wraithen::reference {

// The lines of a text: a line ends at CR LF, LF or CR; a break at the very
// end adds no line. Each line is kept whole, with whether it is longer than
// the `limit` characters a line is read with.
struct TextLine {
  std::string text;
  bool tooLong = false;
};

inline std::vector<TextLine> PhantomTextLines(std::string_view text, std::size_t limit) {
  std::vector<TextLine> lines;
  std::string current;
  std::size_t i = 0;
  bool open = false;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back({current.substr(0, std::min(current.size(), limit)), current.size() > limit});
      current.clear();
      open = false;
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    current.push_back(c);
    open = true;
    ++i;
  }
  if (open)
    lines.push_back({current.substr(0, std::min(current.size(), limit)), current.size() > limit});
  return lines;
}

inline std::vector<std::string> SplitAtCommas(const std::string& line) {
  std::vector<std::string> pieces(1);
  for (const char c : line) {
    if (c == ',') pieces.emplace_back();
    else pieces.back().push_back(c);
  }
  return pieces;
}

inline bool AllDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct ReadPhantom {
  std::size_t line = 0;
  std::string name;
  int task = 0;
  std::int64_t time = 0;
  bool ok = false;
  std::int64_t score = 0;
};

// A number of significant digits at most `most`, or nothing.
inline std::optional<std::int64_t> Value(const std::string& digits, std::size_t most) {
  std::string significant = digits;
  while (!significant.empty() && significant.front() == '0') significant.erase(0, 1);
  if (significant.size() > most) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : significant) value = value * 10 + (c - '0');
  return value;
}

// One line in the team form (hh:mm:ss,NAME,---,---,TASK,Ok|Bad,DIGITS) or
// the individual form (NAME,---,---,TASK,DIGITS); the fields after the name
// are the last pieces between commas, the name all the pieces before them.
inline std::optional<ReadPhantom> ReadPhantomLine(const std::string& line, bool team) {
  std::vector<std::string> pieces = SplitAtCommas(line);
  const std::size_t fixed = team ? 5 : 4;
  const std::size_t before = team ? 1 : 0;
  if (pieces.size() < before + 1 + fixed) return std::nullopt;
  ReadPhantom phantom;
  if (team) {
    const std::string& time = pieces[0];
    const auto first = time.find(':');
    if (first == std::string::npos) return std::nullopt;
    const std::string hours = time.substr(0, first);
    const std::string rest = time.substr(first + 1);
    if (hours.size() < 2 || !AllDigits(hours) || (hours.size() > 2 && hours[0] == '0'))
      return std::nullopt;
    if (rest.size() != 5 || rest[2] != ':') return std::nullopt;
    const std::string minutes = rest.substr(0, 2), seconds = rest.substr(3, 2);
    if (!AllDigits(minutes) || !AllDigits(seconds) || minutes[0] > '5' || seconds[0] > '5')
      return std::nullopt;
    const auto h = Value(hours, 12);
    if (!h) return std::nullopt;
    phantom.time = *h * 3600 + std::stoll(minutes) * 60 + std::stoll(seconds);
  }
  const std::size_t nameEnd = pieces.size() - fixed;
  for (std::size_t k = before; k < nameEnd; ++k) {
    if (k > before) phantom.name += ',';
    phantom.name += pieces[k];
  }
  if (phantom.name.empty()) return std::nullopt;
  if (pieces[nameEnd] != "---" || pieces[nameEnd + 1] != "---") return std::nullopt;
  const std::string& task = pieces[nameEnd + 2];
  if (task.empty() || task.size() > 3 || !AllDigits(task) || task[0] == '0') return std::nullopt;
  phantom.task = std::stoi(task);
  if (phantom.task > kTaskCapacity) return std::nullopt;
  if (team) {
    const std::string& verdict = pieces[nameEnd + 3];
    if (verdict != "Ok" && verdict != "Bad") return std::nullopt;
    phantom.ok = verdict == "Ok";
  }
  const std::string& digits = pieces.back();
  if (!AllDigits(digits)) return std::nullopt;
  const auto value = Value(digits, 15);
  if (!value && !team) return std::nullopt;
  phantom.score = team ? 0 : *value;
  return phantom;
}

struct RefCell {
  int task = 0;
  std::size_t submissions = 0;
  bool solved = false;
  std::size_t badBefore = 0;
  std::int64_t okMinute = 0;
  std::int64_t score = 0;
  // The lines of its submissions, in time order.
  std::vector<std::size_t> lines;
};

struct RefRow {
  std::string name;
  std::size_t rank = 0;
  std::int64_t solved = 0;
  std::int64_t penalty = 0;
  std::int64_t lastOk = 0;
  std::int64_t total = 0;
  std::map<int, RefCell> cells;
};

struct RefStandings {
  std::vector<std::size_t> unreadLines;
  // The names in order of first appearance in time order.
  std::vector<std::string> participants;
  // The ranked rows.
  std::vector<RefRow> rows;
  // The submissions in time order: line, name, attempt.
  struct Entry {
    std::size_t line;
    std::string name;
    int task;
    std::size_t attempt;
  };
  std::vector<Entry> order;
};

// Names in alphabetical order by their bytes, with Ё and ё right after Е
// and е, where the alphabet has them.
inline bool NameBefore(const std::string& a, const std::string& b) {
  const auto weight = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u == 0xa8) return 2 * 0xc5 + 1;
    if (u == 0xb8) return 2 * 0xe5 + 1;
    return 2 * static_cast<int>(u);
  };
  std::vector<int> ka, kb;
  for (const char c : a) ka.push_back(weight(c));
  for (const char c : b) kb.push_back(weight(c));
  return ka < kb;
}

inline RefStandings Standings(std::string_view text, bool team, bool last, std::size_t lineLimit) {
  RefStandings result;
  const std::vector<TextLine> lines = PhantomTextLines(text, lineLimit);
  std::vector<ReadPhantom> phantoms;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::optional<ReadPhantom> read;
    if (!lines[i].tooLong) read = ReadPhantomLine(lines[i].text, team);
    if (!read) {
      result.unreadLines.push_back(i);
      continue;
    }
    read->line = i;
    phantoms.push_back(*read);
  }

  // Time order: each phantom goes after every one that is earlier, or as
  // early on a later line.
  std::vector<ReadPhantom> ordered;
  for (const ReadPhantom& p : phantoms) {
    std::size_t at = 0;
    while (at < ordered.size() &&
           (ordered[at].time < p.time || (ordered[at].time == p.time && ordered[at].line > p.line)))
      ++at;
    ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(at), p);
  }

  std::map<std::string, RefRow> rows;
  for (const ReadPhantom& p : ordered) {
    if (!rows.count(p.name)) {
      result.participants.push_back(p.name);
      rows[p.name].name = p.name;
    }
    RefCell& cell = rows[p.name].cells[p.task];
    cell.task = p.task;
    cell.submissions += 1;
    cell.lines.push_back(p.line);
    result.order.push_back({p.line, p.name, p.task, cell.submissions});
  }
  // Each cell's result, from its submissions read again in time order.
  for (auto& [name, row] : rows) {
    for (auto& [task, cell] : row.cells) {
      bool first = true;
      for (const std::size_t line : cell.lines) {
        const ReadPhantom& p = *std::find_if(phantoms.begin(), phantoms.end(),
                                             [&](const auto& q) { return q.line == line; });
        if (team) {
          if (cell.solved) continue;
          if (p.ok) {
            cell.solved = true;
            cell.okMinute = p.time / 60;
          } else {
            cell.badBefore += 1;
          }
        } else if (last) {
          cell.score = p.score;
        } else if (first || p.score > cell.score) {
          cell.score = p.score;
        }
        first = false;
      }
      if (cell.solved) {
        row.solved += 1;
        row.penalty += cell.okMinute + 20 * static_cast<std::int64_t>(cell.badBefore);
        row.lastOk = std::max(row.lastOk, cell.okMinute);
      }
      row.total += cell.score;
    }
  }

  const auto better = [team](const RefRow& a, const RefRow& b) {
    if (team) {
      if (a.solved != b.solved) return a.solved > b.solved;
      if (a.penalty != b.penalty) return a.penalty < b.penalty;
      return a.lastOk < b.lastOk;
    }
    return a.total > b.total;
  };
  for (auto& [name, row] : rows) {
    row.rank = 1;
    for (const auto& [other, o] : rows) row.rank += better(o, row) ? 1 : 0;
    result.rows.push_back(row);
  }
  std::sort(result.rows.begin(), result.rows.end(), [](const RefRow& a, const RefRow& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    return NameBefore(a.name, b.name);
  });
  return result;
}

}  // namespace wraithen::reference
