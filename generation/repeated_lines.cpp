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

std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32) | 1u; }

}  // namespace

RepeatedLines::RepeatedLines(std::string_view protocolText) : protocol_(protocolText) {
  // Room for lines of about 100 bytes, as protocols have, at most half full;
  // a text of shorter lines grows the table.
  const std::size_t lines = protocolText.size() / 100 + 16;
  slots_.assign(std::bit_ceil(2 * lines), 0);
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

bool RepeatedLines::Insert(std::uint64_t hash) {
  const std::size_t mask = slots_.size() - 1;
  const std::uint32_t tag = Tag(hash);
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    if (slots_[i] == 0) {
      slots_[i] = tag;
      ++used_;
      return false;
    }
    // The tag and the home slot together hold most of the hash's bits.
    if (slots_[i] == tag) return true;
  }
}

void RepeatedLines::Grow() {
  // The slots keep only part of each hash: the lines added so far are hashed
  // again into a table twice the size.
  slots_.assign(slots_.size() * 2, 0);
  used_ = 0;
  LineCursor cursor(protocol_);
  std::string_view line;
  for (std::size_t i = 0; i < count_ && cursor.Next(line); ++i) Insert(QuickHash(line));
}

void RepeatedLines::Add(std::string_view line) {
  if (2 * (used_ + 1) > slots_.size()) Grow();
  const std::uint64_t hash = QuickHash(line);
  if (Insert(hash)) candidates_.push_back(hash);
  ++count_;
}

std::vector<std::pair<std::size_t, std::size_t>> RepeatedLines::Pairs() const {
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  if (candidates_.empty()) return pairs;
  // Only lines that hash like a candidate can repeat one: those are compared
  // whole.
  const std::unordered_set<std::uint64_t> suspect(candidates_.begin(), candidates_.end());
  std::unordered_map<std::string_view, std::size_t> first;
  LineCursor cursor(protocol_);
  std::string_view line;
  for (std::size_t i = 0; i < count_ && cursor.Next(line); ++i) {
    if (!suspect.contains(QuickHash(line))) continue;
    const auto [at, added] = first.emplace(line, i);
    if (!added) pairs.emplace_back(i, at->second);
  }
  return pairs;
}

}  // namespace wraithen
