// Finds protocol lines identical to an earlier line (an overlapping copy,
// a protocol pasted twice) while the run reads them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace wraithen {

class RepeatedLines {
 public:
  // How many bytes from the room's start are free now.
  using RoomFree = std::function<std::size_t()>;

  // The lines come from `protocolText` as LineCursor reads it; the text must
  // outlive this. The hashes are kept in `room` first, memory that the run
  // has paid for already and does not use yet (the front of the phantom
  // buffer, which the phantom text fills from its end): fresh pages cost the
  // run more than the hashing, and a buffer in huge pages has few. The room's
  // other user takes at most `lineBytes` of it, from its end, for each line
  // given, and `roomFree` says how much it has left free. Without room, or
  // once the room is wanted back, the hashes are kept in memory of their own.
  explicit RepeatedLines(std::string_view protocolText, std::span<char> room = {},
                         RoomFree roomFree = {}, std::size_t lineBytes = 0);

  // The next line of the text, as LineCursor gave it.
  void Add(std::string_view line) {
    const std::uint64_t h = QuickHash(line);
    Advance();
    ++count_;
    if (room_ != nullptr) [[likely]] {
      // Each share fills blocks of the room handed out in turn, so that the
      // hashes come parted by share and the room is filled from its start.
      Place& place = places_[Share(h)];
      if (place.left != 0 || NewBlock(place)) [[likely]] {
        std::memcpy(room_ + place.next, &h, 8);
        place.next += 8;
        --place.left;
        return;
      }
      LeaveRoom();
    }
    own_.push_back(h);
  }
  // The next line, which neither repeats a line nor is repeated: one that
  // is not read, or one whose likeness to another may come only from
  // characters that were lost on the way.
  void Skip() {
    Advance();
    skipped_.push_back(count_ + skipped_.size());
  }

  // How many bytes from the room's start the hashes hold: the room is free
  // again from there.
  [[nodiscard]] std::size_t RoomInUse() const {
    return room_ == nullptr ? 0 : kBlockBytes * blocksUsed_;
  }

  // A line and the later lines identical to it.
  struct Repeat {
    std::size_t line = 0;
    std::size_t count = 0;            // how many later lines repeat it
    std::vector<std::size_t> listed;  // the first of them, at most `listed` a line
  };

  // Each line that later lines repeat, in protocol order, with at most
  // `listed` of the lines that repeat it. `scratch` is memory it may use
  // for its tables, as the room. The hashes kept are reordered on the way.
  [[nodiscard]] std::vector<Repeat> Repeats(std::size_t listed, std::span<char> scratch = {});

 private:
  // A quick hash of the line's length and its first 16 and last 8 bytes,
  // never 0. Lines it does not tell apart are candidates, which Repeats()
  // compares whole. It is mixed no further: a product's top bits depend on
  // every bit of its word, and only top bits are used.
  static std::uint64_t QuickHash(std::string_view line) {
    const std::size_t n = line.size();
    const char* const p = line.data();
    std::uint64_t head = 0, middle = 0, tail = 0;
    if (n >= 16) [[likely]] {
      std::memcpy(&head, p, 8);
      std::memcpy(&middle, p + 8, 8);
      std::memcpy(&tail, p + n - 8, 8);
    } else if (n > 0) {
      std::memcpy(&head, p, n < 8 ? n : 8);
      if (n > 8) std::memcpy(&middle, p + 8, n - 8);
    }
    return ((head ^ std::rotl(tail, 29)) * 0x9e3779b97f4a7c15u ^
            (middle + n) * 0xc2b2ae3d27d4eb4fu) |
           1u;
  }

  // The share a hash is counted in: its top `bits` bits (none for 0), with
  // no branch.
  static std::size_t ShareOf(std::uint64_t h, int bits) {
    return static_cast<std::size_t>((h >> 1) >> (63 - bits));
  }
  std::size_t Share(std::uint64_t h) const { return ShareOf(h, shareBits_); }
  // One more line: the room is looked at again once the lines given since it
  // was last looked at could have taken all it had free.
  void Advance() {
    if (safeLines_ == 0) [[unlikely]]
      LookAtTheRoom();
    --safeLines_;
  }
  void LookAtTheRoom();
  struct Place;
  // Hands the share of `place` the room's next block; false when the room
  // has none.
  bool NewBlock(Place& place);
  // Moves the hashes out of the room into memory of their own.
  void LeaveRoom();
  // Each share's blocks, as where each starts and how many hashes it holds.
  [[nodiscard]] std::vector<std::vector<std::pair<char*, std::size_t>>> Blocks() const;
  // The hashes that more than one line has, in no order.
  [[nodiscard]] std::vector<std::uint64_t> SharedHashes(std::span<char> scratch);

  std::string_view protocol_;
  // The hash of every line added, in the room or, once it is left, in
  // `own_`. They are looked at only at the end, a cache-sized share at a
  // time: a table of all of them probed line by line missed the cache on
  // every line of a large protocol (at 1,000,000 lines the run took twice
  // as long). Which line each came from is not kept: only where two lines
  // share a hash are the lines read again, and on a protocol without
  // repeats that is never.
  // In the room, blocks of kBlockBytes: small, so that the blocks left part
  // filled at the end add little.
  static constexpr std::size_t kBlockBytes = 1024;
  char* room_ = nullptr;  // null once left, or without room
  std::size_t roomBlocks_ = 0;
  std::size_t blocksUsed_ = 0;
  // The share each block handed out went to, in turn; for each share, where
  // its next hash goes (a byte offset into the room) and how many more its
  // last block takes.
  std::vector<std::uint32_t> owners_;
  struct Place {
    std::size_t next = 0;
    std::size_t left = 0;
  };
  std::vector<Place> places_;
  RoomFree roomFree_;
  std::size_t lineBytes_ = 0;
  std::size_t safeLines_ = 0;
  // Out of the room, in no order.
  std::vector<std::uint64_t> own_;
  std::size_t count_ = 0;
  // Shares are chosen by the top `shareBits_` bits.
  int shareBits_ = 0;
  // The lines skipped, ascending; every other line added a hash.
  std::vector<std::size_t> skipped_;
};

}  // namespace wraithen
