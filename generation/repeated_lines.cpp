#include "generation/repeated_lines.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "generation/text_lines.h"

namespace wraithen {

RepeatedLines::RepeatedLines(std::string_view protocolText) : protocol_(protocolText) {
  // Room for lines of about 100 bytes, as protocols have; shorter lines grow it.
  hashes_.reserve(protocolText.size() / 100 + 16);
}

std::vector<std::uint64_t> RepeatedLines::SharedHashes() {
  // The hashes are first parted in place by their top bits into shares of
  // about 4096, then each share goes through a small table that stays in
  // the cache.
  constexpr std::size_t kShare = 4096;
  const std::size_t n = hashes_.size();
  const std::size_t parts = std::bit_ceil(std::max<std::size_t>(n / kShare, 1));
  const int partBits = std::countr_zero(parts);
  const auto part = [&](std::uint64_t h) {
    return partBits == 0 ? std::size_t{0} : static_cast<std::size_t>(h >> (64 - partBits));
  };
  std::vector<std::size_t> start(parts + 1, 0);
  for (const std::uint64_t h : hashes_) ++start[part(h) + 1];
  for (std::size_t p = 0; p < parts; ++p) start[p + 1] += start[p];
  if (parts > 1) {
    // Each hash is moved straight to the next free place of its share.
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t p = 0; p < parts; ++p) {
      while (next[p] < start[p + 1]) {
        const std::size_t q = part(hashes_[next[p]]);
        if (q == p) ++next[p];
        else std::swap(hashes_[next[p]], hashes_[next[q]++]);
      }
    }
  }

  std::vector<std::uint64_t> shared;
  std::vector<std::uint64_t> slots;
  for (std::size_t p = 0; p < parts; ++p) {
    const std::size_t size = start[p + 1] - start[p];
    if (size < 2) continue;
    // Open addressing, at most half full; 0 marks an empty slot, which no
    // hash is. The slot is chosen by the bits below those that chose the
    // share.
    slots.assign(std::bit_ceil(2 * size), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t k = start[p]; k < start[p + 1]; ++k) {
      const std::uint64_t h = hashes_[k];
      for (std::size_t i = static_cast<std::size_t>((h << partBits) >> 40) & mask;;
           i = (i + 1) & mask) {
        if (slots[i] == 0) {
          slots[i] = h;
          break;
        }
        if (slots[i] == h) {
          shared.push_back(h);
          break;
        }
      }
    }
  }
  return shared;
}

std::vector<RepeatedLines::Repeat> RepeatedLines::Repeats(std::size_t listed) {
  std::vector<Repeat> repeats;
  const std::vector<std::uint64_t> candidates = SharedHashes();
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
  for (std::size_t i = 0; i < lines_ && cursor.Next(line); ++i) {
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
