#include "generation/repeated_lines.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "generation/text_lines.h"

namespace wraithen {
namespace {

// About how many hashes a share holds: its table stays in the cache.
constexpr std::size_t kShare = 4096;

std::uint64_t Load(const char* p) {
  std::uint64_t h;
  std::memcpy(&h, p, 8);
  return h;
}

void Store(char* p, std::uint64_t h) { std::memcpy(p, &h, 8); }

}  // namespace

RepeatedLines::RepeatedLines(std::string_view protocolText, std::span<char> room, RoomFree roomFree,
                             std::size_t lineBytes)
    : protocol_(protocolText),
      roomFree_(std::move(roomFree)),
      lineBytes_(std::max<std::size_t>(lineBytes, 1)) {
  // Shares for lines of about 100 bytes, as protocols have; a protocol of
  // shorter lines has larger shares.
  const std::size_t lines = protocolText.size() / 100 + 16;
  const std::size_t shares = std::bit_ceil(std::max<std::size_t>(lines / kShare, 1));
  shareBits_ = std::countr_zero(shares);
  if (roomFree_ && room.size() >= kBlockBytes) {
    room_ = room.data();
    roomBlocks_ = room.size() / kBlockBytes;
    // One allocation for the blocks' owners on a protocol of usual lines.
    owners_.reserve(lines * 8 / kBlockBytes + 2 * shares);
    places_.assign(shares, Place{});
  }
}

bool RepeatedLines::NewBlock(Place& place) {
  if (blocksUsed_ == roomBlocks_) return false;
  owners_.push_back(static_cast<std::uint32_t>(&place - places_.data()));
  place.next = kBlockBytes * blocksUsed_++;
  place.left = kBlockBytes / 8;
  return true;
}

void RepeatedLines::LookAtTheRoom() {
  safeLines_ = std::numeric_limits<std::size_t>::max();
  if (room_ == nullptr) return;
  const std::size_t free = roomFree_();
  const std::size_t used = RoomInUse();
  // A line may take a new block.
  const std::size_t perLine = lineBytes_ + kBlockBytes;
  if (free < used + perLine) {
    LeaveRoom();
    return;
  }
  // So many lines can be given before the room's other user can reach the
  // hashes.
  safeLines_ = (free - used) / perLine;
}

std::vector<std::vector<std::pair<char*, std::size_t>>> RepeatedLines::Blocks() const {
  std::vector<std::vector<std::pair<char*, std::size_t>>> shares(places_.size());
  for (std::size_t b = 0; b < owners_.size(); ++b)
    shares[owners_[b]].emplace_back(room_ + kBlockBytes * b, kBlockBytes / 8);
  // A share's last block holds what it was given since.
  for (std::size_t p = 0; p < shares.size(); ++p) {
    if (!shares[p].empty()) shares[p].back().second -= places_[p].left;
  }
  return shares;
}

void RepeatedLines::LeaveRoom() {
  own_.clear();
  own_.reserve(count_);
  for (const auto& share : Blocks()) {
    for (const auto& [hashes, held] : share) {
      for (std::size_t k = 0; k < held; ++k) own_.push_back(Load(hashes + 8 * k));
    }
  }
  room_ = nullptr;
}

std::vector<std::uint64_t> RepeatedLines::SharedHashes(std::span<char> scratch) {
  const int bits = shareBits_;
  const std::size_t parts = std::size_t{1} << bits;
  // How many hashes each share has; out of the room, where its hashes
  // start once they are parted.
  std::vector<std::size_t> sizes(parts, 0), start(parts + 1, 0);
  if (room_ != nullptr) {
    for (const std::uint32_t owner : owners_) sizes[owner] += kBlockBytes / 8;
    for (std::size_t p = 0; p < parts; ++p) sizes[p] -= places_[p].left;
  } else {
    // Out of the room the hashes are parted at the end, in place, each moved
    // straight to the next free place of its share.
    char* const hashes = reinterpret_cast<char*>(own_.data());
    for (const std::uint64_t h : own_) ++sizes[ShareOf(h, bits)];
    for (std::size_t p = 0; p < parts; ++p) start[p + 1] = start[p] + sizes[p];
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

  // Each share goes through one table, open addressing, at most half full;
  // the slot is chosen by the bits below those that chose the share. A slot
  // is empty for a share when it holds 0 (no hash is) or a hash of another
  // share: the table is cleared once, not for each share.
  const std::size_t largest = *std::max_element(sizes.begin(), sizes.end());
  const std::size_t slotCount = std::bit_ceil(std::max<std::size_t>(2 * largest, 2));
  std::vector<char> ownSlots;
  char* slots = scratch.data();
  if (scratch.size() < 8 * slotCount) {
    ownSlots.resize(8 * slotCount);
    slots = ownSlots.data();
  }
  std::memset(slots, 0, 8 * slotCount);
  std::vector<std::uint64_t> shared;
  std::size_t mask = 0;
  std::size_t p = 0;
  const auto insert = [&](const char* hashes, std::size_t held) {
    for (std::size_t k = 0; k < held; ++k) {
      const std::uint64_t h = Load(hashes + 8 * k);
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
  };
  for (; p < parts; ++p) {
    if (sizes[p] < 2) continue;
    mask = std::bit_ceil(2 * sizes[p]) - 1;
    if (room_ == nullptr) {
      insert(reinterpret_cast<const char*>(own_.data()) + 8 * start[p], sizes[p]);
      continue;
    }
    // The share's blocks, found among all: its last holds what it was given.
    std::size_t held = sizes[p];
    for (std::size_t b = 0; b < owners_.size() && held > 0; ++b) {
      if (owners_[b] != p) continue;
      const std::size_t inBlock = std::min(held, kBlockBytes / 8);
      insert(room_ + kBlockBytes * b, inBlock);
      held -= inBlock;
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
