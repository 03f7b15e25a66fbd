/*
 * Builds each standings file as one UTF-8 string: an HTML page, srk ranklist JSON or a CSV table.
 * Each writer reserves a size estimate from Room and writes the headings. It then walks each row's
 * cells, which come sparse, and fills the columns between them with runs of empty cells from a
 * static Repeated. Participant and task names are Windows-1251 and go through text_out with the
 * format's escape; the title is UTF-8. StartAt gives the srk start as an ISO 8601 timestamp.
 */
#include "standings/writers.h"

#include <chrono>
#include <cstdlib>

#include "standings/text_out.h"

namespace wraithen {
namespace {

using text_out::AppendCp1251;
using text_out::AppendNumber;
using text_out::AppendUtf8;
using text_out::Escape;

// These headings are copied into every format as they stand; none holds a character that any of
// the formats escapes.
constexpr std::string_view kRankHeading = "Место";
constexpr std::string_view kNameHeading = "Участник";
constexpr std::string_view kSolvedHeading = "Решено";
constexpr std::string_view kPenaltyHeading = "Штраф";
constexpr std::string_view kTotalHeading = "Сумма";
constexpr std::string_view kUntitled = "Таблица результатов";

// Writes the last two decimal digits of a non-negative n: 2026 / 100 gives 20 and 2026 % 100 gives
// 26, together "2026".
void AppendTwo(std::string& out, std::int64_t n) {
  out.push_back(static_cast<char>('0' + n / 10 % 10));
  out.push_back(static_cast<char>('0' + n % 10));
}

// `unit` `count` times over, for the runs of empty cells that make up most
// of a table with many participants: one copy a run, not a call a cell.
class Repeated {
 public:
  // Only the unit's length is kept. text_ holds kTaskCapacity copies, so AppendTo's count must not
  // exceed kTaskCapacity.
  explicit Repeated(std::string_view unit) : unit_(unit.size()) {
    for (int i = 0; i < kTaskCapacity; ++i) text_ += unit;
  }
  void AppendTo(std::string& out, std::size_t count) const {
    // Copies the first count units in one append; a count of 0 appends nothing.
    out.append(text_.data(), count * unit_);
  }

 private:
  std::size_t unit_;
  std::string text_;
};

// Room for a table's text: `perRow` bytes a row, `perEmpty` an empty cell,
// `perCell` a cell with submissions.
std::size_t Room(const Standings& s, std::size_t perRow, std::size_t perEmpty,
                 std::size_t perCell) {
  // Every row-column pair without a cell is an empty cell. With 10 rows, 5 columns, 12 cells and
  // the HTML sizes 96, 9 and 40: 2048 + 960 + 38 × 9 + 12 × 40 = 3830 bytes. This is only a
  // reservation; the string grows past it when needed.
  const std::size_t all = s.rows.size() * s.columns.size();
  return 2048 + s.rows.size() * perRow + (all - s.cells.size()) * perEmpty +
         s.cells.size() * perCell;
}

// --- HTML ----------------------------------------------------------------------

constexpr std::string_view kStyle =
    "body{font-family:sans-serif;margin:1em;color:#000;background:#fff}"
    "h1{font-size:1.3em;margin:0 0 .5em}"
    "table{border-collapse:collapse}"
    "th,td{border:1px solid #999;padding:2px 6px;text-align:center;vertical-align:middle}"
    "th{background:#eee;font-weight:bold}"
    "th .task{display:block;font-weight:normal;font-size:.8em}"
    "td.name{text-align:left;white-space:nowrap}"
    "td.ok{background:#c6efc6}"
    "td.no{background:#f7c9c9}"
    "td small{display:block;font-size:.75em;color:#333}"
    "p.rules{font-size:.9em;margin-top:.5em}"
    "@media screen{thead th{position:sticky;top:0}}"
    "@media print{body{margin:0}table{font-size:9pt}thead{display:table-header-group}"
    "tr{break-inside:avoid;page-break-inside:avoid}"
    "th,td.ok,td.no{-webkit-print-color-adjust:exact;print-color-adjust:exact}}";

void AppendHtmlCell(std::string& out, const Cell* cell, CompetitionType type) {
  if (cell == nullptr) {
    out += "<td></td>";
    return;
  }
  // A team cell is green when solved and an individual cell when its score is positive, so a zero
  // score shows red.
  const bool good = type == ctTeam ? cell->solved : cell->score > 0;
  out += good ? "<td class=\"ok\">" : "<td class=\"no\">";
  out += CellMark(cell, type, TextForm::kUtf8);
  const std::string note = CellNote(cell, type);
  if (!note.empty()) {
    out += "<small>";
    out += note;
    out += "</small>";
  }
  out += "</td>";
}

// --- srk -------------------------------------------------------------------------

void AppendJsonCp1251(std::string& out, std::string_view text) {
  out.push_back('"');
  AppendCp1251(out, text, Escape::kJson);
  out.push_back('"');
}

void AppendMinutes(std::string& out, std::int64_t minutes) {
  out.push_back('[');
  AppendNumber(out, minutes);
  out += ",\"min\"]";
}

// --- CSV ---------------------------------------------------------------------------

// One CSV field: quoted when it holds a comma, quote or line break, quotes
// doubled (RFC 4180). A field that a spreadsheet would read as a formula
// (=, +, -, @, a tab or CR first) gets an apostrophe first, which
// spreadsheets take as "text" and do not show: a name cannot become a formula.
void AppendCsvField(std::string& out, std::string_view utf8) {
  // When both apply, the apostrophe goes inside the quotes, so it is part of the field's text.
  const bool formula = !utf8.empty() && (utf8[0] == '=' || utf8[0] == '+' || utf8[0] == '-' ||
                                         utf8[0] == '@' || utf8[0] == '\t' || utf8[0] == '\r');
  const bool quoted = utf8.find_first_of(",\"\r\n") != std::string_view::npos;
  if (quoted) out.push_back('"');
  if (formula) out.push_back('\'');
  for (const char c : utf8) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  if (quoted) out.push_back('"');
}

std::string Utf8OfCp1251(std::string_view text) {
  std::string out;
  AppendCp1251(out, text, Escape::kNone);
  return out;
}

std::string TaskHeading(const TaskColumn& column) {
  // The task number, then, when there is a name, a space and the name; quoting is left to
  // AppendCsvField.
  std::string heading = std::to_string(column.task);
  if (!column.name.empty()) {
    heading += ' ';
    AppendCp1251(heading, column.name, Escape::kNone);
  }
  return heading;
}

}  // namespace

std::string StartAt(const ContestInfo& contest) {
  using namespace std::chrono;
  // Whole days of the start time move the date; the rest is the time of day.
  std::int64_t seconds = contest.startSeconds;
  // Division truncates toward zero, so a negative time is brought up into the day and a day is
  // taken off. For example, -90 gives 0 days and -90 seconds, then 86310 (23:58:30) on the day
  // before. 90000 gives one day and 3600 seconds, 01:00:00.
  std::int64_t days = seconds / 86400;
  seconds %= 86400;
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  year_month_day date{year{contest.year}, month{static_cast<unsigned>(contest.month)},
                      day{static_cast<unsigned>(contest.day)}};
  // An invalid date is left unshifted, and its month and day are printed as given, as two digits
  // each.
  if (date.ok()) date = year_month_day{sys_days{date} + std::chrono::days{days}};
  std::string out;
  const int y = static_cast<int>(date.year());
  if (y < 0 || y > 9999) {
    out += "0000";  // ISO 8601 without an extension has four digits
  } else {
    AppendTwo(out, y / 100);
    AppendTwo(out, y % 100);
  }
  out.push_back('-');
  AppendTwo(out, static_cast<unsigned>(date.month()));
  out.push_back('-');
  AppendTwo(out, static_cast<unsigned>(date.day()));
  out.push_back('T');
  AppendTwo(out, seconds / 3600);
  out.push_back(':');
  AppendTwo(out, seconds / 60 % 60);
  out.push_back(':');
  AppendTwo(out, seconds % 60);
  // The offset's sign is written separately and its size is taken modulo a day: -330 gives
  // "-05:30" and +180 gives "+03:00".
  const int offset = std::abs(contest.utcOffsetMinutes) % (24 * 60);
  out.push_back(contest.utcOffsetMinutes < 0 ? '-' : '+');
  AppendTwo(out, offset / 60);
  out.push_back(':');
  AppendTwo(out, offset % 60);
  return out;
}

std::string StandingsHtml(const Standings& standings, const ContestInfo& contest) {
  const bool team = standings.type == ctTeam;
  std::string out;
  out.reserve(Room(standings, 96, 9, 40));
  static const Repeated kEmpty("<td></td>");
  // The Content-Security-Policy meta lets the page load nothing and run no script; only its inline
  // style applies.
  out +=
      "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  if (contest.title.empty()) out += kUntitled;
  else AppendUtf8(out, contest.title, Escape::kHtml);
  out += "</title>\n<style>";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n";
  if (!contest.title.empty()) {
    // bdi keeps a right-to-left title or name from reordering the text around it.
    out += "<h1><bdi>";
    AppendUtf8(out, contest.title, Escape::kHtml);
    out += "</bdi></h1>\n";
  }
  out += "<table>\n<thead><tr><th>";
  out += kRankHeading;
  out += "</th><th>";
  out += kNameHeading;
  out += "</th>";
  if (team) {
    out += "<th>";
    out += kSolvedHeading;
    out += "</th><th>";
    out += kPenaltyHeading;
    out += "</th>";
  } else {
    out += "<th>";
    out += kTotalHeading;
    out += "</th>";
  }
  for (const TaskColumn& column : standings.columns) {
    out += "<th>";
    AppendNumber(out, column.task);
    if (!column.name.empty()) {
      out += "<span class=\"task\"><bdi>";
      AppendCp1251(out, column.name, Escape::kHtml);
      out += "</bdi></span>";
    }
    out += "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  for (const Row& row : standings.rows) {
    out += "<tr><td>";
    AppendNumber(out, static_cast<std::int64_t>(row.rank));
    out += "</td><td class=\"name\"><bdi>";
    AppendCp1251(out, standings.ParticipantOf(row).name, Escape::kHtml);
    out += "</bdi></td><td>";
    if (team) {
      AppendNumber(out, row.solved);
      out += "</td><td>";
      AppendNumber(out, row.penalty);
    } else {
      AppendNumber(out, row.total);
    }
    out += "</td>";
    // next is the first column not yet written. Cells must come in increasing column order, since
    // cell.column - next counts the empty cells before each one. With 6 columns and cells at 1 and
    // 4: one empty, a cell, two empty, a cell, then 6 - 5 = 1 empty.
    std::size_t next = 0;
    for (const Cell& cell : standings.CellsOf(row)) {
      kEmpty.AppendTo(out, cell.column - next);
      AppendHtmlCell(out, &cell, standings.type);
      next = cell.column + 1;
    }
    kEmpty.AppendTo(out, standings.columns.size() - next);
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n<p class=\"rules\">";
  out += RulesLine(standings.type, standings.count);
  out += "</p>\n</body>\n</html>\n";
  return out;
}

std::string StandingsSrk(const Standings& standings, const ContestInfo& contest) {
  const bool team = standings.type == ctTeam;
  std::string out;
  out.reserve(Room(standings, 128, 16, 48));
  static const Repeated kNulls(",{\"result\":null}");
  // 0.3.4 is the version that has the score sorter of individual tables.
  out += "{\"type\":\"general\",\"version\":\"0.3.4\",\n\"contest\":{\"title\":\"";
  if (contest.title.empty()) out += kUntitled;
  else AppendUtf8(out, contest.title, Escape::kJson);
  out += "\",\"startAt\":\"";
  out += StartAt(contest);
  out += "\",\"duration\":";
  AppendMinutes(out, contest.lengthMinutes);
  out += "},\n\"problems\":[";
  for (std::size_t c = 0; c < standings.columns.size(); ++c) {
    const TaskColumn& column = standings.columns[c];
    if (c > 0) out.push_back(',');
    out += "{\"alias\":\"";
    AppendNumber(out, column.task);
    out.push_back('"');
    if (!column.name.empty()) {
      out += ",\"title\":";
      AppendJsonCp1251(out, column.name);
    }
    out.push_back('}');
  }
  out += "],\n\"series\":[{\"title\":\"";
  out += kRankHeading;
  out += "\",\"rule\":{\"preset\":\"Normal\",\"options\":{}}}],\n";
  // Team tables are ranked by the ICPC algorithm with 20 minutes of penalty; individual tables are
  // ranked by score.
  if (team) out += "\"sorter\":{\"algorithm\":\"ICPC\",\"config\":{\"penalty\":[20,\"min\"]}},\n";
  else out += "\"sorter\":{\"algorithm\":\"score\",\"config\":{}},\n";
  out += "\"rows\":[";
  for (std::size_t r = 0; r < standings.rows.size(); ++r) {
    const Row& row = standings.rows[r];
    const std::string_view name = standings.ParticipantOf(row).name;
    out += r > 0 ? ",\n" : "\n";
    out += "{\"user\":{\"id\":";
    AppendJsonCp1251(out, name);
    out += ",\"name\":";
    AppendJsonCp1251(out, name);
    out += "},\"score\":{\"value\":";
    if (team) {
      AppendNumber(out, row.solved);
      out += ",\"time\":";
      AppendMinutes(out, row.penalty);
    } else {
      AppendNumber(out, row.total);
    }
    out += "},\"statuses\":[";
    // Every column has a status, null for an empty cell; commas between.
    std::size_t next = 0;
    // Writes null statuses up to column to. Only a row's first status goes without a leading
    // comma, so when nothing is written yet, one null is written bare and the rest come from
    // kNulls, each with its comma. With 4 columns and one cell at 2: null, then ,null, then ,cell,
    // and the final call adds ,null.
    const auto nulls = [&](std::size_t to) {
      if (next == to) return;
      if (next == 0) {
        out += "{\"result\":null}";
        ++next;
      }
      kNulls.AppendTo(out, to - next);
    };
    for (const Cell& c : standings.CellsOf(row)) {
      nulls(c.column);
      // A cell in column 0 is the row's first status and takes no comma; any other cell follows a
      // status already written.
      if (c.column > 0) out.push_back(',');
      next = c.column + 1;
      const Cell* cell = &c;
      if (team && cell->solved) {
        out += "{\"result\":\"AC\",\"time\":";
        // okTime is in seconds and is written in whole minutes, rounded down. tries counts the bad
        // tries before the Ok plus the Ok itself, widened first so the + 1 is done in 64 bits.
        AppendMinutes(out, cell->okTime / 60);
        out += ",\"tries\":";
        AppendNumber(out, std::int64_t{cell->badBefore} + 1);
        out.push_back('}');
      } else if (team) {
        out += "{\"result\":\"RJ\",\"tries\":";
        AppendNumber(out, cell->badBefore);
        out.push_back('}');
      } else {
        out += cell->score > 0 ? "{\"result\":\"AC\",\"score\":" : "{\"result\":\"RJ\",\"score\":";
        AppendNumber(out, cell->score);
        out += ",\"tries\":";
        AppendNumber(out, cell->submissions);
        out.push_back('}');
      }
    }
    // Fills the columns after the last cell; a table with no columns writes none.
    nulls(standings.columns.size());
    out += "]}";
  }
  out += "\n]}\n";
  return out;
}

std::string StandingsCsv(const Standings& standings) {
  const bool team = standings.type == ctTeam;
  std::string out;
  out.reserve(Room(standings, 48, 1, 16));
  static const Repeated kCommas(",");
  // The headings need no quoting: none holds a comma, quote or line break.
  out += kRankHeading;
  out.push_back(',');
  out += kNameHeading;
  out.push_back(',');
  if (team) {
    out += kSolvedHeading;
    out.push_back(',');
    out += kPenaltyHeading;
  } else {
    out += kTotalHeading;
  }
  for (const TaskColumn& column : standings.columns) {
    out.push_back(',');
    AppendCsvField(out, TaskHeading(column));
  }
  out += "\r\n";
  std::string field;
  for (const Row& row : standings.rows) {
    AppendNumber(out, static_cast<std::int64_t>(row.rank));
    out.push_back(',');
    AppendCsvField(out, Utf8OfCp1251(standings.ParticipantOf(row).name));
    out.push_back(',');
    if (team) {
      AppendNumber(out, row.solved);
      out.push_back(',');
      AppendNumber(out, row.penalty);
    } else {
      AppendNumber(out, row.total);
    }
    std::size_t next = 0;
    for (const Cell& c : standings.CellsOf(row)) {
      // One comma ends the previous field, and one more stands for each empty column skipped. A
      // cell at column 2 with next at 0 writes three commas, the first after the total.
      kCommas.AppendTo(out, c.column - next + 1);
      next = c.column + 1;
      const Cell* cell = &c;
      field = CellMark(cell, standings.type, TextForm::kUtf8);
      const std::string note = CellNote(cell, standings.type);
      if (!note.empty()) {
        // A team note follows the mark after a space; an individual note goes in parentheses.
        field += team ? " " : " (";
        field += note;
        if (!team) field += ")";
      }
      AppendCsvField(out, field);
    }
    // Each trailing empty column adds one comma, so every row has as many fields as the header.
    kCommas.AppendTo(out, standings.columns.size() - next);
    out += "\r\n";
  }
  return out;
}

}  // namespace wraithen
