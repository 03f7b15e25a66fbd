// Finds protocol lines identical to an earlier line (an overlapping copy,
// a protocol pasted twice) while the run reads them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string_view>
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
    if (count_ == limit_) [[unlikely]]
      MakeRoom();
    ++count_;
    if (room_ != nullptr) [[likely]] {
      // Each share fills blocks of the room handed out in turn, so that the
      // hashes come parted by share: parting them afterwards, in place,
      // guessed wrong at every other step.
      const std::size_t share = Share(h);
      Place& place = places_[share];
      if (place.left == 0) [[unlikely]]
        NewBlock(share);
      std::memcpy(room_ + place.next, &h, 8);
      place.next += 8;
      --place.left;
      return;
    }
    own_.push_back(h);
  }
  // The next line, which neither repeats a line nor is repeated: one that
  // is not read, or one whose likeness to another may come only from
  // characters that were lost on the way.
  void Skip() {
    if (count_ == limit_) [[unlikely]]
      MakeRoom();
    // It takes a line's share of the room all the same.
    --limit_;
    skipped_.push_back(count_ + skipped_.size());
  }

  // How many bytes from the room's start the hashes hold: the room is free
  // again from there.
  [[nodiscard]] std::size_t RoomInUse() const {
    return room_ == nullptr ? 0 : kBlockBytes * blocks_;
  }

  // A line and the later lines identical to it.
  struct Repeat {
    std::size_t line = 0;
    std::size_t count = 0;            // how many later lines repeat it
    std::vector<std::size_t> listed;  // the first of them, at most `listed` a line
  };

  // Each line that later lines repeat, in protocol order, with at most
  // `listed` of the lines that repeat it. `scratch` is memory it may use
  // for its working lists, as the room (more is taken where it is too
  // small). Out of the room the hashes kept are reordered on the way.
  [[nodiscard]] std::vector<Repeat> Repeats(std::size_t listed, std::span<char> scratch = {});

 private:
  // A quick hash of the line's length and its first 16 and last 8 bytes,
  // never 0. Lines it does not tell apart are candidates, which Repeats()
  // compares whole. It is mixed no further: a product's top bits depend on
  // every bit of its word, and only top bits are used.
  static std::uint64_t QuickHash(std::string_view line) {
    const std::size_t n = line.size();
    const char* const p = line.data();
    std::uint64_t head, middle, tail;
    if (n >= 16) [[likely]] {
      head = Load8(p);
      middle = Load8(p + 8);
      tail = Load8(p + n - 8);
    } else {
      head = middle = tail = 0;
      if (n > 0) std::memcpy(&head, p, n < 8 ? n : 8);
      if (n > 8) std::memcpy(&middle, p + 8, n - 8);
    }
    return ((head ^ std::rotl(tail, 29)) * 0x9e3779b97f4a7c15u ^
            (middle + n) * 0xc2b2ae3d27d4eb4fu) |
           1u;
  }
  static std::uint64_t Load8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
  }

  // The share a hash goes to among 2^shareBits_: its top bits (none for 0).
  std::size_t Share(std::uint64_t h) const {
    return static_cast<std::size_t>((h >> 1) >> (63 - shareBits_));
  }

  // In the room, blocks of kBlockBytes, each first the number of its share
  // and then its hashes. The blocks left part filled at the end and their
  // first words cost some 2% more room: a protocol of 1,000,000 lines keeps
  // its hashes within four huge pages.
  static constexpr std::size_t kBlockBytes = 1024;
  static constexpr std::size_t kPerBlock = kBlockBytes / 8 - 1;
  struct Place {
    std::size_t next = 0;  // where the share's next hash goes: an offset into the room
    std::size_t left = 0;  // how many more its last block takes
  };

  // Sets `limit_` anew: in the room, as many more lines as can be given
  // before the room's other user could reach the hashes (leaving the room
  // when that is none); out of it, no limit.
  void MakeRoom();
  // Hands share `share` the room's next block.
  void NewBlock(std::size_t share);
  // How many hashes block `b` of the room holds.
  std::size_t HeldIn(std::size_t b) const;
  // Moves the hashes out of the room into memory of their own.
  void LeaveRoom();
  // The hashes that more than one line has, in no order.
  [[nodiscard]] std::vector<std::uint64_t> SharedHashes(std::span<char> scratch);

  std::string_view protocol_;
  // The hash of every line added: in the room, in blocks, or in `own_`.
  // They are looked at only at the end, a cache-sized share at a time: a
  // table of all of them probed line by line missed the cache on every line
  // of a large protocol (at 1,000,000 lines the run took twice as long).
  // Which line each came from is not kept: only where two lines share a
  // hash are the lines read again, and on a protocol without repeats that
  // is never.
  char* room_ = nullptr;  // null once left, or without room
  std::size_t roomBlocks_ = 0;
  RoomFree roomFree_;
  std::size_t lineBytes_ = 0;
  int shareBits_ = 0;
  std::vector<Place> places_;
  std::size_t blocks_ = 0;  // handed out
  std::vector<std::uint64_t> own_;
  std::size_t count_ = 0;
  // One test a line: MakeRoom() is called when `count_` reaches it.
  std::size_t limit_ = 0;
  // The lines skipped, ascending; every other line added a hash.
  std::vector<std::size_t> skipped_;
};

}  // namespace wraithen
