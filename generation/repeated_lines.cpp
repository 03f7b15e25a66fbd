#include "generation/repeated_lines.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "generation/text_lines.h"

namespace wraithen {
namespace {

// About how many hashes a share holds, and the maps they are marked in:
// 2^kMapBits bits each, so that some thirty of a share's hashes find their
// mark taken by chance alone.
constexpr std::size_t kShare = 8192;
constexpr int kMapBits = 18;
// How many of those a share is looked at for with the maps; a share with
// more (a protocol of many repeats) is sorted instead.
constexpr std::size_t kCandidates = 2048;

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

// Working lists taken from scratch memory while it lasts, else from memory
// of their own.
class Scratch {
 public:
  explicit Scratch(std::span<char> memory) : memory_(memory) {}

  // `n` words, zeroed.
  std::span<std::uint64_t> Words(std::size_t n) {
    const auto address = reinterpret_cast<std::uintptr_t>(memory_.data()) + used_;
    const std::size_t aligned =
        used_ +
        (alignof(std::uint64_t) - address % alignof(std::uint64_t)) % alignof(std::uint64_t);
    if (aligned <= memory_.size() && (memory_.size() - aligned) / 8 >= n) {
      used_ = aligned + 8 * n;
      // The words are made in the scratch memory, as in memory of their own.
      auto* const words = reinterpret_cast<std::uint64_t*>(memory_.data() + aligned);
      std::uninitialized_value_construct_n(words, n);
      return {words, n};
    }
    own_.emplace_back(n, 0);
    return own_.back();
  }

 private:
  std::span<char> memory_;
  std::size_t used_ = 0;
  std::vector<std::vector<std::uint64_t>> own_;
};

}  // namespace

RepeatedLines::RepeatedLines(std::string_view protocolText, std::span<char> room, RoomFree roomFree,
                             std::size_t lineBytes)
    : protocol_(protocolText), roomFree_(std::move(roomFree)), lineBytes_(lineBytes) {
  // Shares for lines of about 100 bytes, as protocols have; a protocol of
  // shorter lines has larger shares.
  const std::size_t lines = protocolText.size() / 100 + 16;
  const std::size_t shares = std::bit_ceil(std::max<std::size_t>(lines / kShare, 1));
  shareBits_ = std::countr_zero(shares);
  if (roomFree_ && room.size() >= kBlockBytes) {
    room_ = room.data();
    roomBlocks_ = room.size() / kBlockBytes;
    places_.assign(shares, Place{});
  }
}

void RepeatedLines::MakeRoom() {
  if (room_ != nullptr) {
    const std::size_t free = roomFree_();
    const std::size_t used = RoomInUse();
    // Each line may take a block of the room, and at most `lineBytes_` of
    // what the other user has left free.
    const std::size_t perLine = lineBytes_ + kBlockBytes;
    const std::size_t lines = free > used ? (free - used) / perLine : 0;
    const std::size_t held = std::min(lines, roomBlocks_ - blocks_);
    if (held > 0) {
      limit_ = count_ + held;
      return;
    }
    LeaveRoom();
  }
  limit_ = std::numeric_limits<std::size_t>::max();
}

void RepeatedLines::NewBlock(std::size_t share) {
  char* const block = room_ + kBlockBytes * blocks_++;
  Store(block, share);
  places_[share] = {static_cast<std::size_t>(block + 8 - room_), kPerBlock};
}

std::size_t RepeatedLines::HeldIn(std::size_t b) const {
  const Place& place = places_[Load(room_ + kBlockBytes * b)];
  // A share's last block holds what it was given since.
  return (place.next - 1) / kBlockBytes == b ? kPerBlock - place.left : kPerBlock;
}

void RepeatedLines::LeaveRoom() {
  own_.clear();
  own_.reserve(count_);
  for (std::size_t b = 0; b < blocks_; ++b) {
    const char* const hashes = room_ + kBlockBytes * b + 8;
    for (std::size_t k = 0; k < HeldIn(b); ++k) own_.push_back(Load(hashes + 8 * k));
  }
  room_ = nullptr;
}

std::vector<std::uint64_t> RepeatedLines::SharedHashes(std::span<char> scratch) {
  Scratch lists(scratch);
  // Each share's hashes as pieces of memory: `pieces` holds, share after
  // share, where each piece starts (a byte offset into `base`); share p's
  // pieces are pieces[first[p]] to pieces[first[p + 1] - 1], and `held`
  // says how many hashes each piece holds.
  const char* base = nullptr;
  int bits = 0;
  std::size_t parts = 0;
  std::span<std::uint64_t> pieces, first;
  std::vector<std::size_t> start;  // out of the room, where each share starts
  if (room_ != nullptr) {
    base = room_;
    bits = shareBits_;
    parts = places_.size();
    first = lists.Words(parts + 1);
    for (std::size_t b = 0; b < blocks_; ++b) ++first[Load(room_ + kBlockBytes * b) + 1];
    for (std::size_t p = 0; p < parts; ++p) first[p + 1] += first[p];
    pieces = lists.Words(blocks_);
    const std::span<std::uint64_t> next = lists.Words(parts);
    std::copy(first.begin(), first.end() - 1, next.begin());
    for (std::size_t b = 0; b < blocks_; ++b) pieces[next[Load(room_ + kBlockBytes * b)]++] = b;
  } else {
    // Out of the room the hashes are parted in place, each moved straight
    // to the next free place of its share.
    char* const hashes = reinterpret_cast<char*>(own_.data());
    base = hashes;
    const std::size_t n = own_.size();
    parts = std::bit_ceil(std::max<std::size_t>(n / kShare, 1));
    bits = std::countr_zero(parts);
    start.assign(parts + 1, 0);
    for (const std::uint64_t h : own_) ++start[ShareOf(h, bits) + 1];
    for (std::size_t p = 0; p < parts; ++p) start[p + 1] += start[p];
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t p = 0; p < parts; ++p) {
      while (next[p] < start[p + 1]) {
        const std::uint64_t h = Load(hashes + 8 * next[p]);
        const std::size_t q = ShareOf(h, bits);
        if (q == p) {
          ++next[p];
          continue;
        }
        Store(hashes + 8 * next[p], Load(hashes + 8 * next[q]));
        Store(hashes + 8 * next[q]++, h);
      }
    }
  }
  // Calls `visit` with each hash of share p.
  const auto each = [&](std::size_t p, auto visit) {
    if (room_ == nullptr) {
      for (std::size_t k = start[p]; k < start[p + 1]; ++k) visit(Load(base + 8 * k));
      return;
    }
    for (std::size_t k = first[p]; k < first[p + 1]; ++k) {
      const char* const hashes = base + kBlockBytes * pieces[k] + 8;
      const std::size_t held = HeldIn(pieces[k]);
      for (std::size_t j = 0; j < held; ++j) visit(Load(hashes + 8 * j));
    }
  };

  // Each share's hashes are marked in a map by the bits below those that
  // chose the share: a hash whose mark is there already is a candidate. The
  // candidates' marks go into a second map, and only hashes marked there
  // are compared with the candidates. No step branches on a hash but the
  // rare ones: tables probed hash by hash guessed wrong at every other step.
  constexpr std::size_t kWords = (std::size_t{1} << kMapBits) / 64;
  const std::span<std::uint64_t> seen = lists.Words(kWords);
  const std::span<std::uint64_t> flagged = lists.Words(kWords);
  const std::span<std::uint64_t> candidates = lists.Words(kCandidates + 1);
  const std::span<std::uint64_t> counts = lists.Words(kCandidates);
  std::vector<std::uint64_t> shared;
  const auto mark = [bits](std::uint64_t h, std::size_t& word) {
    const auto at = static_cast<std::size_t>((h << bits) >> (64 - kMapBits));
    word = at >> 6;
    return std::uint64_t{1} << (at & 63);
  };
  for (std::size_t p = 0; p < parts; ++p) {
    std::fill(seen.begin(), seen.end(), 0);
    std::size_t found = 0;
    each(p, [&](std::uint64_t h) {
      std::size_t word;
      const std::uint64_t bit = mark(h, word);
      const bool again = (seen[word] & bit) != 0;
      seen[word] |= bit;
      candidates[std::min(found, kCandidates)] = h;
      found += again;
    });
    if (found == 0) continue;
    if (found > kCandidates) {
      // Many repeats: the share sorted, alike hashes side by side.
      std::vector<std::uint64_t> sorted;
      each(p, [&](std::uint64_t h) { sorted.push_back(h); });
      std::sort(sorted.begin(), sorted.end());
      for (std::size_t k = 1; k < sorted.size(); ++k) {
        if (sorted[k] == sorted[k - 1] && (k == 1 || sorted[k - 1] != sorted[k - 2]))
          shared.push_back(sorted[k]);
      }
      continue;
    }
    std::fill(flagged.begin(), flagged.end(), 0);
    for (std::size_t c = 0; c < found; ++c) {
      std::size_t word;
      const std::uint64_t bit = mark(candidates[c], word);
      flagged[word] |= bit;
    }
    std::fill_n(counts.begin(), found, 0);
    each(p, [&](std::uint64_t h) {
      std::size_t word;
      const std::uint64_t bit = mark(h, word);
      if ((flagged[word] & bit) == 0) [[likely]]
        return;
      for (std::size_t c = 0; c < found; ++c) counts[c] += h == candidates[c];
    });
    for (std::size_t c = 0; c < found; ++c) {
      if (counts[c] >= 2) shared.push_back(candidates[c]);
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
  std::unordered_map<std::string_view, std::pair<std::size_t, std::ptrdiff_t>> firstOf;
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
    const auto [at, added] = firstOf.try_emplace(line, i, -1);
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
