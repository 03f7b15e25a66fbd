#include "generation/repeated_lines.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "generation/text_lines.h"

namespace wraithen {
namespace {

// At most how many hashes a share holds: its table, twice as many slots,
// stays in the first level of the cache.
constexpr std::size_t kShare = 1024;

std::uint64_t Load(const char* p) {
  std::uint64_t h;
  std::memcpy(&h, p, 8);
  return h;
}

void Store(char* p, std::uint64_t h) { std::memcpy(p, &h, 8); }

// The share of `h` among 2^bits: its top bits (none for 0).
std::size_t ShareOf(std::uint64_t h, int bits) {
  return static_cast<std::size_t>((h >> 1) >> (63 - bits));
}

}  // namespace

RepeatedLines::RepeatedLines(std::string_view protocolText, std::span<char> room, RoomFree roomFree,
                             std::size_t lineBytes)
    : protocol_(protocolText), room_(room), roomFree_(std::move(roomFree)), lineBytes_(lineBytes) {
  if (roomFree_ && room.size() >= 8) {
    inRoom_ = true;
    hashes_ = room.data();
  }
}

void RepeatedLines::MakeRoom() {
  if (inRoom_) {
    const std::size_t free = roomFree_();
    const std::size_t used = 8 * count_;
    // Each line takes its hash of the room, and at most `lineBytes_` of what
    // the other user has left free.
    const std::size_t perLine = lineBytes_ + 8;
    const std::size_t lines = free > used ? (free - used) / perLine : 0;
    const std::size_t held = std::min(lines, room_.size() / 8 - count_);
    if (held > 0) {
      limit_ = count_ + held;
      return;
    }
    own_.resize(std::max<std::size_t>(2 * count_, 1024));
    if (count_ > 0) std::memcpy(own_.data(), hashes_, 8 * count_);
    inRoom_ = false;
  } else if (count_ >= own_.size()) {
    own_.resize(std::max<std::size_t>(2 * own_.size(), 1024));
  }
  hashes_ = reinterpret_cast<char*>(own_.data());
  limit_ = own_.size();
}

std::vector<std::uint64_t> RepeatedLines::SharedHashes(std::span<char> scratch) {
  // The hashes are parted in place by their top bits into shares, each
  // moved straight to the next free place of its share.
  const std::size_t parts = std::bit_ceil(std::max<std::size_t>((count_ + kShare - 1) / kShare, 1));
  const int bits = std::countr_zero(parts);
  std::vector<std::size_t> start(parts + 1, 0);
  for (std::size_t k = 0; k < count_; ++k) ++start[ShareOf(Load(hashes_ + 8 * k), bits) + 1];
  std::size_t largest = 0;
  for (std::size_t p = 0; p < parts; ++p) {
    largest = std::max(largest, start[p + 1]);
    start[p + 1] += start[p];
  }
  if (parts > 1) {
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t p = 0; p < parts; ++p) {
      while (next[p] < start[p + 1]) {
        const std::uint64_t h = Load(hashes_ + 8 * next[p]);
        const std::size_t q = ShareOf(h, bits);
        if (q == p) {
          ++next[p];
          continue;
        }
        Store(hashes_ + 8 * next[p], Load(hashes_ + 8 * next[q]));
        Store(hashes_ + 8 * next[q]++, h);
      }
    }
  }

  // Each share goes through one table, open addressing, at most half full;
  // the slot is chosen by the bits below those that chose the share. A slot
  // is empty for a share when it holds 0 (no hash is) or a hash of another
  // share: the table is cleared once, not for each share.
  const std::size_t slotCount = std::bit_ceil(std::max<std::size_t>(2 * largest, 2));
  std::vector<char> ownSlots;
  char* slots = scratch.data();
  if (scratch.size() < 8 * slotCount) {
    ownSlots.resize(8 * slotCount);
    slots = ownSlots.data();
  }
  std::memset(slots, 0, 8 * slotCount);
  std::vector<std::uint64_t> shared;
  for (std::size_t p = 0; p < parts; ++p) {
    const std::size_t size = start[p + 1] - start[p];
    if (size < 2) continue;
    const std::size_t mask = std::bit_ceil(2 * size) - 1;
    for (std::size_t k = start[p]; k < start[p + 1]; ++k) {
      const std::uint64_t h = Load(hashes_ + 8 * k);
      for (std::size_t i = static_cast<std::size_t>((h << bits) >> 40) & mask;;
           i = (i + 1) & mask) {
        const std::uint64_t slot = Load(slots + 8 * i);
        // A slot of share 0 may hold 0; one of any other share holds a hash
        // of another share when its top bits differ, 0 among them.
        if (ShareOf(slot, bits) != p || slot == 0) {
          Store(slots + 8 * i, h);
          break;
        }
        if (slot == h) {
          shared.push_back(h);
          break;
        }
      }
    }
  }
  return shared;
}

std::vector<RepeatedLines::Repeat> RepeatedLines::Repeats(std::size_t listed,
                                                          std::span<char> scratch) {
  std::vector<Repeat> repeats;
  const std::vector<std::uint64_t> candidates = SharedHashes(scratch);
  if (candidates.empty()) return repeats;
  // Only lines that hash like a candidate can repeat one: the lines are read
  // again, and those are compared whole.
  const std::unordered_set<std::uint64_t> suspect(candidates.begin(), candidates.end());
  // Each suspect line's text, with the index in `repeats` of its first line,
  // or -1 while no later line repeats it.
  std::unordered_map<std::string_view, std::pair<std::size_t, std::ptrdiff_t>> first;
  LineCursor cursor(protocol_);
  std::string_view line;
  auto skipped = skipped_.begin();
  const std::size_t lines = count_ + skipped_.size();
  for (std::size_t i = 0; i < lines && cursor.Next(line); ++i) {
    if (skipped != skipped_.end() && *skipped == i) {
      ++skipped;
      continue;
    }
    if (!suspect.contains(QuickHash(line))) continue;
    const auto [at, added] = first.try_emplace(line, i, -1);
    if (added) continue;
    auto& [firstLine, group] = at->second;
    if (group < 0) {
      group = static_cast<std::ptrdiff_t>(repeats.size());
      repeats.push_back({firstLine, 0, {}});
    }
    Repeat& repeat = repeats[static_cast<std::size_t>(group)];
    ++repeat.count;
    if (repeat.listed.size() < listed) repeat.listed.push_back(i);
  }
  // In the order of the lines repeated, as they were found by their first
  // repeat.
  std::sort(repeats.begin(), repeats.end(),
            [](const Repeat& a, const Repeat& b) { return a.line < b.line; });
  return repeats;
}

}  // namespace wraithen
