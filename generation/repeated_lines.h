// Finds protocol lines identical to an earlier line (an overlapping copy,
// a protocol pasted twice) while the run reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace wraithen {

class RepeatedLines {
 public:
  // The lines come from `protocolText` as LineCursor reads it; the text must
  // outlive this.
  explicit RepeatedLines(std::string_view protocolText);

  // The next line of the text, as LineCursor gave it.
  void Add(std::string_view line);

  // Each line identical to an earlier one, with the first line it repeats,
  // by index, in order.
  [[nodiscard]] std::vector<std::pair<std::size_t, std::size_t>> Pairs() const;

 private:
  // A quick hash of the line's length and its ends. Lines it does not tell
  // apart are candidates, which Pairs() compares whole.
  static std::uint64_t QuickHash(std::string_view line);
  // Adds `hash`; true when an equal one was there.
  bool Insert(std::uint64_t hash);
  void Grow();

  std::string_view protocol_;
  // Open addressing on the hash's low bits; a slot keeps the hash's high 32
  // bits with the lowest bit set, so that 0 marks an empty slot.
  std::vector<std::uint32_t> slots_;
  std::size_t used_ = 0;
  std::size_t count_ = 0;
  std::vector<std::uint64_t> candidates_;
};

}  // namespace wraithen
