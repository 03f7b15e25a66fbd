// Feeds arbitrary bytes as phantom text through the reader, the standings
// model, its findings and its writers: the model agrees with the
// step-by-step reference, the findings name lines that exist, and every
// writer gives valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "generation/findings.h"
#include "standings/phantom_reader.h"
#include "standings/standings.h"
#include "standings/table_findings.h"
#include "standings/writers.h"
#include "tests/fuzz/check.h"
#include "tests/fuzz/standings_compare.h"

namespace {

// Whether `text` is well-formed UTF-8 (no surrogates, nothing past U+10FFFF).
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) length = 1, c = lead;
    else if (lead >= 0xc2 && lead < 0xe0) length = 2, c = lead & 0x1f;
    else if (lead >= 0xe0 && lead < 0xf0) length = 3, c = lead & 0x0f;
    else if (lead >= 0xf0 && lead < 0xf5) length = 4, c = lead & 0x07;
    else return false;
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      c = c << 6 | (next & 0x3f);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10ffff || (c >= 0xd800 && c < 0xe000)) return false;
    i += length;
  }
  return true;
}

}  // namespace

// Input: one byte (bit 0: team, bit 1: the last result counts), then the
// phantom text; the title is the text's first 40 bytes, as UTF-8 or not.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using namespace wraithen;
  using fuzz::Check;
  const bool team = (data[0] & 1) != 0;
  const auto count = (data[0] & 2) != 0 ? IndividualCount::kLast : IndividualCount::kBest;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  Check(!fuzz::StandingsDisagreement(text, team, count));

  const CompetitionType type = team ? ctTeam : ctIndividual;
  const PhantomReading reading = ReadPhantoms(text, type);
  const Standings standings = BuildStandings(reading.phantoms, {type, count, nullptr});
  FindingList findings;
  ReportUnreadPhantoms(reading, type, findings);
  CheckStandings(text, reading, standings, findings);
  for (const Finding& finding : findings.findings) {
    Check(finding.line && *finding.line < reading.lines && finding.column >= 1);
    for (const FindingNote& note : finding.notes) Check(!note.line || *note.line < reading.lines);
  }

  ContestInfo contest;
  contest.title = text.substr(0, 40);
  contest.startSeconds = static_cast<std::int64_t>(size) * 997;
  contest.lengthMinutes = DefaultLengthMinutes(standings);
  Check(IsUtf8(StandingsHtml(standings, contest)));
  Check(IsUtf8(StandingsSrk(standings, contest)));
  Check(IsUtf8(StandingsCsv(standings)));
  return 0;
}
