#include "standings/standings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace wraithen {
namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// --- names -------------------------------------------------------------------

// Each byte's place in the order names are listed in: by value, with Ё and ё
// right after Е and е, where the alphabet has them (Windows-1251 puts them
// apart).
constexpr std::array<std::uint8_t, 256> kNameRank = [] {
  std::array<std::uint8_t, 256> rank{};
  unsigned next = 0;
  for (unsigned b = 0; b < 256; ++b) {
    if (b == 0xa8 || b == 0xb8) continue;
    rank[b] = static_cast<std::uint8_t>(next++);
    if (b == 0xc5) rank[0xa8] = static_cast<std::uint8_t>(next++);  // Ё after Е
    if (b == 0xe5) rank[0xb8] = static_cast<std::uint8_t>(next++);  // ё after е
  }
  return rank;
}();

bool NameLess(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ra = kNameRank[static_cast<unsigned char>(a[i])];
    const auto rb = kNameRank[static_cast<unsigned char>(b[i])];
    if (ra != rb) return ra < rb;
  }
  return a.size() < b.size();
}

// A name's first 16 bytes in listing order, as two numbers: names whose keys
// differ are in the keys' order; equal keys need the whole names.
struct NameKey {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  std::uint32_t index = 0;
};

NameKey KeyOf(std::string_view name, std::uint32_t index) {
  NameKey key;
  key.index = index;
  for (std::size_t i = 0; i < 16; ++i) {
    const std::uint64_t rank = i < name.size() ? kNameRank[static_cast<unsigned char>(name[i])] : 0;
    std::uint64_t& half = i < 8 ? key.high : key.low;
    half = half << 8 | rank;
  }
  return key;
}

// A quick hash of a name, eight bytes at a time.
std::uint64_t HashName(std::string_view name) {
  constexpr std::uint64_t kMix = 0x517cc1b727220a95u;
  std::uint64_t hash = name.size() * 0x9e3779b97f4a7c15u;
  std::size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + i, 8);
    hash = (std::rotl(hash, 5) ^ word) * kMix;
  }
  if (i < name.size()) {
    // The last eight bytes, overlapping the words before, when there are
    // eight: a copy of a fixed size is one load.
    std::uint64_t word = 0;
    if (name.size() >= 8) {
      std::memcpy(&word, name.data() + name.size() - 8, 8);
    } else {
      std::memcpy(&word, name.data() + i, name.size() - i);
    }
    hash = (std::rotl(hash, 5) ^ word) * kMix;
  }
  return (hash ^ (hash >> 29)) * 0xbf58476d1ce4e5b9u;
}

// Asks for the memory at `address` to be read ahead: the steps over a
// million participants wait mostly on memory, and ask a few steps ahead.
inline void ReadAhead(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

// How many steps ahead the loops over large tables ask for memory.
constexpr std::size_t kAhead = 16;

// Gives every distinct name a number, in the order they are first given:
// open addressing over the names' hashes, grown as it fills, so that a few
// hundred participants stay in the cache and a million need no allocation
// each.
class NameTable {
 public:
  // The number of `name`, whose HashName is `hash`.
  std::uint32_t Intern(std::string_view name, std::uint64_t hash) {
    const auto tag = static_cast<std::uint32_t>(hash);
    for (std::size_t i = hash >> shift_;; i = (i + 1) & (slots_.size() - 1)) {
      Slot& slot = slots_[i];
      if (slot.id == kNone) {
        const auto id = static_cast<std::uint32_t>(names_.size());
        slot = {tag, id};
        names_.push_back(name);
        hashes_.push_back(hash);
        if (2 * names_.size() > slots_.size()) Grow();
        return id;
      }
      if (slot.tag == tag && names_[slot.id] == name) return slot.id;
    }
  }

  // Reads ahead the slot where a name of `hash` is looked for.
  void ReadAheadFor(std::uint64_t hash) const { ReadAhead(&slots_[hash >> shift_]); }

  std::size_t size() const { return names_.size(); }

 private:
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t id = kNone;
  };

  void Grow() {
    slots_.assign(slots_.size() * 2, Slot{});
    --shift_;
    for (std::uint32_t id = 0; id < names_.size(); ++id) {
      std::size_t i = hashes_[id] >> shift_;
      while (slots_[i].id != kNone) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = {static_cast<std::uint32_t>(hashes_[id]), id};
    }
  }

  static constexpr unsigned kFirstBits = 10;
  std::vector<Slot> slots_ = std::vector<Slot>(std::size_t{1} << kFirstBits);
  unsigned shift_ = 64 - kFirstBits;
  std::vector<std::string_view> names_;
  std::vector<std::uint64_t> hashes_;
};

// --- sorting ---------------------------------------------------------------------

// Sorts `items` by `KeyOf(item)` (a number below 2^bits), keeping equal keys
// in their order: a radix sort by 12-bit digits from the lowest up.
template <typename Item, typename KeyOf>
void RadixSort(std::vector<Item>& items, unsigned bits, KeyOf keyOf) {
  constexpr unsigned kDigitBits = 12;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  std::vector<Item> scratch(items.size());
  for (unsigned shift = 0; shift < bits; shift += kDigitBits) {
    std::array<std::size_t, kDigits> counts{};
    for (const Item& item : items) ++counts[(keyOf(item) >> shift) & (kDigits - 1)];
    std::size_t total = 0;
    for (std::size_t& count : counts) total += std::exchange(count, total);
    for (const Item& item : items) scratch[counts[(keyOf(item) >> shift) & (kDigits - 1)]++] = item;
    items.swap(scratch);
  }
}

// The positions of `phantoms` in time order: by time, and at equal times the
// later line first. Individual phantoms all have time 0, so their order is
// the reverse of the lines'. `times` holds each phantom's time when every
// one is below 2^32, else it is empty.
std::vector<std::uint32_t> TimeOrder(std::span<const Phantom> phantoms,
                                     const std::vector<std::uint32_t>& times) {
  const std::size_t n = phantoms.size();
  std::vector<std::uint32_t> order(n);
  // Later lines first: the phantoms in reverse, then a sort that keeps
  // equal times in that order. A phantom text of one run is in that order
  // already, its times falling line by line.
  if (!times.empty() && std::is_sorted(times.rbegin(), times.rend())) {
    for (std::size_t k = 0; k < n; ++k) order[k] = static_cast<std::uint32_t>(n - 1 - k);
    return order;
  }
  if (!times.empty()) {
    // Times span a contest's seconds, far fewer than the submissions of a
    // large one: counted out in one pass, the later line first at each time.
    const std::uint32_t latest = *std::max_element(times.begin(), times.end());
    if (latest <= 2 * n + (std::size_t{1} << 16)) {
      std::vector<std::uint32_t> next(std::size_t{latest} + 1, 0);
      for (const std::uint32_t time : times) ++next[time];
      std::uint32_t total = 0;
      for (std::uint32_t& count : next) total += std::exchange(count, total);
      for (std::size_t k = n; k-- > 0;) order[next[times[k]]++] = static_cast<std::uint32_t>(k);
      return order;
    }
  }
  for (std::size_t k = 0; k < n; ++k) order[k] = static_cast<std::uint32_t>(n - 1 - k);
  const auto earlier = [&](std::uint32_t a, std::uint32_t b) {
    return phantoms[a].time < phantoms[b].time;
  };
  if (std::is_sorted(order.begin(), order.end(), earlier)) return order;

  // A key per phantom, the time above the reversed position, when it fits.
  std::int64_t latest = 0;
  for (const Phantom& phantom : phantoms) latest = std::max(latest, phantom.time);
  const auto positionBits = static_cast<unsigned>(std::bit_width(n));
  const auto timeBits = static_cast<unsigned>(std::bit_width(static_cast<std::uint64_t>(latest)));
  if (positionBits + timeBits > 64) {
    std::stable_sort(order.begin(), order.end(), earlier);
    return order;
  }
  std::vector<std::uint64_t> keys(n);
  for (std::size_t k = 0; k < n; ++k)
    keys[k] = static_cast<std::uint64_t>(phantoms[order[k]].time) << positionBits | k;
  RadixSort(keys, positionBits + timeBits, [](std::uint64_t key) { return key; });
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
  if (tasks != nullptr) {
    const int listed = std::clamp(tasks->TaskCount, 0, kTaskCapacity);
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

// --- ranking ---------------------------------------------------------------------

// A row as it is ranked: its figures as one number, smaller for a better
// row, and the start of its name.
struct Ranked {
  std::uint64_t figures = 0;
  NameKey name;
};

// Above this many equal rows, their names are sorted digit by digit.
constexpr std::size_t kRadixNames = 4096;

// Sorts [begin, end) by their name keys (low, then high, sixteen bits at a
// time from the lowest), stable; a digit that every key shares is passed
// over, as the first letters of names often are.
void SortByNameKeys(std::vector<Ranked>::iterator begin, std::vector<Ranked>::iterator end,
                    std::vector<Ranked>& scratch) {
  const auto size = static_cast<std::size_t>(end - begin);
  scratch.resize(size);
  std::vector<std::size_t> counts(std::size_t{1} << 16);
  Ranked* from = &*begin;
  Ranked* to = scratch.data();
  for (int digit = 0; digit < 8; ++digit) {
    const auto digitOf = [digit](const Ranked& item) {
      const std::uint64_t half = digit < 4 ? item.name.low : item.name.high;
      return static_cast<std::size_t>(half >> (16 * (digit % 4)) & 0xffff);
    };
    std::fill(counts.begin(), counts.end(), 0);
    for (std::size_t i = 0; i < size; ++i) ++counts[digitOf(from[i])];
    if (counts[digitOf(from[0])] == size) continue;
    std::size_t total = 0;
    for (std::size_t& count : counts) total += std::exchange(count, total);
    for (std::size_t i = 0; i < size; ++i) to[counts[digitOf(from[i])]++] = from[i];
    std::swap(from, to);
  }
  if (from != &*begin) std::copy(from, from + size, begin);
}

// The rows' order, best first: `rows` (a participant's row at its index) by
// their figures, equal ones by name. `figures` is set to each row's figures
// as one number, equal for equal rows.
std::vector<std::uint32_t> RankOrder(const std::vector<Row>& rows,
                                     const std::vector<Participant>& participants, bool team,
                                     std::vector<std::uint64_t>& figures) {
  const std::size_t count = rows.size();
  std::int64_t penalties = 0, lastOks = 0, totals = 0;
  for (const Row& row : rows) {
    penalties = std::max(penalties, row.penalty);
    lastOks = std::max(lastOks, row.lastOk);
    totals = std::max(totals, row.total);
  }
  const auto width = [](std::int64_t most) {
    return static_cast<unsigned>(std::bit_width(static_cast<std::uint64_t>(most)));
  };
  const unsigned lastBits = width(lastOks), penaltyBits = width(penalties);
  const unsigned bits = team ? 7 + penaltyBits + lastBits : width(totals);

  std::vector<Ranked> ranked(count);
  for (std::size_t r = 0; r < count; ++r) {
    if (r + kAhead < count) ReadAhead(participants[rows[r + kAhead].participant].name.data());
    ranked[r].name = KeyOf(participants[rows[r].participant].name, static_cast<std::uint32_t>(r));
  }
  const auto better = [&](const Ranked& a, const Ranked& b) {
    const Row& x = rows[a.name.index];
    const Row& y = rows[b.name.index];
    if (team) {
      if (x.solved != y.solved) return x.solved > y.solved;
      if (x.penalty != y.penalty) return x.penalty < y.penalty;
      return x.lastOk < y.lastOk;
    }
    return x.total > y.total;
  };
  if (bits <= 64) {
    for (std::size_t r = 0; r < count; ++r) {
      const Row& row = rows[r];
      ranked[r].figures = team ? static_cast<std::uint64_t>(kTaskCapacity - row.solved)
                                         << (penaltyBits + lastBits) |
                                     static_cast<std::uint64_t>(row.penalty) << lastBits |
                                     static_cast<std::uint64_t>(row.lastOk)
                               : static_cast<std::uint64_t>(totals - row.total);
    }
    RadixSort(ranked, bits, [](const Ranked& item) { return item.figures; });
  } else {
    // Figures too wide for one number: compared one by one, and equal rows
    // numbered by the place of the first of them.
    std::stable_sort(ranked.begin(), ranked.end(), better);
    for (std::size_t i = 0; i < count; ++i)
      ranked[i].figures = i > 0 && !better(ranked[i - 1], ranked[i]) ? ranked[i - 1].figures : i;
  }

  // Rows with equal figures, by name.
  const auto byName = [&](const Ranked& a, const Ranked& b) {
    if (a.name.high != b.name.high) return a.name.high < b.name.high;
    if (a.name.low != b.name.low) return a.name.low < b.name.low;
    return NameLess(participants[rows[a.name.index].participant].name,
                    participants[rows[b.name.index].participant].name);
  };
  std::vector<Ranked> scratch;
  for (std::size_t from = 0; from < count;) {
    std::size_t to = from + 1;
    while (to < count && ranked[to].figures == ranked[from].figures) ++to;
    const auto begin = ranked.begin() + static_cast<std::ptrdiff_t>(from);
    const auto end = ranked.begin() + static_cast<std::ptrdiff_t>(to);
    if (to - from > kRadixNames) {
      // Many equal rows (a large field of participants without an Ok):
      // their names' starts sorted digit by digit, then the few that start
      // alike by the whole name.
      SortByNameKeys(begin, end, scratch);
      for (auto run = begin; run != end;) {
        auto next = run + 1;
        while (next != end && next->name.high == run->name.high && next->name.low == run->name.low)
          ++next;
        if (next - run > 1) std::sort(run, next, byName);
        run = next;
      }
    } else if (to - from > 1) {
      std::sort(begin, end, byName);
    }
    from = to;
  }
  std::vector<std::uint32_t> order(count);
  figures.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    order[i] = ranked[i].name.index;
    figures[i] = ranked[i].figures;
  }
  return order;
}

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

namespace {

// A participant's cell during the pass in time order, when every
// participant and column has one (see BuildStandings).
struct CellState {
  // Its submissions so far; once the cells are laid out, where its next
  // submission goes in Standings::cellSubmissions.
  std::uint32_t submissions = 0;
  // Team: the submission of its first Ok, kNone before it. Individual: the
  // counted submission.
  std::uint32_t chosen = kNone;
};

// Fills the cells, the rows' figures and Standings::cellSubmissions from a
// table of every participant's cell in every column, as the pass over the
// submissions in time order left it (`cellOf`: each submission's place in
// the table). The table's rows stand in participant order and its cells by
// column, as Standings::cells does.
void LayOutCells(Standings& s, std::vector<CellState>& table, const std::vector<std::int64_t>& best,
                 const std::vector<std::uint32_t>& cellOf, std::vector<Row>& rows) {
  const bool team = s.type == ctTeam;
  const std::size_t columns = s.columns.size();
  std::uint32_t first = 0;
  for (std::size_t p = 0; p < rows.size(); ++p) {
    Row& row = rows[p];
    row.participant = static_cast<std::uint32_t>(p);
    row.firstCell = static_cast<std::uint32_t>(s.cells.size());
    for (std::size_t c = 0; c < columns; ++c) {
      CellState& state = table[p * columns + c];
      if (state.submissions == 0) continue;
      Cell& cell = s.cells.emplace_back();
      cell.column = static_cast<std::uint32_t>(c);
      cell.first = first;
      cell.submissions = state.submissions;
      if (team) {
        if (state.chosen != kNone) {
          const Submission& ok = s.submissions[state.chosen];
          cell.solved = true;
          cell.okTime = ok.time;
          cell.badBefore = ok.attempt - 1;
          const std::int64_t minute = ok.time / 60;
          ++row.solved;
          row.penalty += minute + 20 * std::int64_t{cell.badBefore};
          row.lastOk = std::max(row.lastOk, minute);
        } else {
          cell.badBefore = cell.submissions;
        }
      } else {
        cell.score = best[p * columns + c];
        cell.counted = state.chosen;
        row.total += cell.score;
      }
      state.submissions = first;
      first += cell.submissions;
    }
    row.cellCount = static_cast<std::uint32_t>(s.cells.size() - row.firstCell);
  }
  s.cellSubmissions.resize(s.submissions.size());
  for (std::size_t k = 0; k < cellOf.size(); ++k)
    s.cellSubmissions[table[cellOf[k]].submissions++] = static_cast<std::uint32_t>(k);
}

// The same, participant by participant, when the participants are too many
// for a table of every cell: each one's submissions are gathered first.
void GatherCells(Standings& s, const std::vector<std::uint32_t>& perParticipant,
                 std::vector<Row>& rows) {
  const bool team = s.type == ctTeam;
  const std::size_t n = s.submissions.size();
  const std::size_t participantCount = rows.size();
  std::vector<std::uint32_t> start(participantCount + 1, 0);
  for (std::size_t p = 0; p < participantCount; ++p) start[p + 1] = start[p] + perParticipant[p];
  std::vector<std::uint32_t> byParticipant(n);
  {
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < n; ++k)
      byParticipant[next[s.submissions[k].participant]++] = static_cast<std::uint32_t>(k);
  }

  // Participant after participant: its cells (by column), their results
  // and every submission's attempt from its submissions in time order, its
  // row's figures, and the cells' submissions together. The submissions of
  // one participant lie far apart: each is read a few steps ahead.
  s.cells.reserve(std::min(n, participantCount * s.columns.size()));
  s.cellSubmissions.resize(n);
  std::array<std::uint32_t, kTaskCapacity + 1> cellAt;
  cellAt.fill(kNone);
  std::vector<std::uint32_t> used, local, placed;
  for (std::size_t p = 0; p < participantCount; ++p) {
    Row& row = rows[p];
    row.participant = static_cast<std::uint32_t>(p);
    const auto base = static_cast<std::uint32_t>(s.cells.size());
    row.firstCell = base;
    const std::span<const std::uint32_t> subs(byParticipant.data() + start[p],
                                              start[p + 1] - start[p]);
    used.clear();
    for (std::size_t i = 0; i < subs.size(); ++i) {
      const std::size_t j = start[p] + i;
      if (j + kAhead < n) ReadAhead(&s.submissions[byParticipant[j + kAhead]]);
      const std::uint32_t column = s.submissions[subs[i]].column;
      if (cellAt[column] == kNone) {
        cellAt[column] = 0;
        used.push_back(column);
      }
    }
    std::sort(used.begin(), used.end());
    for (const std::uint32_t column : used) {
      cellAt[column] = static_cast<std::uint32_t>(s.cells.size());
      s.cells.emplace_back().column = column;
    }
    local.resize(subs.size());
    for (std::size_t i = 0; i < subs.size(); ++i) {
      Submission& sub = s.submissions[subs[i]];
      const std::uint32_t c = cellAt[sub.column];
      local[i] = c - base;
      Cell& cell = s.cells[c];
      sub.attempt = ++cell.submissions;
      if (team) {
        if (cell.solved) {
          sub.afterFirstOk = true;
        } else if (sub.ok) {
          cell.solved = true;
          cell.okTime = sub.time;
        } else {
          ++cell.badBefore;
        }
      } else if (cell.submissions == 1 || s.count == IndividualCount::kLast ||
                 sub.score > cell.score) {
        cell.score = sub.score;
        cell.counted = subs[i];
      }
    }
    std::uint32_t first = start[p];
    for (const std::uint32_t column : used) {
      Cell& cell = s.cells[cellAt[column]];
      cellAt[column] = kNone;
      cell.first = first;
      first += cell.submissions;
      if (team && cell.solved) {
        const std::int64_t minute = cell.okTime / 60;
        ++row.solved;
        row.penalty += minute + 20 * std::int64_t{cell.badBefore};
        row.lastOk = std::max(row.lastOk, minute);
      } else if (!team) {
        row.total += cell.score;
      }
    }
    row.cellCount = static_cast<std::uint32_t>(used.size());
    placed.assign(used.size(), 0);
    for (std::size_t i = 0; i < subs.size(); ++i)
      s.cellSubmissions[s.cells[base + local[i]].first + placed[local[i]]++] = subs[i];
  }
}

}  // namespace

Standings BuildStandings(std::span<const Phantom> phantoms, const StandingsOptions& options) {
  Standings s;
  const bool team = options.type == ctTeam;
  s.type = team ? ctTeam : ctIndividual;
  s.count = options.count;
  std::array<std::uint32_t, kTaskCapacity + 1> columnOf{};
  s.columns = Columns(phantoms, options.tasks, columnOf);
  const std::size_t n = phantoms.size();
  if (n == 0) return s;

  // The names numbered in line order, each one's slot read a few names
  // ahead, and the times kept apart for the sort; the names are numbered
  // anew below in time order.
  NameTable names;
  std::vector<std::uint32_t> nameOf(n);
  std::vector<std::uint32_t> times(n);
  {
    std::array<std::uint64_t, kAhead> hashes{};
    for (std::size_t k = 0; k < std::min(n, kAhead); ++k) {
      hashes[k] = HashName(phantoms[k].name);
      names.ReadAheadFor(hashes[k]);
    }
    std::int64_t latest = 0;
    for (std::size_t k = 0; k < n; ++k) {
      nameOf[k] = names.Intern(phantoms[k].name, hashes[k % kAhead]);
      if (k + kAhead < n) {
        hashes[k % kAhead] = HashName(phantoms[k + kAhead].name);
        names.ReadAheadFor(hashes[k % kAhead]);
      }
      latest = std::max(latest, phantoms[k].time);
      times[k] = static_cast<std::uint32_t>(phantoms[k].time);
    }
    if (latest > std::numeric_limits<std::uint32_t>::max())
      std::vector<std::uint32_t>().swap(times);
  }
  const std::size_t participantCount = names.size();
  const std::size_t columns = s.columns.size();
  const std::vector<std::uint32_t> order = TimeOrder(phantoms, times);
  std::vector<std::uint32_t>().swap(times);

  // With no more cells than twice the submissions, as a contest of
  // hundreds or thousands of participants has, every participant's cell in
  // every column has a place in one table, small enough to stay in the
  // cache: each submission's attempt and its cell's results come in the one
  // pass in time order. With more (about a participant for every
  // submission), each participant's submissions are gathered afterwards.
  const bool table = participantCount * columns <= 2 * n &&
                     participantCount * columns <= std::numeric_limits<std::uint32_t>::max();
  std::vector<CellState> cellTable(table ? participantCount * columns : 0);
  std::vector<std::int64_t> best(table && !team ? participantCount * columns : 0);
  std::vector<std::uint32_t> cellOf(table ? n : 0);
  std::vector<std::uint32_t> perParticipant(table ? 0 : participantCount, 0);

  // The submissions in time order, with their participants numbered as they
  // first appear.
  std::vector<std::uint32_t> participantOf(participantCount, kNone);
  s.participants.reserve(participantCount);
  s.submissions.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kAhead < n) {
      const Phantom* ahead = &phantoms[order[k + kAhead]];
      ReadAhead(ahead);
      ReadAhead(reinterpret_cast<const char*>(ahead) + sizeof(Phantom) - 1);
      ReadAhead(&nameOf[order[k + kAhead]]);
    }
    const Phantom& phantom = phantoms[order[k]];
    std::uint32_t& participant = participantOf[nameOf[order[k]]];
    if (participant == kNone) {
      participant = static_cast<std::uint32_t>(s.participants.size());
      s.participants.push_back({phantom.name, 0});
    }
    Submission& sub = s.submissions.emplace_back();
    sub.line = phantom.line;
    sub.time = phantom.time;
    sub.score = phantom.score;
    sub.result = phantom.result;
    sub.participant = participant;
    sub.column = columnOf[static_cast<std::size_t>(phantom.task)];
    sub.ok = team && phantom.ok;
    if (!table) {
      ++perParticipant[participant];
      continue;
    }
    const std::size_t at = std::size_t{participant} * columns + sub.column;
    cellOf[k] = static_cast<std::uint32_t>(at);
    CellState& state = cellTable[at];
    sub.attempt = ++state.submissions;
    if (team) {
      if (state.chosen != kNone) {
        sub.afterFirstOk = true;
      } else if (sub.ok) {
        state.chosen = static_cast<std::uint32_t>(k);
      }
    } else if (sub.attempt == 1 || options.count == IndividualCount::kLast ||
               sub.score > best[at]) {
      best[at] = sub.score;
      state.chosen = static_cast<std::uint32_t>(k);
    }
  }
  std::vector<std::uint32_t>().swap(participantOf);
  std::vector<std::uint32_t>().swap(nameOf);

  std::vector<Row> rows(participantCount);
  if (table) {
    s.cells.reserve(std::min(n, participantCount * columns));
    LayOutCells(s, cellTable, best, cellOf, rows);
  } else {
    GatherCells(s, perParticipant, rows);
  }

  // The rows ranked; equal figures share the place of the first of them.
  std::vector<std::uint64_t> figures;
  const std::vector<std::uint32_t> ranked = RankOrder(rows, s.participants, team, figures);
  s.rows.resize(participantCount);
  for (std::size_t r = 0; r < participantCount; ++r) {
    if (r + kAhead < participantCount) ReadAhead(&rows[ranked[r + kAhead]]);
    const std::uint32_t p = ranked[r];
    Row& row = s.rows[r];
    row = rows[p];
    row.rank = r > 0 && figures[r - 1] == figures[r] ? s.rows[r - 1].rank : r + 1;
    s.participants[p].row = r;
  }
  return s;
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
