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
    std::memcpy(hashes_ + 8 * count_++, &h, 8);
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
  [[nodiscard]] std::size_t RoomInUse() const { return inRoom_ ? 8 * count_ : 0; }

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

  // Sets `limit_` anew: in the room, as many more lines as can be given
  // before the room's other user could reach the hashes (leaving the room
  // when that is none); out of it, as many as its memory holds, grown.
  void MakeRoom();
  // The hashes that more than one line has, in no order; the hashes kept
  // are reordered.
  [[nodiscard]] std::vector<std::uint64_t> SharedHashes(std::span<char> scratch);

  std::string_view protocol_;
  // The hash of every line added, eight bytes each at `hashes_`: in the room
  // or in `own_`. They are looked at only at the end, a cache-sized share at
  // a time: a table of all of them probed line by line missed the cache on
  // every line of a large protocol (at 1,000,000 lines the run took twice
  // as long). Which line each came from is not kept: only where two lines
  // share a hash are the lines read again, and on a protocol without
  // repeats that is never.
  char* hashes_ = nullptr;
  std::size_t count_ = 0;
  // One test a line: MakeRoom() is called when `count_` reaches it.
  std::size_t limit_ = 0;
  bool inRoom_ = false;
  std::span<char> room_;
  RoomFree roomFree_;
  std::size_t lineBytes_ = 0;
  std::vector<std::uint64_t> own_;
  // The lines skipped, ascending; every other line added a hash.
  std::vector<std::size_t> skipped_;
};

}  // namespace wraithen
