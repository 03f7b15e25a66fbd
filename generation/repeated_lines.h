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
  // The hashes that more than one line has.
  [[nodiscard]] std::vector<std::uint64_t> SharedHashes() const;

  std::string_view protocol_;
  // The hash of every line, in order. They are looked at only at the end,
  // a cache-sized share at a time: a table of all of them probed line by
  // line missed the cache on every line of a large protocol (at 1,000,000
  // lines the run took twice as long).
  std::vector<std::uint64_t> hashes_;
};

}  // namespace wraithen
