// The files the table is written as: the HTML page (its rows, its rules line,
// and that no name or title can add markup), the srk JSON's strings, the CSV
// table's quoting, and the start as an ISO date and time.
#include "standings/writers.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generation/task_list.h"
#include "generation/text_lines.h"
#include "standings/phantom_reader.h"
#include "standings/standings.h"

namespace wraithen {
namespace {

// Kept behind a unique_ptr so that it never moves once built: BuildStandings is handed the address
// of this table's own task list, and that address stays the list's for as long as the table lives.
struct Table {
  std::string text;
  TaskList tasks;
  PhantomReading reading;
  Standings standings;
};

// The table of phantom lines, with the task list when one is given.
std::unique_ptr<Table> Build(const std::vector<std::string>& lines, CompetitionType type,
                             std::string_view taskText = {},
                             IndividualCount count = IndividualCount::kBest) {
  auto table = std::make_unique<Table>();
  // Each line gets CR LF, the last one too, so the reading sees whole lines only.
  for (const auto& line : lines) table->text += line + "\r\n";
  // An empty task text means no task list at all, and BuildStandings gets a null pointer; the
  // columns are then headed by number alone, as the individual checks below expect.
  const bool listed = !taskText.empty();
  if (listed) {
    // RebuildTaskList gives back a refusal only when it rejects the lines, so an empty result is
    // the expected one.
    EXPECT_FALSE(RebuildTaskList(table->tasks, SplitLines(taskText)));
  }
  table->reading = ReadPhantoms(table->text, type);
  // Every line given must be read into a phantom; a line left unread would quietly change every
  // expectation below.
  EXPECT_TRUE(table->reading.unread.empty());
  table->standings =
      BuildStandings(table->reading.phantoms, {type, count, listed ? &table->tasks : nullptr});
  return table;
}

// Sidorova's Bad at 0:40 comes before her Ok at 1:02:31, so task 1 takes two tries: 62 minutes
// plus 20 for the wrong try gives a penalty of 82. Petrov's Ok at 0:12:05 costs 12, so with one
// task each he ranks above her. Ivanov has only a Bad, so he solves nothing and comes last.
const std::vector<std::string> kWorkedExample = {
    "01:02:31,Sidorova_ZQ21,---,---,1,Ok,100", "00:40:00,Sidorova_ZQ21,---,---,1,Bad,0",
    "00:12:05,Petrov_ZQ17,---,---,2,Ok,10", "00:50:00,Ivanov_ZQ3,---,---,2,Bad,0"};

ContestInfo Contest(std::string_view title) {
  ContestInfo contest;
  contest.title = title;
  contest.year = 2026;
  contest.month = 12;
  contest.day = 17;
  // 9 hours past midnight with an offset of 180 minutes: the "2026-12-17T09:00:00+03:00" that the
  // srk check expects.
  contest.startSeconds = 9 * 3600;
  contest.utcOffsetMinutes = 180;
  contest.lengthMinutes = 300;
  return contest;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// --- HTML ------------------------------------------------------------------------

TEST(StandingsHtml, RowsCellsAndTheRulesLine) {
  // "Sum" and "Max" name tasks 1 and 2 in list order, and appear after each number in the header.
  const auto team = Build(kWorkedExample, ctTeam, "Sum\r\nMax");
  const std::string page = StandingsHtml(team->standings, Contest("ZQ"));
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"ru\">"));
  EXPECT_TRUE(Contains(page, "<title>ZQ</title>"));
  EXPECT_TRUE(Contains(page,
                       "<thead><tr><th>Место</th><th>Участник</th><th>Решено</th><th>Штраф</th>"
                       "<th>1<span class=\"task\"><bdi>Sum</bdi></span></th>"
                       "<th>2<span class=\"task\"><bdi>Max</bdi></span></th></tr></thead>"));
  // No wrong try before the Ok shows a bare "+"; the time is shown in hours and minutes, so
  // 0:12:05 loses its seconds.
  EXPECT_TRUE(Contains(page,
                       "<tr><td>1</td><td class=\"name\"><bdi>Petrov_ZQ17</bdi></td><td>1</td>"
                       "<td>12</td><td></td><td class=\"ok\">+<small>0:12</small></td></tr>"));
  EXPECT_TRUE(Contains(page,
                       "<tr><td>2</td><td class=\"name\"><bdi>Sidorova_ZQ21</bdi></td><td>1</td>"
                       "<td>82</td><td class=\"ok\">+1<small>1:02</small></td><td></td></tr>"));
  EXPECT_TRUE(Contains(page,
                       "<tr><td>3</td><td class=\"name\"><bdi>Ivanov_ZQ3</bdi></td><td>0</td>"
                       "<td>0</td><td></td><td class=\"no\">\u22121</td></tr>"));
  EXPECT_TRUE(Contains(page,
                       "<p class=\"rules\">по правилам ICPC: задачи, затем штраф (20 минут за "
                       "попытку до первого Ok)</p>"));
  // Printable, and nothing that runs or loads.
  EXPECT_TRUE(Contains(page, "@media print"));
  // Together with the Content-Security-Policy meta tag among the page's tags, this keeps the page
  // from running or fetching anything.
  for (const std::string_view banned :
       {"<script", "<link", "<img", "url(", "@import", "http:", "https:"})
    EXPECT_FALSE(Contains(page, banned)) << banned;

  // Individual lines carry no time. A scores 30, then 70; with the best result counted, the cell
  // shows 70 with its 2 tries. B's single 0 is marked "no".
  const auto best = Build({"A,---,---,1,30", "A,---,---,1,70", "B,---,---,1,0"}, ctIndividual);
  // An empty title gives the default page title and drops the heading altogether.
  const std::string individual = StandingsHtml(best->standings, Contest(""));
  EXPECT_TRUE(Contains(individual, "<title>Таблица результатов</title>"));
  EXPECT_FALSE(Contains(individual, "<h1>"));
  EXPECT_TRUE(Contains(individual, "<th>Место</th><th>Участник</th><th>Сумма</th><th>1</th>"));
  EXPECT_TRUE(Contains(individual, "<td>70</td><td class=\"ok\">70<small>2</small></td>"));
  EXPECT_TRUE(Contains(individual, "<td>0</td><td class=\"no\">0<small>1</small></td>"));
  EXPECT_TRUE(Contains(
      individual, "<p class=\"rules\">по сумме баллов: лучший результат по каждой задаче</p>"));
  const auto last = Build({"A,---,---,1,30"}, ctIndividual, {}, IndividualCount::kLast);
  EXPECT_TRUE(Contains(StandingsHtml(last->standings, Contest("")),
                       "по сумме баллов: последний результат по каждой задаче"));
}

// The tags a page is made of: anything else in one means a name or a title
// made markup of its own.
const std::set<std::string, std::less<>> kPageTags = {
    "<!DOCTYPE html>",
    "<html lang=\"ru\">",
    "</html>",
    "<head>",
    "</head>",
    "<body>",
    "</body>",
    "<meta charset=\"utf-8\">",
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
    "'unsafe-inline'\">",
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
    "<title>",
    "</title>",
    "<style>",
    "</style>",
    "<h1>",
    "</h1>",
    "<bdi>",
    "</bdi>",
    "<table>",
    "</table>",
    "<thead>",
    "</thead>",
    "<tbody>",
    "</tbody>",
    "<tr>",
    "</tr>",
    "<th>",
    "</th>",
    "<td>",
    "<td class=\"name\">",
    "<td class=\"ok\">",
    "<td class=\"no\">",
    "</td>",
    "<span class=\"task\">",
    "</span>",
    "<small>",
    "</small>",
    "<p class=\"rules\">",
    "</p>"};

// Every tag of `page` is one of the page's own, and no ">" or "<" stands
// outside a tag.
void ExpectOnlyPageTags(const std::string& page) {
  // The loop walks the page from tag to tag. Before each tag, the next '>' must not come before
  // the next '<'. A tag runs from its '<' to the first '>' after it, must be one of kPageTags, and
  // may hold no other '<'. The set's transparent comparator lets the string_view be looked up
  // without a copy.
  std::size_t at = 0;
  while (at < page.size()) {
    const std::size_t open = page.find('<', at);
    const std::size_t stray = page.find('>', at);
    ASSERT_TRUE(stray == std::string::npos || (open != std::string::npos && open < stray))
        << "a '>' outside a tag at " << stray;
    if (open == std::string::npos) return;
    const std::size_t close = page.find('>', open);
    ASSERT_NE(close, std::string::npos);
    const std::string_view tag(page.data() + open, close - open + 1);
    ASSERT_TRUE(kPageTags.count(tag)) << "tag " << tag;
    ASSERT_EQ(std::string_view(page.data() + open + 1, close - open - 1).find('<'),
              std::string_view::npos);
    at = close + 1;
  }
}

TEST(StandingsHtml, NoNameOrTitleMakesMarkup) {
  // Each name ends in _ZQn, so the expectations can find its cell. The score field is left empty.
  const std::vector<std::string> hostile = {
      "00:01:00,<script>alert(1)</script>_ZQ1,---,---,1,Ok,",
      "00:02:00,\" onmouseover=\"x_ZQ2,---,---,1,Ok,",
      "00:03:00,a & b 'c' &amp;_ZQ3,---,---,1,Bad,",
      "00:04:00,</td></tr></table><img src=x>_ZQ4,---,---,1,Bad,",
      // Control characters, which HTML does not allow, and the bytes of a
      // right-to-left override's UTF-8 read as Windows-1251.
      "00:05:00,\x01\x7f\x98\xe2\x80\xae_ZQ5,---,---,1,Bad,",
  };
  // The task titles carry markup too, so the header cells are checked along with the names.
  const auto table = Build(hostile, ctTeam, "<b>Sum</b> & \"Max\"");
  // A title with markup, a right-to-left override and broken UTF-8.
  const std::string page =
      StandingsHtml(table->standings, Contest("\xe2\x80\xae<i>ZQ</i> & \xff\xc3 \x01"));
  ExpectOnlyPageTags(page);
  EXPECT_TRUE(Contains(page, "<bdi>&lt;script&gt;alert(1)&lt;/script&gt;_ZQ1</bdi>"));
  EXPECT_TRUE(Contains(page, "<bdi>&quot; onmouseover=&quot;x_ZQ2</bdi>"));
  // Every '&' is escaped, even one that already starts an entity, so "&amp;" shows as written. The
  // single quote becomes &#39;.
  EXPECT_TRUE(Contains(page, "<bdi>a &amp; b &#39;c&#39; &amp;amp;_ZQ3</bdi>"));
  // Names are read one byte per character. The first three bytes are not allowed in HTML, so each
  // becomes U+FFFD. The last three become the three characters shown, none of them an override.
  EXPECT_TRUE(Contains(page, "<bdi>\uFFFD\uFFFD\uFFFD\u0432\u0402\u00ae_ZQ5</bdi>"));
  EXPECT_TRUE(Contains(page, "<bdi>&lt;b&gt;Sum&lt;/b&gt; &amp; &quot;Max&quot;</bdi>"));
  // The title's override stays inside its own isolate; broken bytes and
  // control characters become U+FFFD.
  EXPECT_TRUE(
      Contains(page, "<h1><bdi>\u202e&lt;i&gt;ZQ&lt;/i&gt; &amp; \uFFFD\uFFFD \uFFFD</bdi></h1>"));
  // The title element has no bdi around it, yet gets the same escaping and replacement.
  EXPECT_TRUE(
      Contains(page, "<title>\u202e&lt;i&gt;ZQ&lt;/i&gt; &amp; \uFFFD\uFFFD \uFFFD</title>"));
}

// --- srk ---------------------------------------------------------------------------

TEST(StandingsSrk, ContestProblemsRowsAndStatuses) {
  const auto team = Build(kWorkedExample, ctTeam, "Sum\r\nMax");
  const std::string json = StandingsSrk(team->standings, Contest("ZQ"));
  EXPECT_TRUE(Contains(json,
                       "\"contest\":{\"title\":\"ZQ\",\"startAt\":\"2026-12-17T09:00:00+03:00\","
                       "\"duration\":[300,\"min\"]}"));
  EXPECT_TRUE(Contains(json,
                       "\"problems\":[{\"alias\":\"1\",\"title\":\"Sum\"},{\"alias\":\"2\","
                       "\"title\":\"Max\"}]"));
  EXPECT_TRUE(
      Contains(json, "\"sorter\":{\"algorithm\":\"ICPC\",\"config\":{\"penalty\":[20,\"min\"]}}"));
  // "time" is the minute of the Ok (62), and "tries" counts the Ok itself (2). The score's time of
  // 82 adds the 20 minutes for the wrong try.
  EXPECT_TRUE(Contains(json,
                       "{\"user\":{\"id\":\"Sidorova_ZQ21\",\"name\":\"Sidorova_ZQ21\"},"
                       "\"score\":{\"value\":1,\"time\":[82,\"min\"]},\"statuses\":["
                       "{\"result\":\"AC\",\"time\":[62,\"min\"],\"tries\":2},"
                       "{\"result\":null}]}"));
  // Ivanov's rejected task has a try count but no time, and his untouched task is null.
  EXPECT_TRUE(Contains(json, "\"statuses\":[{\"result\":null},{\"result\":\"RJ\",\"tries\":1}]}"));

  const auto best = Build({"A,---,---,1,30", "A,---,---,1,70", "B,---,---,1,0"}, ctIndividual);
  const std::string individual = StandingsSrk(best->standings, Contest("ZQ"));
  EXPECT_TRUE(Contains(individual, "\"sorter\":{\"algorithm\":\"score\",\"config\":{}}"));
  // Individual rows carry a score and no time, both in the total and in each status.
  EXPECT_TRUE(Contains(individual,
                       "\"score\":{\"value\":70},\"statuses\":[{\"result\":\"AC\","
                       "\"score\":70,\"tries\":2}]"));
  EXPECT_TRUE(Contains(individual,
                       "\"score\":{\"value\":0},\"statuses\":[{\"result\":\"RJ\","
                       "\"score\":0,\"tries\":1}]"));
}

TEST(StandingsSrk, StringsEscaped) {
  // Backslash, quote, control bytes, tab, DEL, a byte above 0x7f, and the characters that matter
  // in HTML: only the JSON-significant ones may change.
  const auto table = Build({"00:01:00,\"q\"\\/\x01\t\x7f\x98<&>_ZQ1,---,---,1,Ok,"}, ctTeam);
  // The literal is split because 'b' and 'c' are hex digits; without the split they would be read
  // into the \xa8 and \xa9 escapes.
  const std::string json = StandingsSrk(table->standings, Contest("a\xe2\x80\xa8"
                                                                  "b\xe2\x80\xa9"
                                                                  "c\"\n\xff"));
  EXPECT_TRUE(Contains(json, "\"name\":\"\\\"q\\\"\\\\/\\u0001\\u0009\\u007f\\u0098<&>_ZQ1\""));
  // U+2028 and U+2029 are escaped even though JSON allows them raw. The \xff is not valid UTF-8
  // and becomes a literal U+FFFD.
  EXPECT_TRUE(Contains(json, "\"title\":\"a\\u2028b\\u2029c\\\"\\u000a\uFFFD\""));
  // Nothing below U+0020 stands in the text as it is, besides the line breaks
  // between the rows.
  for (const char c : json) {
    // '\n' is the one exception, as it separates the rows.
    if (c != '\n') {
      EXPECT_GE(static_cast<unsigned char>(c), 0x20u);
    }
  }
}

// --- CSV ---------------------------------------------------------------------------

TEST(StandingsCsv, HeaderRowsAndQuoting) {
  const auto team = Build(kWorkedExample, ctTeam, "Sum\r\nMax, the \"big\" one");
  // A cell starting with '+' gets an apostrophe; "+ 0:12" has a blank where the count of wrong
  // tries would be. The minus sign U+2212 needs none. The second header cell holds a comma and
  // quotes, so it is quoted with each quote doubled.
  EXPECT_EQ(StandingsCsv(team->standings),
            "Место,Участник,Решено,Штраф,1 Sum,\"2 Max, the \"\"big\"\" one\"\r\n"
            "1,Petrov_ZQ17,1,12,,'+ 0:12\r\n"
            "2,Sidorova_ZQ21,1,82,'+1 1:02,\r\n"
            "3,Ivanov_ZQ3,0,0,,\u22121\r\n");

  // Names with commas, quotes and line-like bytes are quoted; one that a
  // spreadsheet would take for a formula gets an apostrophe first.
  const auto names = Build({"A\"b\",c,---,---,1,20", "=HYPERLINK(\"x\")_ZQ1,---,---,1,10",
                            "@x,---,---,1,5", "-1,---,---,1,"},
                           ctIndividual);
  EXPECT_EQ(StandingsCsv(names->standings),
            "Место,Участник,Сумма,1\r\n"
            "1,\"A\"\"b\"\",c\",20,20 (1)\r\n"
            "2,\"'=HYPERLINK(\"\"x\"\")_ZQ1\",10,10 (1)\r\n"
            "3,'@x,5,5 (1)\r\n"
            "4,'-1,0,0 (1)\r\n");
}

// --- the start ---------------------------------------------------------------------

struct StartCase {
  const char* label;
  int year, month, day;
  // May exceed a day; the extra hours carry into the date.
  std::int64_t seconds;
  // In minutes east of UTC; negative west of it.
  int offset;
  const char* expected;
};

class StartsAt : public testing::TestWithParam<StartCase> {};

TEST_P(StartsAt, AsAnIsoDateAndTime) {
  const StartCase& c = GetParam();
  ContestInfo contest;
  contest.year = c.year;
  contest.month = c.month;
  contest.day = c.day;
  contest.startSeconds = c.seconds;
  contest.utcOffsetMinutes = c.offset;
  EXPECT_EQ(StartAt(contest), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Days, StartsAt,
    testing::Values(
        StartCase{"morning", 2026, 12, 17, 9 * 3600, 180, "2026-12-17T09:00:00+03:00"},
        StartCase{"seconds", 2026, 12, 17, 9 * 3600 + 5, 0, "2026-12-17T09:00:05+00:00"},
        StartCase{"past_midnight", 2026, 12, 31, 25 * 3600, 180, "2027-01-01T01:00:00+03:00"},
        StartCase{"leap_day", 2024, 2, 28, 24 * 3600 + 60, 180, "2024-02-29T00:01:00+03:00"},
        StartCase{"west_of_greenwich", 2026, 1, 1, 0, -330, "2026-01-01T00:00:00-05:30"}),
    [](const auto& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace wraithen
