#include "standings/standings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <functional>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace wraithen {
namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// --- names -------------------------------------------------------------------

// The order names are listed in: byte by byte, with Ё and ё right after Е
// and е, where the alphabet has them (Windows-1251 puts them apart).
constexpr std::array<std::uint16_t, 256> kNameWeight = [] {
  std::array<std::uint16_t, 256> weight{};
  for (std::size_t b = 0; b < 256; ++b) weight[b] = static_cast<std::uint16_t>(2 * b);
  weight[0xa8] = 2 * 0xc5 + 1;  // Ё after Е
  weight[0xb8] = 2 * 0xe5 + 1;  // ё after е
  return weight;
}();

bool NameLess(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto wa = kNameWeight[static_cast<unsigned char>(a[i])];
    const auto wb = kNameWeight[static_cast<unsigned char>(b[i])];
    if (wa != wb) return wa < wb;
  }
  return a.size() < b.size();
}

// Gives every distinct name a number, in the order they are first given.
// Open addressing over the names' hashes: a million phantoms of a few hundred
// participants are looked up without an allocation each.
class NameTable {
 public:
  explicit NameTable(std::size_t expected) {
    std::size_t capacity = 64;
    while (capacity < 2 * expected) capacity *= 2;
    slots_.assign(capacity, Slot{});
  }

  std::uint32_t Intern(std::string_view name) {
    const std::size_t hash = std::hash<std::string_view>{}(name);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.id == kNone) {
        slot = {hash, static_cast<std::uint32_t>(names_.size())};
        names_.push_back(name);
        if (2 * names_.size() > slots_.size()) Grow();
        return static_cast<std::uint32_t>(names_.size() - 1);
      }
      if (slot.hash == hash && names_[slot.id] == name) return slot.id;
    }
  }

  const std::vector<std::string_view>& names() const { return names_; }

 private:
  struct Slot {
    std::size_t hash = 0;
    std::uint32_t id = kNone;
  };

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2, Slot{});
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.id == kNone) continue;
      std::size_t i = slot.hash & mask;
      while (slots_[i].id != kNone) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::vector<std::string_view> names_;
};

// --- time order ------------------------------------------------------------------

// The positions of `phantoms` in time order: by time, and at equal times the
// later line first. Individual phantoms all have time 0, so their order is
// the reverse of the lines'.
std::vector<std::uint32_t> TimeOrder(std::span<const Phantom> phantoms) {
  const std::size_t n = phantoms.size();
  std::vector<std::uint32_t> order(n);
  // Later lines first: the phantoms in reverse, then a sort that keeps
  // equal times in that order.
  for (std::size_t k = 0; k < n; ++k) order[k] = static_cast<std::uint32_t>(n - 1 - k);
  const auto earlier = [&](std::uint32_t a, std::uint32_t b) {
    return phantoms[a].time < phantoms[b].time;
  };
  if (std::is_sorted(order.begin(), order.end(), earlier)) return order;

  // A key per phantom, the time above the reversed position, sorted by its
  // digits from the lowest up (a stable radix sort), when the key fits.
  std::int64_t latest = 0;
  for (const Phantom& phantom : phantoms) latest = std::max(latest, phantom.time);
  const auto positionBits = static_cast<unsigned>(std::bit_width(n));
  const auto timeBits = static_cast<unsigned>(std::bit_width(static_cast<std::uint64_t>(latest)));
  if (positionBits + timeBits > 64) {
    std::stable_sort(order.begin(), order.end(), earlier);
    return order;
  }
  std::vector<std::uint64_t> keys(n), scratch(n);
  for (std::size_t k = 0; k < n; ++k)
    keys[k] = static_cast<std::uint64_t>(phantoms[order[k]].time) << positionBits | k;
  constexpr unsigned kDigitBits = 11;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  for (unsigned shift = 0; shift < positionBits + timeBits; shift += kDigitBits) {
    std::array<std::size_t, kDigits> counts{};
    for (const std::uint64_t key : keys) ++counts[(key >> shift) & (kDigits - 1)];
    std::size_t total = 0;
    for (std::size_t& count : counts) total += std::exchange(count, total);
    for (const std::uint64_t key : keys) scratch[counts[(key >> shift) & (kDigits - 1)]++] = key;
    keys.swap(scratch);
  }
  const std::uint64_t positionMask = (std::uint64_t{1} << positionBits) - 1;
  for (std::size_t k = 0; k < n; ++k)
    order[k] = static_cast<std::uint32_t>(n - 1 - (keys[k] & positionMask));
  return order;
}

// --- columns ---------------------------------------------------------------------

// The columns, and the column of each task number (kNone for an unused one).
std::vector<TaskColumn> Columns(std::span<const Phantom> phantoms, const TaskList* tasks,
                                std::array<std::uint32_t, kTaskCapacity + 1>& columnOf) {
  std::array<bool, kTaskCapacity + 1> used{};
  for (const Phantom& phantom : phantoms) used[static_cast<std::size_t>(phantom.task)] = true;
  std::vector<TaskColumn> columns;
  int listed = 0;
  if (tasks != nullptr) {
    listed = std::clamp(tasks->TaskCount, 0, kTaskCapacity);
    for (int task = 1; task <= listed; ++task)
      columns.push_back({task, tasks->entries[static_cast<std::size_t>(task) - 1], false});
    for (int task = listed + 1; task <= kTaskCapacity; ++task) {
      if (used[static_cast<std::size_t>(task)]) columns.push_back({task, {}, true});
    }
  } else {
    int largest = 0;
    for (int task = 1; task <= kTaskCapacity; ++task) {
      if (used[static_cast<std::size_t>(task)]) largest = task;
    }
    for (int task = 1; task <= largest; ++task) columns.push_back({task, {}, false});
  }
  columnOf.fill(kNone);
  for (std::size_t c = 0; c < columns.size(); ++c)
    columnOf[static_cast<std::size_t>(columns[c].task)] = static_cast<std::uint32_t>(c);
  return columns;
}

// --- cells -------------------------------------------------------------------------

// Numbers the cells, (participant, column) pairs, in the order they are first
// met: a table when every pair fits in a few megabytes, else a hash map.
class CellNumbers {
 public:
  CellNumbers(std::size_t participants, std::size_t columns) : columns_(columns) {
    if (participants * columns <= (std::size_t{1} << 22))
      dense_.assign(participants * columns, kNone);
    else sparse_ = true;
  }

  // The cell's number and whether it is new.
  std::pair<std::uint32_t, bool> Number(std::uint32_t participant, std::uint32_t column) {
    const std::size_t key = participant * columns_ + column;
    if (!sparse_) {
      std::uint32_t& slot = dense_[key];
      if (slot != kNone) return {slot, false};
      slot = next_++;
      return {slot, true};
    }
    const auto [it, added] = map_.try_emplace(key, next_);
    if (added) ++next_;
    return {it->second, added};
  }

 private:
  std::size_t columns_;
  bool sparse_ = false;
  std::vector<std::uint32_t> dense_;
  std::unordered_map<std::size_t, std::uint32_t> map_;
  std::uint32_t next_ = 0;
};

// A cell as it is filled, before the rows are ranked.
struct OpenCell {
  Cell cell;
  std::uint32_t participant = 0;
};

}  // namespace

std::span<const Cell> Standings::CellsOf(const Row& row) const {
  return std::span<const Cell>(cells).subspan(row.firstCell, row.cellCount);
}

const Cell* Standings::CellAt(const Row& row, std::size_t column) const {
  const auto rowCells = CellsOf(row);
  const auto it = std::lower_bound(rowCells.begin(), rowCells.end(), column,
                                   [](const Cell& cell, std::size_t c) { return cell.column < c; });
  return it != rowCells.end() && it->column == column ? &*it : nullptr;
}

std::span<const std::uint32_t> Standings::SubmissionsOf(const Cell& cell) const {
  return std::span<const std::uint32_t>(cellSubmissions).subspan(cell.first, cell.submissions);
}

Standings BuildStandings(std::span<const Phantom> phantoms, const StandingsOptions& options) {
  Standings standings;
  const bool team = options.type == ctTeam;
  standings.type = team ? ctTeam : ctIndividual;
  standings.count = options.count;
  std::array<std::uint32_t, kTaskCapacity + 1> columnOf{};
  standings.columns = Columns(phantoms, options.tasks, columnOf);
  const std::size_t n = phantoms.size();
  if (n == 0) return standings;

  // The names in line order, read one after the other; numbered anew below
  // in time order.
  NameTable names(std::min<std::size_t>(n, 1 << 16));
  std::vector<std::uint32_t> nameOf(n);
  for (std::size_t k = 0; k < n; ++k) nameOf[k] = names.Intern(phantoms[k].name);
  const std::size_t participantCount = names.names().size();
  std::vector<std::uint32_t> participantOf(participantCount, kNone);
  standings.participants.reserve(participantCount);

  // The submissions in time order, with their participants numbered as they
  // first appear.
  const std::vector<std::uint32_t> order = TimeOrder(phantoms);
  standings.submissions.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    const Phantom& phantom = phantoms[order[k]];
    std::uint32_t& participant = participantOf[nameOf[order[k]]];
    if (participant == kNone) {
      participant = static_cast<std::uint32_t>(standings.participants.size());
      standings.participants.push_back({phantom.name, 0});
    }
    Submission& submission = standings.submissions[k];
    submission.line = phantom.line;
    submission.time = phantom.time;
    submission.score = phantom.score;
    submission.result = phantom.result;
    submission.participant = participant;
    submission.column = columnOf[static_cast<std::size_t>(phantom.task)];
    submission.ok = team && phantom.ok;
  }

  // Each submission's cell, and the cells' results in time order.
  const std::size_t columnCount = standings.columns.size();
  CellNumbers numbers(participantCount, columnCount);
  std::vector<std::uint32_t> cellOf(n);
  std::vector<OpenCell> open;
  for (std::size_t k = 0; k < n; ++k) {
    Submission& submission = standings.submissions[k];
    const auto [number, added] = numbers.Number(submission.participant, submission.column);
    cellOf[k] = number;
    if (added) {
      open.push_back({});
      open.back().participant = submission.participant;
      open.back().cell.column = submission.column;
    }
    Cell& cell = open[number].cell;
    submission.attempt = ++cell.submissions;
    if (team) {
      if (cell.solved) {
        submission.afterFirstOk = true;
      } else if (submission.ok) {
        cell.solved = true;
        cell.okTime = submission.time;
      } else {
        ++cell.badBefore;
      }
    } else {
      const auto index = static_cast<std::uint32_t>(k);
      if (cell.submissions == 1 || options.count == IndividualCount::kLast ||
          submission.score > cell.score) {
        cell.score = submission.score;
        cell.counted = index;
      }
    }
  }

  // A row per participant, ranked.
  standings.rows.resize(participantCount);
  for (std::size_t p = 0; p < participantCount; ++p)
    standings.rows[p].participant = static_cast<std::uint32_t>(p);
  for (const OpenCell& entry : open) {
    Row& row = standings.rows[entry.participant];
    ++row.cellCount;
    const Cell& cell = entry.cell;
    if (team && cell.solved) {
      const std::int64_t minute = cell.okTime / 60;
      ++row.solved;
      row.penalty += minute + 20 * std::int64_t{cell.badBefore};
      row.lastOk = std::max(row.lastOk, minute);
    } else if (!team) {
      row.total += cell.score;
    }
  }
  const auto equal = [team](const Row& a, const Row& b) {
    return team ? a.solved == b.solved && a.penalty == b.penalty && a.lastOk == b.lastOk
                : a.total == b.total;
  };
  const auto better = [team](const Row& a, const Row& b) {
    if (team) {
      if (a.solved != b.solved) return a.solved > b.solved;
      if (a.penalty != b.penalty) return a.penalty < b.penalty;
      return a.lastOk < b.lastOk;
    }
    return a.total > b.total;
  };
  std::sort(standings.rows.begin(), standings.rows.end(), [&](const Row& a, const Row& b) {
    if (!equal(a, b)) return better(a, b);
    return NameLess(standings.participants[a.participant].name,
                    standings.participants[b.participant].name);
  });
  for (std::size_t r = 0; r < standings.rows.size(); ++r) {
    Row& row = standings.rows[r];
    row.rank = r > 0 && equal(standings.rows[r - 1], row) ? standings.rows[r - 1].rank : r + 1;
    standings.participants[row.participant].row = r;
  }

  // The cells laid out row after row in rank order, each row's by column.
  std::uint32_t firstCell = 0;
  for (Row& row : standings.rows) {
    row.firstCell = firstCell;
    firstCell += row.cellCount;
  }
  // Bucketed by row in the order they were met, then each row's by column.
  std::vector<std::uint32_t> fill(participantCount, 0);
  std::vector<std::uint32_t> openAt(open.size());
  for (std::size_t c = 0; c < open.size(); ++c) {
    const std::size_t r = standings.participants[open[c].participant].row;
    openAt[standings.rows[r].firstCell + fill[r]++] = static_cast<std::uint32_t>(c);
  }
  std::vector<std::uint32_t> placeOf(open.size());
  standings.cells.resize(open.size());
  for (const Row& row : standings.rows) {
    const auto from = openAt.begin() + row.firstCell;
    std::sort(from, from + row.cellCount, [&](std::uint32_t a, std::uint32_t b) {
      return open[a].cell.column < open[b].cell.column;
    });
  }
  for (std::size_t place = 0; place < open.size(); ++place) {
    standings.cells[place] = open[openAt[place]].cell;
    placeOf[openAt[place]] = static_cast<std::uint32_t>(place);
  }

  // Each cell's submissions, cell after cell, in time order.
  std::uint32_t first = 0;
  for (Cell& cell : standings.cells) {
    cell.first = first;
    first += cell.submissions;
  }
  standings.cellSubmissions.resize(n);
  std::vector<std::uint32_t> filled(standings.cells.size(), 0);
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t place = placeOf[cellOf[k]];
    standings.cellSubmissions[standings.cells[place].first + filled[place]++] =
        static_cast<std::uint32_t>(k);
  }
  return standings;
}

// --- what the views show -----------------------------------------------------------

std::string HoursMinutes(std::int64_t minutes) {
  const std::int64_t m = minutes % 60;
  std::string text = std::to_string(minutes / 60);
  text += ':';
  text += static_cast<char>('0' + m / 10);
  text += static_cast<char>('0' + m % 10);
  return text;
}

std::string CellMark(const Cell* cell, CompetitionType type, TextForm form) {
  if (cell == nullptr) return {};
  if (type != ctTeam) return std::to_string(cell->score);
  if (cell->solved) return cell->badBefore == 0 ? "+" : "+" + std::to_string(cell->badBefore);
  return (form == TextForm::kUtf8 ? "\xe2\x88\x92" : "-") + std::to_string(cell->badBefore);
}

std::string CellNote(const Cell* cell, CompetitionType type) {
  if (cell == nullptr) return {};
  if (type != ctTeam) return std::to_string(cell->submissions);
  return cell->solved ? HoursMinutes(cell->okTime / 60) : std::string();
}

std::string_view RulesLine(CompetitionType type, IndividualCount count) {
  if (type == ctTeam)
    return "по правилам ICPC: задачи, затем штраф (20 минут за попытку до первого Ok)";
  if (count == IndividualCount::kLast)
    return "по сумме баллов: последний результат по каждой задаче";
  return "по сумме баллов: лучший результат по каждой задаче";
}

std::int64_t DefaultLengthMinutes(const Standings& standings) {
  std::int64_t latest = 0;
  for (const Submission& submission : standings.submissions)
    latest = std::max(latest, submission.time);
  const std::int64_t hours = (latest + 3599) / 3600;
  return std::max<std::int64_t>(hours, 1) * 60;
}

}  // namespace wraithen
