// Feeds arbitrary phantom text and contest settings through the standings
// model and both exchange writers, and reads each file back with the strict
// readers of tests/standings/exchange_reader.h: a writer refuses exactly when
// the settings ask for what its format cannot hold; otherwise its file reads
// back, the ICPC standings recomputed from it step by step are the model's,
// both files hold the same submissions in the same order, every name keeps
// its characters (the Gym's changed only as its rules say), and each late
// submission is one finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "standings/exchange.h"
#include "tests/fuzz/check.h"
#include "tests/standings/exchange_reader.h"

namespace {

using namespace wraithen;
using fuzz::Check;

// The code points of well-formed UTF-8.
std::vector<std::uint32_t> CodePoints(std::string_view text) {
  std::vector<std::uint32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t n = b < 0x80 ? 0 : b < 0xe0 ? 1 : b < 0xf0 ? 2 : 3;
    std::uint32_t c = n == 0 ? b : b & (0x3fu >> n);
    for (std::size_t k = 1; k <= n; ++k)
      c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3fu);
    points.push_back(c);
    i += n + 1;
  }
  return points;
}

// The Gym's form of a text, from the feed's: a quote becomes an
// apostrophe, a line break (CR LF as one) or another control character a
// blank.
std::vector<std::uint32_t> GymForm(const std::vector<std::uint32_t>& text) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint32_t c = text[i];
    if (c == '\n' && i > 0 && text[i - 1] == '\r') continue;
    if (c == '"') out.push_back('\'');
    else if (c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029) out.push_back(' ');
    else out.push_back(c);
  }
  return out;
}

std::size_t Count(const FindingList& list, FindingKind kind) {
  std::size_t n = 0;
  for (const Finding& finding : list.findings) n += finding.kind == kind;
  return n;
}

void CheckSameRows(const Standings& standings, const std::vector<exchange_test::ReadRow>& read) {
  Check(read.size() == standings.participants.size());
  for (std::size_t p = 0; p < read.size(); ++p) {
    const Row& row = standings.rows[standings.participants[p].row];
    Check(read[p].solved == row.solved && read[p].penalty == row.penalty &&
          read[p].lastOk == row.lastOk && read[p].rank == row.rank);
  }
}

}  // namespace

// Input: two bytes of length in minutes (little-endian), one of the start in
// tens of minutes, one signed byte of the UTC offset in quarter hours, one
// of the title's length, the title's bytes (UTF-8 or not), then the phantom
// text (Windows-1251), read in the team form.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const std::size_t titleSize = data[4];
  if (size < 5 + titleSize) return 0;
  ContestInfo contest;
  contest.lengthMinutes = data[0] | data[1] << 8;
  contest.startSeconds = std::int64_t{data[2]} * 600;
  contest.utcOffsetMinutes = static_cast<std::int8_t>(data[3]) * 15;
  contest.year = 2026;
  contest.month = 6;
  contest.day = 15;
  const std::string title(reinterpret_cast<const char*>(data) + 5, titleSize);
  contest.title = title;
  const std::string text(reinterpret_cast<const char*>(data) + 5 + titleSize, size - 5 - titleSize);

  const PhantomReading reading = ReadPhantoms(text, ctTeam);
  const Standings standings = BuildStandings(reading.phantoms, {ctTeam});
  std::int64_t last = 0;
  std::size_t late = 0;
  for (const Submission& s : standings.submissions) {
    last = std::max(last, s.time);
    late += s.time > contest.lengthMinutes * 60;
  }

  // --- Gym ---
  std::string gym = "untouched";
  FindingList gymFindings;
  const ExchangeRefusal gymRefusal = WriteGymGhosts(standings, contest, gym, gymFindings);
  std::optional<exchange_test::GymFile> gymFile;
  if (contest.lengthMinutes == 0) {
    Check(gymRefusal == ExchangeRefusal::kLength && gym == "untouched" &&
          gymFindings.findings.empty());
  } else {
    Check(gymRefusal == ExchangeRefusal::kNone);
    std::string error;
    gymFile = exchange_test::ReadGym(gym, error);
    Check(gymFile.has_value());
    Check(gymFile->length == contest.lengthMinutes);
    Check(gymFile->problemNames.size() == standings.columns.size());
    Check(gymFile->submissions.size() == standings.submissions.size());
    CheckSameRows(standings,
                  exchange_test::IcpcRows(gymFile->teamNames.size(), gymFile->problemNames.size(),
                                          gymFile->submissions));
    Check(Count(gymFindings, FindingKind::kAfterContestEnd) == late);
  }

  // --- the event feed ---
  // The feed's times stop at the end of 2999: the last state change is two
  // seconds after the later of the end and the last submission.
  const std::int64_t firstDay = exchange_test::DaysSinceEpochByHand(2026, 6, 15);
  const std::int64_t lastSecond =
      (exchange_test::DaysSinceEpochByHand(3000, 1, 1) - firstDay) * 86400;
  const bool offsetFits =
      contest.utcOffsetMinutes >= -18 * 60 && contest.utcOffsetMinutes <= 18 * 60;
  const bool timesFit =
      contest.startSeconds + std::max(contest.lengthMinutes * 60, last) + 2 < lastSecond;
  std::string feed = "untouched";
  FindingList feedFindings;
  const ExchangeRefusal feedRefusal = WriteEventFeed(standings, contest, feed, feedFindings);
  if (contest.lengthMinutes == 0 || !offsetFits || !timesFit) {
    Check(feedRefusal == (contest.lengthMinutes == 0 ? ExchangeRefusal::kLength
                                                     : ExchangeRefusal::kTimeOutOfRange));
    Check(feed == "untouched" && feedFindings.findings.empty());
    return 0;
  }
  Check(feedRefusal == ExchangeRefusal::kNone);
  std::string error;
  const auto feedFile = exchange_test::ReadFeed(feed, error);
  Check(feedFile.has_value());
  Check(feedFile->duration == contest.lengthMinutes * 60);
  Check(feedFile->problemIds.size() == standings.columns.size());
  CheckSameRows(standings,
                exchange_test::IcpcRows(feedFile->teamIds.size(), feedFile->problemIds.size(),
                                        feedFile->submissions));
  Check(Count(feedFindings, FindingKind::kAfterContestEnd) == late);
  const bool titleIsUtf8 = exchange_test::IsUtf8(title);
  Check(Count(feedFindings, FindingKind::kTextChangedForFormat) == (titleIsUtf8 ? 0u : 1u));
  if (titleIsUtf8) Check(feedFile->name == title);

  // Each name as many characters as its Windows-1251 bytes, ASCII as it is.
  for (std::size_t p = 0; p < standings.participants.size(); ++p) {
    const std::string_view name = standings.participants[p].name;
    const auto points = CodePoints(feedFile->teamNames[p]);
    Check(points.size() == name.size());
    for (std::size_t k = 0; k < name.size(); ++k) {
      const auto byte = static_cast<unsigned char>(name[k]);
      Check(byte < 0x80 ? points[k] == byte : points[k] >= 0x80);
    }
  }

  // --- both ---
  Check(gymFile->submissions.size() == feedFile->submissions.size());
  for (std::size_t k = 0; k < gymFile->submissions.size(); ++k) {
    const auto& a = gymFile->submissions[k];
    const auto& b = feedFile->submissions[k];
    Check(a.team == b.team && a.problem == b.problem && a.seconds == b.seconds && a.ok == b.ok);
  }
  std::size_t changed = 0;
  const auto gymMatches = [&](const std::string& written, const std::string& feedText) {
    const auto points = CodePoints(feedText);
    const auto form = GymForm(points);
    Check(CodePoints(written) == form);
    changed += form != points;
  };
  gymMatches(gymFile->title, feedFile->name);
  for (std::size_t p = 0; p < feedFile->teamNames.size(); ++p)
    gymMatches(gymFile->teamNames[p], feedFile->teamNames[p]);
  // A task's name is its number here (no task list): nothing to change.
  for (std::size_t c = 0; c < standings.columns.size(); ++c)
    Check(gymFile->problemNames[c] == feedFile->problemNames[c]);
  // An invalid title is changed for both, the Gym's once.
  if (!titleIsUtf8 && GymForm(CodePoints(feedFile->name)) == CodePoints(feedFile->name)) ++changed;
  Check(Count(gymFindings, FindingKind::kTextChangedForFormat) == changed);
  return 0;
}
