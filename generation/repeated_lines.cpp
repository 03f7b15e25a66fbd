#include "generation/repeated_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "generation/text_lines.h"

namespace wraithen {
namespace {

std::uint64_t LoadUpTo8(const char* p, std::size_t n) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, std::min<std::size_t>(n, 8));
  return word;
}

std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdu;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53u;
  h ^= h >> 33;
  return h;
}

}  // namespace

RepeatedLines::RepeatedLines(std::string_view protocolText) : protocol_(protocolText) {
  // Room for lines of about 100 bytes, as protocols have; shorter lines grow it.
  hashes_.reserve(protocolText.size() / 100 + 16);
}

std::uint64_t RepeatedLines::QuickHash(std::string_view line) {
  const std::size_t n = line.size();
  const char* p = line.data();
  const std::uint64_t head = n ? LoadUpTo8(p, n) : 0;
  const std::uint64_t middle = n > 8 ? LoadUpTo8(p + 8, n - 8) : 0;
  const std::uint64_t tail = n > 16 ? LoadUpTo8(p + n - 8, 8) : 0;
  return Mix(head * 0x9e3779b97f4a7c15u ^ std::rotl(middle, 21) * 0xc2b2ae3d27d4eb4fu ^
             std::rotl(tail, 43) * 0x165667b19e3779f9u ^ n);
}

void RepeatedLines::Add(std::string_view line) { hashes_.push_back(QuickHash(line)); }

std::vector<std::uint64_t> RepeatedLines::SharedHashes() const {
  // The hashes are first parted by their top bits into shares of about 4096,
  // then each share goes through a small table that stays in the cache.
  constexpr std::size_t kShare = 4096;
  const std::size_t n = hashes_.size();
  const std::size_t parts = std::bit_ceil(std::max<std::size_t>(n / kShare, 1));
  const int shift = 64 - std::countr_zero(parts);
  const auto part = [&](std::uint64_t h) {
    return parts == 1 ? std::size_t{0} : static_cast<std::size_t>(h >> shift);
  };
  std::vector<std::size_t> start(parts + 1, 0);
  for (const std::uint64_t h : hashes_) ++start[part(h) + 1];
  for (std::size_t p = 0; p < parts; ++p) start[p + 1] += start[p];
  std::vector<std::uint64_t> parted(n);
  {
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (const std::uint64_t h : hashes_) parted[next[part(h)]++] = h;
  }

  std::vector<std::uint64_t> shared;
  std::vector<std::uint64_t> slots;
  for (std::size_t p = 0; p < parts; ++p) {
    const std::size_t size = start[p + 1] - start[p];
    if (size < 2) continue;
    // Open addressing, at most half full; 0 marks an empty slot, so each
    // hash is kept with its lowest bit set (two hashes that differ only
    // there are one more candidate, compared whole later).
    slots.assign(std::bit_ceil(2 * size), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t k = start[p]; k < start[p + 1]; ++k) {
      const std::uint64_t h = parted[k] | 1u;
      for (std::size_t i = static_cast<std::size_t>(h >> 1) & mask;; i = (i + 1) & mask) {
        if (slots[i] == 0) {
          slots[i] = h;
          break;
        }
        if (slots[i] == h) {
          shared.push_back(parted[k]);
          break;
        }
      }
    }
  }
  return shared;
}

std::vector<std::pair<std::size_t, std::size_t>> RepeatedLines::Pairs() const {
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  const std::vector<std::uint64_t> candidates = SharedHashes();
  if (candidates.empty()) return pairs;
  // Only lines that hash like a candidate can repeat one: those are compared
  // whole. Hashes that differ only in their lowest bit are both suspects.
  std::unordered_set<std::uint64_t> suspect;
  for (const std::uint64_t h : candidates) suspect.insert(h | 1u);
  std::unordered_map<std::string_view, std::size_t> first;
  LineCursor cursor(protocol_);
  std::string_view line;
  for (std::size_t i = 0; i < hashes_.size() && cursor.Next(line); ++i) {
    if (!suspect.contains(hashes_[i] | 1u)) continue;
    const auto [at, added] = first.emplace(line, i);
    if (!added) pairs.emplace_back(i, at->second);
  }
  return pairs;
}

}  // namespace wraithen
