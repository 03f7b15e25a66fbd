#include "generation/repeated_lines.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "generation/text_lines.h"

namespace wraithen {
namespace {

std::uint64_t Load(const char* p) {
  std::uint64_t h;
  std::memcpy(&h, p, 8);
  return h;
}

void Store(char* p, std::uint64_t h) { std::memcpy(p, &h, 8); }

}  // namespace

RepeatedLines::RepeatedLines(std::string_view protocolText, std::span<char> room)
    : protocol_(protocolText), room_(room.size() >= 8 ? room.data() : nullptr) {}

void RepeatedLines::LeaveRoom() {
  own_.resize(count_);
  if (count_ > 0) std::memcpy(own_.data(), room_, 8 * count_);
  room_ = nullptr;
}

std::vector<std::uint64_t> RepeatedLines::SharedHashes(std::span<char> scratch) {
  // The hashes are first parted in place by their top bits into shares of
  // about 4096, then each share goes through a small table that stays in
  // the cache.
  constexpr std::size_t kShare = 4096;
  char* const hashes = Hashes();
  const std::size_t n = count_;
  const std::size_t parts = std::bit_ceil(std::max<std::size_t>(n / kShare, 1));
  const int partBits = std::countr_zero(parts);
  const auto part = [&](std::uint64_t h) {
    return partBits == 0 ? std::size_t{0} : static_cast<std::size_t>(h >> (64 - partBits));
  };
  std::vector<std::size_t> start(parts + 1, 0);
  for (std::size_t k = 0; k < n; ++k) ++start[part(Load(hashes + 8 * k)) + 1];
  for (std::size_t p = 0; p < parts; ++p) start[p + 1] += start[p];
  if (parts > 1) {
    // Each hash is moved straight to the next free place of its share.
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t p = 0; p < parts; ++p) {
      while (next[p] < start[p + 1]) {
        const std::uint64_t h = Load(hashes + 8 * next[p]);
        const std::size_t q = part(h);
        if (q == p) {
          ++next[p];
          continue;
        }
        Store(hashes + 8 * next[p], Load(hashes + 8 * next[q]));
        Store(hashes + 8 * next[q]++, h);
      }
    }
  }

  std::vector<std::uint64_t> shared;
  std::size_t largest = 0;
  for (std::size_t p = 0; p < parts; ++p) largest = std::max(largest, start[p + 1] - start[p]);
  // Open addressing, at most half full; 0 marks an empty slot, which no hash
  // is. The slot is chosen by the bits below those that chose the share.
  const std::size_t slotCount = std::bit_ceil(std::max<std::size_t>(2 * largest, 2));
  std::vector<char> ownSlots;
  char* slots = scratch.data();
  if (scratch.size() < 8 * slotCount) {
    ownSlots.resize(8 * slotCount);
    slots = ownSlots.data();
  }
  for (std::size_t p = 0; p < parts; ++p) {
    const std::size_t size = start[p + 1] - start[p];
    if (size < 2) continue;
    const std::size_t mask = std::bit_ceil(2 * size) - 1;
    std::memset(slots, 0, 8 * (mask + 1));
    for (std::size_t k = start[p]; k < start[p + 1]; ++k) {
      const std::uint64_t h = Load(hashes + 8 * k);
      for (std::size_t i = static_cast<std::size_t>((h << partBits) >> 40) & mask;;
           i = (i + 1) & mask) {
        const std::uint64_t slot = Load(slots + 8 * i);
        if (slot == 0) {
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
