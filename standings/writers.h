// The standings as files: a self-contained HTML page, the standard ranklist
// JSON (srk, version 0.3) and a plain CSV table. Each writer gives the whole
// file's text in UTF-8; the front ends write it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "standings/standings.h"

namespace wraithen {

// What the exchange formats say of the contest besides the table.
struct ContestInfo {
  // The contest's title, UTF-8 (invalid sequences are written as U+FFFD).
  std::string_view title;
  // The contest's day, YYYY-MM-DD.
  int year = 1970;
  int month = 1;
  int day = 1;
  // The start time on that day, in seconds since midnight (ReadClockTime of
  // the start field; a time past midnight moves to the next day).
  std::int64_t startSeconds = 0;
  // The time zone's offset from UTC in minutes (+180 for Moscow).
  int utcOffsetMinutes = 0;
  // The contest's length in minutes (DefaultLengthMinutes when none is
  // given).
  std::int64_t lengthMinutes = 60;
};

// The start as an ISO 8601 date and time with its offset:
// "2026-12-17T09:00:00+03:00".
[[nodiscard]] std::string StartAt(const ContestInfo& contest);

// The page: title, the table (rank, name, solved and penalty or the total,
// then a column per task; green solved, red tried), the rules line under it.
// No script, no network, printable.
[[nodiscard]] std::string StandingsHtml(const Standings& standings, const ContestInfo& contest);

// The standard ranklist (srk) JSON of the table.
[[nodiscard]] std::string StandingsSrk(const Standings& standings, const ContestInfo& contest);

// A plain table: a header row, then a row per participant in rank order
// (RFC 4180 quoting, CR LF).
[[nodiscard]] std::string StandingsCsv(const Standings& standings);

}  // namespace wraithen
