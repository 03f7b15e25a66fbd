// Reads phantom lines back, exactly in the two forms the generator writes:
//   team:       hh:mm:ss,NAME,---,---,TASK,Ok|Bad,DIGITS
//   individual: NAME,---,---,TASK,DIGITS
// NAME may itself hold commas (the protocol's name text and first field are
// copied as they stand), so the fixed fields are taken from the right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "generation/competition_type.h"

namespace wraithen {

// The most hours a team phantom's time may hold: the generator's elapsed time
// comes from 32-bit hour counts, far below this, and it keeps the time's
// seconds well inside 64 bits.
inline constexpr std::int64_t kMaxPhantomHours = 999'999'999'999;

// The most significant digits of an individual result that are counted: a
// total over every task stays inside 64 bits.
inline constexpr std::size_t kMaxResultDigits = 15;

// One phantom line as read. The views point into the text read, which must
// outlive them.
struct Phantom {
  // The line's index in the text, counted from 0 as SplitLines counts it.
  std::size_t line = 0;
  // The participant's name exactly as written, with its "_ZQ" and first field
  // ("Petrov_ZQ17"); never empty.
  std::string_view name;
  // The task's number as written: 1 to kTaskCapacity, no leading zero.
  int task = 0;
  // Team form: seconds since the start (hh:mm:ss). Individual form: 0.
  std::int64_t time = 0;
  // Team form: the verdict is "Ok". Individual form: false.
  bool ok = false;
  // The result digits as written; may be empty.
  std::string_view result;
  // The result's value (0 for none). Individual form: at most
  // kMaxResultDigits significant digits. Team form: 0 when it has more.
  std::int64_t score = 0;
};

// Why a line is not a phantom line of the form read.
enum class PhantomFault : std::uint8_t {
  // The line is empty.
  kEmptyLine,
  // Team form: the line does not start with hh:mm:ss and a comma (at least
  // two hour digits, minutes and seconds below 60).
  kTime,
  // Team form: the hours exceed kMaxPhantomHours.
  kHoursTooLarge,
  // The name before the first ",---,---," is empty.
  kEmptyName,
  // The line ends before all of the form's fields: the column is just past
  // its end.
  kMissingFields,
  // The two fields after the name are not "---" and "---".
  kDashes,
  // The task is not a number from 1 to kTaskCapacity without a leading zero.
  kTask,
  // Team form: the verdict is neither "Ok" nor "Bad".
  kVerdict,
  // The result holds something other than digits.
  kResult,
  // Individual form: the result has more than kMaxResultDigits significant
  // digits, too many to count.
  kResultTooLarge,
  // The line is longer than kMaxLineLength characters: it is read cut, as
  // every text is, so its end is lost.
  kTooLong,
};

// A line that is not a phantom line of the form read.
struct UnreadPhantom {
  // The line's index, from 0.
  std::size_t line = 0;
  // The column of the first character where the form breaks, from 1 (one
  // past the line's end when the line stops short).
  std::size_t column = 1;
  PhantomFault fault = PhantomFault::kEmptyLine;
  // The line is a phantom line of the other form (team for individual or
  // the other way round).
  bool otherForm = false;

  bool operator==(const UnreadPhantom&) const = default;
};

// What reading a phantom text gives: every line is either a phantom or an
// unread line, in line order.
// How many unread lines a reading keeps one by one: a file of junk (a
// gigabyte of empty lines) is then counted, not held line by line.
inline constexpr std::size_t kKeptUnreadPhantoms = 100'000;

struct PhantomReading {
  std::vector<Phantom> phantoms;
  // The first kKeptUnreadPhantoms unread lines, in line order.
  std::vector<UnreadPhantom> unread;
  // How many lines the text holds.
  std::size_t lines = 0;

  // How many lines are unread, kept or not: every line is a phantom or not.
  std::size_t UnreadCount() const { return lines - phantoms.size(); }
};

// Reads `text` (Windows-1251, lines split as SplitLines splits them) in the
// form of `type`: ctTeam gives the team form, any other type the individual
// form, as the generator writes them.
[[nodiscard]] PhantomReading ReadPhantoms(std::string_view text, CompetitionType type);

}  // namespace wraithen
