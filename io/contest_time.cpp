/*
 * Turns a contest's date and start time, given in seconds from that date's midnight, into what the
 * exports state, with the local UTC offset taken at the start moment itself.
 */
#include "io/contest_time.h"

#include <QDateTime>
#include <QTime>

namespace wraithen {

int UtcOffsetMinutes(const QDate& date, std::int64_t startSeconds) {
  constexpr std::int64_t kDay = 86400;
  // Floor division: -3600 gives day -1 at 82800 seconds (23:00), and 90000 gives day 1 at 01:00.
  std::int64_t days = startSeconds / kDay;
  std::int64_t seconds = startSeconds % kDay;
  if (seconds < 0) {
    seconds += kDay;
    --days;
  }
  const QDateTime at(date.addDays(days),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(seconds * 1000)),
                     Qt::LocalTime);
  // A local time that cannot be formed gives offset 0.
  return at.isValid() ? at.offsetFromUtc() / 60 : 0;
}

ContestInfo ContestOn(const std::string& title, const QDate& date, std::int64_t startSeconds,
                      std::int64_t lengthMinutes) {
  ContestInfo contest;
  contest.title = title;
  contest.year = date.year();
  contest.month = date.month();
  contest.day = date.day();
  contest.startSeconds = startSeconds;
  contest.utcOffsetMinutes = UtcOffsetMinutes(date, startSeconds);
  contest.lengthMinutes = lengthMinutes;
  return contest;
}

}  // namespace wraithen
