// When a contest starts on the system's clock, for the exports that state it
// (srk's startAt, the event feed's times): shared by the window and the batch
// command, so that both read a day and a start time the same way.
#pragma once

#include <QDate>

#include <cstdint>
#include <string>

#include "standings/writers.h"

namespace wraithen {

// The system time zone's offset from UTC, in minutes, at `startSeconds` past
// the midnight that begins `date` (a start past midnight falls on a later
// day, and takes that day's offset).
[[nodiscard]] int UtcOffsetMinutes(const QDate& date, std::int64_t startSeconds);

// The contest as the exports state it: `title` (UTF-8, which must outlive
// it), starting `startSeconds` after the midnight that begins `date`, in the
// system's time zone, and lasting `lengthMinutes`.
[[nodiscard]] ContestInfo ContestOn(const std::string& title, const QDate& date,
                                    std::int64_t startSeconds, std::int64_t lengthMinutes);

}  // namespace wraithen
