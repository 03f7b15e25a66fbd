// The operations that protocol and task lines are read with. Texts are
// Windows-1251 bytes; a blank is the space character alone. The task list
// tidies its lines with NormaliseLine, and the phantom generator reads with
// the view forms of NormaliseLine and CutField and with ReadClockTime. The
// copying CutField and TwoDigits are the operations as the rules state them,
// used by the slow reference reading the generator is checked against.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wraithen {

// Returns `text` without blanks at either end and with every run of blanks
// shortened to one.
std::string NormaliseLine(std::string_view text);

// The same without a copy where it can: a view of `text` itself when only its
// ends need trimming, else of `buffer`, which holds the tidied text.
std::string_view NormaliseLine(std::string_view text, std::string& buffer);

// Cuts `text` up to the first `separator`: returns what stood before it and
// removes that and the separator from `text`. Without a separator, returns an
// empty field and leaves `text` whole.
std::string CutField(std::string& text, char separator);

// The same cut on a view, without copying: `text` is left viewing the rest.
std::string_view CutField(std::string_view& text, char separator);

// Reads a lenient decimal or hexadecimal ("$", "x", "0x") integer from the
// front of `text`, after leading blanks. Digits read up to the first misfit
// count; the sign counts only when the text ends cleanly after the digits.
// Saturates at the 32-bit range; anything unreadable gives 0.
std::int32_t ReadInteger(std::string_view text);

// Reads "hours:minutes:seconds" (or "hours:minutes") as seconds, with no range
// checks and no wrap at 24 hours.
std::int64_t ReadClockTime(std::string_view text);

// ReadClockTime's quick road for the usual "dd:dd:dd": its value, or nothing
// for any other text.
std::optional<std::int64_t> ReadPlainClockTime(std::string_view text);

// Writes `n` in decimal, with a leading "0" when it would be one digit.
std::string TwoDigits(std::int64_t n);

}  // namespace wraithen
