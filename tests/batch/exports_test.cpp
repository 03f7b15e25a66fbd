// The batch command's standings and exchange formats: each file as the
// writers give it for the same standings, the phantom output beside them
// unchanged, a phantom file read in place of a protocol, the refusals, and
// the table's findings printed against the file they come from.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "generation/task_list.h"
#include "generation/text_lines.h"
#include "io/byte_view.h"
#include "io/cp1251.h"
#include "standings/exchange.h"
#include "standings/phantom_reader.h"
#include "standings/standings.h"
#include "standings/writers.h"
#include "tests/support/batch_run.h"
#include "tests/support/gtest_files.h"
#include "tests/support/protocol.h"
#include "tests/support/special_files.h"

namespace wraithen {
namespace {

const QString kExamples = QStringLiteral(WRAITHEN_EXAMPLES_DIR);

using test::BatchRun;
using test::ReadBytes;
using test::RunWith;
using test::Write;

// The system's time zone for a test, put back after it.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* previous = std::getenv("TZ")) previous_ = previous;
    Set(zone);
  }
  ~TimeZone() {
    if (previous_) {
      Set(previous_->c_str());
    } else {
      Set(nullptr);
    }
  }

 private:
  static void Set(const char* zone) {
    if (zone) {
      qputenv("TZ", zone);
    } else {
      qunsetenv("TZ");
    }
#ifdef _WIN32
    _tzset();
#else
    tzset();
#endif
  }

  std::optional<std::string> previous_;
};

std::string Text(const QByteArray& bytes) { return bytes.toStdString(); }

// What a file of each kind holds, as the writers give it for `phantoms` of
// `type` read back, the columns named by `tasks` (none: by number).
struct Written {
  std::string html, srk, csv, ghosts, feed;
};

Written WritersGive(const QByteArray& phantoms, CompetitionType type, const QByteArray* tasks,
                    const std::string& title, int year, int month, int day,
                    std::optional<std::int64_t> length, std::int64_t startSeconds = 9 * 3600,
                    IndividualCount count = IndividualCount::kBest) {
  TaskList list;
  if (tasks) {
    EXPECT_FALSE(RebuildTaskList(list, SplitLines(AsStringView(*tasks))));
  }
  const PhantomReading reading = ReadPhantoms(AsStringView(phantoms), type);
  EXPECT_TRUE(reading.unread.empty());
  StandingsOptions options;
  options.type = type;
  options.count = count;
  options.tasks = tasks ? &list : nullptr;
  const Standings standings = BuildStandings(reading.phantoms, options);
  ContestInfo contest;
  contest.title = title;
  contest.year = year;
  contest.month = month;
  contest.day = day;
  contest.startSeconds = startSeconds;
  contest.utcOffsetMinutes = 0;  // the tests' zone is UTC
  contest.lengthMinutes = length.value_or(DefaultLengthMinutes(standings));
  Written written{StandingsHtml(standings, contest),
                  StandingsSrk(standings, contest),
                  StandingsCsv(standings),
                  {},
                  {}};
  if (type == ctTeam) {
    FindingList ignored;
    EXPECT_EQ(WriteGymGhosts(standings, contest, written.ghosts, ignored), ExchangeRefusal::kNone);
    EXPECT_EQ(WriteEventFeed(standings, contest, written.feed, ignored), ExchangeRefusal::kNone);
  }
  return written;
}

// The args as one line, for messages.
std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const std::string& arg : args) shown += " " + arg;
  return shown;
}

class ExportsTest : public testing::Test {
 protected:
  std::string Path(const QString& name) const { return dir_.filePath(name).toStdString(); }
  std::string Tasks() const { return (kExamples + "/tasks.txt").toStdString(); }
  std::string Protocol() const { return (kExamples + "/protocol.txt").toStdString(); }
  QByteArray TaskBytes() const { return ReadBytes(kExamples + "/tasks.txt"); }
  QByteArray Phantoms(const char* form) const {
    return ReadBytes(kExamples + "/expected/" + form + "/phantoms.txt");
  }
  QStringList Files() const {
    return QDir(dir_.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
  }

  TimeZone zone_{"UTC0"};
  QTemporaryDir dir_;
};

// Every file as the writers give it for the standings of the run's phantom
// lines, or of the phantom file read in place of the protocol.
TEST_F(ExportsTest, WritesEachFileAsTheWritersGiveIt) {
  const QByteArray tasks = TaskBytes();
  const std::string title = "Кубок «Осень», \"финал\"";
  const Written team = WritersGive(Phantoms("team"), ctTeam, &tasks, title, 2026, 12, 17, 300);
  const Written numbered = WritersGive(Phantoms("team"), ctTeam, nullptr, title, 2026, 12, 17, 300);
  const Written individual =
      WritersGive(Phantoms("individual"), ctIndividual, &tasks, title, 2026, 12, 17, 300);
  Write(dir_.filePath("team.txt"), Phantoms("team"));
  Write(dir_.filePath("individual.txt"), Phantoms("individual"));
  const std::vector<std::string> contest = {"--title",    title,      "--date",
                                            "2026-12-17", "--length", "5:00"};
  const struct {
    const char* name;
    std::vector<std::string> input;
    const char* file;
    std::vector<std::string> format;  // --standings-format and its value, or empty
    std::string expected;
  } cases[] = {
      {"a page", {"--protocol", Protocol()}, "table.html", {}, team.html},
      {"a page by .HTM", {"--protocol", Protocol()}, "table.HTM", {}, team.html},
      {"the srk JSON", {"--protocol", Protocol()}, "table.json", {}, team.srk},
      {"a CSV table", {"--protocol", Protocol()}, "table.csv", {}, team.csv},
      {"a format named for another extension",
       {"--protocol", Protocol()},
       "table.txt",
       {"--standings-format", "csv"},
       team.csv},
      {"the format named over the extension",
       {"--protocol", Protocol()},
       "table.json",
       {"--standings-format", "html"},
       team.html},
      {"the ghosts", {"--protocol", Protocol()}, "ghosts.dat", {}, team.ghosts},
      {"the event feed", {"--protocol", Protocol()}, "event-feed.ndjson", {}, team.feed},
      {"an individual page",
       {"--type", "individual", "--protocol", Protocol()},
       "table.html",
       {},
       individual.html},
      {"an individual srk",
       {"--type", "individual", "--protocol", Protocol()},
       "table.json",
       {},
       individual.srk},
      {"a phantom file's srk, columns by number",
       {"--phantoms", Path("team.txt")},
       "table.json",
       {},
       numbered.srk},
      {"a phantom file's page, columns named",
       {"--phantoms", Path("team.txt"), "--tasks", Tasks()},
       "table.html",
       {},
       team.html},
      {"a phantom file's feed", {"--phantoms", Path("team.txt")}, "feed.ndjson", {}, numbered.feed},
      {"an individual phantom file's CSV",
       {"--type", "individual", "--phantoms", Path("individual.txt"), "--tasks", Tasks()},
       "table.csv",
       {},
       individual.csv},
  };
  for (const auto& c : cases) {
    const QString file = QString::fromLatin1(c.file);
    const bool feed = file.endsWith(u".ndjson");
    const bool ghosts = file.endsWith(u".dat");
    std::vector<std::string> args = {"--type", "team"};
    if (std::find(c.input.begin(), c.input.end(), "--protocol") != c.input.end()) {
      args.insert(args.end(), {"--tasks", Tasks(), "--output", Path("phantoms.txt")});
    }
    args.insert(args.end(), c.input.begin(), c.input.end());
    args.insert(args.end(), contest.begin(), contest.end());
    args.insert(args.end(), {feed     ? "--event-feed"
                             : ghosts ? "--ghosts"
                                      : "--standings",
                             Path(file)});
    args.insert(args.end(), c.format.begin(), c.format.end());
    const BatchRun run = RunWith(args);
    EXPECT_EQ(run.status, kExitOk) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_TRUE(Text(ReadBytes(dir_.filePath(file))) == c.expected) << c.name;
    QFile::remove(dir_.filePath(file));
  }
}

// An individual table counts each task's best result, or with --count last
// the last submission's: the first phantom line of a run, which the
// generator writes in reverse protocol order.
TEST_F(ExportsTest, CountsTheBestOrTheLastResult) {
  const QByteArray phantoms =
      "Ann_ZQ1,---,---,1,50\r\nAnn_ZQ1,---,---,1,80\r\nBob_ZQ2,---,---,1,60\r\n";
  Write(dir_.filePath("individual.txt"), phantoms);
  for (const auto& [count, word] :
       {std::pair{IndividualCount::kBest, "best"}, std::pair{IndividualCount::kLast, "last"}}) {
    const Written expected =
        WritersGive(phantoms, ctIndividual, nullptr, "ZQ", 2026, 12, 17, 60, 9 * 3600, count);
    const BatchRun run = RunWith({"--type", "individual", "--phantoms", Path("individual.txt"),
                                  "--count", word, "--standings", Path("table.csv")});
    EXPECT_EQ(run.status, kExitOk) << word << ": " << run.err;
    EXPECT_TRUE(Text(ReadBytes(dir_.filePath("table.csv"))) == expected.csv) << word;
  }
  // The two counts rank the two participants the other way round.
  const Written best = WritersGive(phantoms, ctIndividual, nullptr, "ZQ", 2026, 12, 17, 60);
  const Written last = WritersGive(phantoms, ctIndividual, nullptr, "ZQ", 2026, 12, 17, 60,
                                   9 * 3600, IndividualCount::kLast);
  EXPECT_LT(best.csv.find("Ann_ZQ1"), best.csv.find("Bob_ZQ2"));
  EXPECT_GT(last.csv.find("Ann_ZQ1"), last.csv.find("Bob_ZQ2"));
}

// Beside the exports, the phantom lines go where they always went: to
// standard output without --output, to the two files with it.
TEST_F(ExportsTest, ThePhantomOutputStaysAsItWas) {
  const std::vector<std::string> run = {"--type",      "team",       "--tasks",  Tasks(),
                                        "--protocol",  Protocol(),   "--ghosts", Path("g.dat"),
                                        "--standings", Path("t.csv")};
  const BatchRun printed = RunWith(run);
  EXPECT_EQ(printed.status, kExitOk) << printed.err;
  EXPECT_EQ(QByteArray::fromStdString(printed.out), Phantoms("team"));
  EXPECT_EQ(printed.err, "");
  EXPECT_EQ(Files(), QStringList({"g.dat", "t.csv"}));

  std::vector<std::string> toFiles = run;
  toFiles.insert(toFiles.end(), {"--output", Path("phantoms.txt"), "--event-feed", "-"});
  const BatchRun written = RunWith(toFiles);
  EXPECT_EQ(written.status, kExitOk) << written.err;
  EXPECT_EQ(ReadBytes(dir_.filePath("phantoms.txt")), Phantoms("team"));
  EXPECT_EQ(ReadBytes(dir_.filePath("fantoms.cfg")),
            ReadBytes(kExamples + "/expected/team/fantoms.cfg"));
  // The one output on standard output is the feed.
  EXPECT_EQ(written.out.rfind("{\"type\":\"contest\"", 0), 0u) << written.out;
  EXPECT_EQ(Files(), QStringList({"fantoms.cfg", "g.dat", "phantoms.txt", "t.csv"}));
}

// "-" writes an export to standard output, the only output there.
TEST_F(ExportsTest, WritesOneExportToStandardOutput) {
  const QByteArray tasks = TaskBytes();
  const QDate today = QDate::currentDate();
  const Written written = WritersGive(Phantoms("team"), ctTeam, &tasks, "ZQ", today.year(),
                                      today.month(), today.day(), std::nullopt);
  Write(dir_.filePath("ph.txt"), Phantoms("team"));
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"--standings", "-", "--standings-format", "json"}, written.srk},
      {{"--standings", "-", "--standings-format", "html"}, written.html},
      {{"--standings", "-", "--standings-format", "csv"}, written.csv},
      {{"--ghosts", "-"}, written.ghosts},
      {{"--event-feed", "-", "--standings", Path("t.csv")}, written.feed},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--type", "team",       "--tasks",
                                     Tasks(),  "--phantoms", Path("ph.txt")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const BatchRun run = RunWith(args);
    // Written at midnight, the default day could be the next one.
    if (QDate::currentDate() != today) GTEST_SKIP() << "the day changed during the test";
    EXPECT_EQ(run.status, kExitOk) << Shown(args) << ": " << run.err;
    EXPECT_TRUE(run.out == c.expected) << Shown(args) << ":\n" << run.out;
  }
}

// The exports' title is --name's value unless --title is given; the day is
// today unless --date is; the length the last submission rounded up to the
// hour unless --length is.
TEST_F(ExportsTest, TakesTheTitleDateAndLengthFromTheirDefaults) {
  const QDate today = QDate::currentDate();
  const auto srk = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {
        "--type",   "team",         "--tasks",     Tasks(), "--protocol",         Protocol(),
        "--output", Path("ph.txt"), "--standings", "-",     "--standings-format", "json"};
    args.insert(args.end(), extra.begin(), extra.end());
    const BatchRun run = RunWith(args);
    EXPECT_EQ(run.status, kExitOk) << run.err;
    return run.out;
  };
  const std::string byName = srk({"--name", "Призраки"});
  const std::string given = srk({"--name", "Призраки", "--title", "Кубок", "--date", "2027-01-02",
                                 "--length", "0:45", "--start", "08:30"});
  if (QDate::currentDate() != today) GTEST_SKIP() << "the day changed during the test";
  const std::string day = today.toString(u"yyyy-MM-dd"_qs).toStdString();
  // The sample's last submission is at 1:02:31.
  EXPECT_NE(byName.find("\"title\":\"Призраки\",\"startAt\":\"" + day +
                        "T09:00:00+00:00\",\"duration\":[120,\"min\"]"),
            std::string::npos)
      << byName;
  EXPECT_NE(given.find("\"title\":\"Кубок\",\"startAt\":\"2027-01-02T08:30:00+00:00\","
                       "\"duration\":[45,\"min\"]"),
            std::string::npos)
      << given;
}

// The start's offset from UTC is the system time zone's at that day and
// time: the summer's and the winter's differ, and a start past midnight
// falls on the next day, in its offset.
TEST_F(ExportsTest, DatesTheStartInTheSystemsTimeZone) {
  const struct {
    const char* zone;
    const char* date;
    const char* start;
    const char* startAt;
  } cases[] = {
      {"UTC0", "2026-12-17", "09:00", "2026-12-17T09:00:00+00:00"},
      {"MSK-3", "2026-12-17", "09:00", "2026-12-17T09:00:00+03:00"},
      {"IST-5:30", "2026-07-01", "23:30", "2026-07-01T23:30:00+05:30"},
      {"NPT-5:45", "2026-07-01", "9:00", "2026-07-01T09:00:00+05:45"},
      {"HST10", "2026-07-01", "9:00", "2026-07-01T09:00:00-10:00"},
#ifndef _WIN32
      // Daylight saving time by the zone's own rules.
      {"America/New_York", "2026-01-15", "09:00", "2026-01-15T09:00:00-05:00"},
      {"America/New_York", "2026-07-15", "09:00", "2026-07-15T09:00:00-04:00"},
      // 2026-03-08 is the day the clocks go forward, at 2:00.
      {"America/New_York", "2026-03-08", "01:30", "2026-03-08T01:30:00-05:00"},
      {"America/New_York", "2026-03-08", "26:30", "2026-03-09T02:30:00-04:00"},
      {"Europe/Moscow", "2026-07-01", "09:00", "2026-07-01T09:00:00+03:00"},
#endif
  };
  Write(dir_.filePath("ph.txt"), Phantoms("team"));
  for (const auto& c : cases) {
    const TimeZone zone(c.zone);
    const BatchRun srk =
        RunWith({"--type", "team", "--phantoms", Path("ph.txt"), "--date", c.date, "--start",
                 c.start, "--standings", "-", "--standings-format", "json"});
    EXPECT_EQ(srk.status, kExitOk) << c.zone << ": " << srk.err;
    EXPECT_NE(srk.out.find(std::string("\"startAt\":\"") + c.startAt + "\""), std::string::npos)
        << c.zone << " " << c.date << " " << c.start << ":\n"
        << srk.out;
    // The feed says the same, with milliseconds.
    std::string feedStart = c.startAt;
    feedStart.insert(19, ".000");
    const BatchRun feed = RunWith({"--type", "team", "--phantoms", Path("ph.txt"), "--date", c.date,
                                   "--start", c.start, "--event-feed", "-"});
    EXPECT_EQ(feed.status, kExitOk) << c.zone << ": " << feed.err;
    EXPECT_NE(feed.out.find("\"start_time\":\"" + feedStart + "\""), std::string::npos)
        << c.zone << " " << c.date << " " << c.start << ":\n"
        << feed.out.substr(0, feed.out.find('\n'));
  }
}

// Bad usage, refused before anything is read or written, with the usage
// after the message; a check is refused alike.
TEST_F(ExportsTest, RefusesOptionsThatCannotBeMet) {
  Write(dir_.filePath("ph.txt"), Phantoms("team"));
  const std::string phantoms = Path("ph.txt");
  const std::vector<std::string> protocol = {"--tasks", Tasks(), "--protocol", Protocol()};
  const struct {
    std::vector<std::string> args;  // after --type team unless they give a type
    std::string message;
    bool checked = true;  // refused with --check too
  } cases[] = {
      {{"--type", "individual", "--phantoms", phantoms, "--ghosts", Path("g.dat")},
       "--ghosts with --type individual: these formats take team competitions"},
      {{"--type", "individual", "--tasks", Tasks(), "--protocol", Protocol(), "--output",
        Path("o.txt"), "--event-feed", Path("f.ndjson")},
       "--event-feed with --type individual: these formats take team competitions"},
      // Two outputs on standard output.
      {{"--tasks", Tasks(), "--protocol", Protocol(), "--ghosts", "-"},
       "only one output can go to standard output, and the phantom lines (without --output) and "
       "--ghosts - both would"},
      {{"--tasks", Tasks(), "--protocol", Protocol(), "--output", "-", "--standings", "-",
        "--standings-format", "csv"},
       "only one output can go to standard output, and the phantom lines (without --output) and "
       "--standings - both would"},
      {{"--phantoms", phantoms, "--ghosts", "-", "--event-feed", "-"},
       "only one output can go to standard output, and --ghosts - and --event-feed - both would"},
      // --standings' format.
      {{"--phantoms", phantoms, "--standings", "-"},
       "--standings - needs --standings-format html|json|csv"},
      {{"--phantoms", phantoms, "--standings", Path("t.txt")},
       "--standings " + Path("t.txt") + ": its extension is none of .html, .json and .csv"},
      {{"--phantoms", phantoms, "--standings", Path("t")}, "its extension is none of"},
      {{"--phantoms", phantoms, "--standings", Path("t.json"), "--standings-format", "xml"},
       "--standings-format must be html, json or csv, not xml"},
      {{"--phantoms", phantoms, "--standings", Path("t.json"), "--standings-format", "JSON"},
       "--standings-format must be html, json or csv, not JSON"},
      {{"--phantoms", phantoms, "--ghosts", Path("g.dat"), "--standings-format", "csv"},
       "--standings-format needs --standings"},
      // --phantoms in place of a protocol.
      {{"--phantoms", phantoms, "--tasks", Tasks(), "--protocol", Protocol(), "--ghosts",
        Path("g.dat")},
       "--phantoms is read in place of a protocol: give --protocol or --phantoms"},
      {{"--phantoms", phantoms, "--output", Path("o.txt"), "--ghosts", Path("g.dat")},
       "--phantoms makes no phantom lines, so --output has nothing to write"},
      {{"--phantoms", phantoms, "--output", "-", "--ghosts", Path("g.dat")},
       "--phantoms makes no phantom lines, so --output has nothing to write"},
      // A check needs none.
      {{"--phantoms", phantoms},
       "--phantoms needs an output to write: --standings, --ghosts or --event-feed",
       false},
      // Two outputs to one file, or an output onto an input.
      {{"--phantoms", phantoms, "--standings", Path("x.csv"), "--ghosts", Path("./x.csv")},
       "--standings and --ghosts name the same file, " + Path("./x.csv")},
      {{"--tasks", Tasks(), "--protocol", Protocol(), "--output", Path("o.txt"), "--standings",
        Path("fantoms.cfg"), "--standings-format", "csv"},
       "the companion file of --output and --standings name the same file"},
      {{"--tasks", Tasks(), "--protocol", Protocol(), "--output", Path("o.txt"), "--event-feed",
        Path("O.TXT")},
       "--output and --event-feed name the same file"},
      {{"--phantoms", phantoms, "--standings", phantoms, "--standings-format", "csv"},
       "--standings would write over the input --phantoms, " + phantoms},
      {{"--tasks", Tasks(), "--protocol", Protocol(), "--output", Path("o.txt"), "--ghosts",
        Tasks()},
       "--ghosts would write over the input --tasks, " + Tasks()},
  };
  for (const auto& c : cases) {
    for (const bool check : {false, true}) {
      if (check && !c.checked) continue;
      std::vector<std::string> args = c.args;
      if (args.front() != "--type") args.insert(args.begin(), {"--type", "team"});
      if (check) args.push_back("--check");
      const BatchRun run = RunWith(args);
      EXPECT_EQ(run.status, kExitCannotRun) << Shown(args);
      EXPECT_EQ(run.out, "") << Shown(args);
      const std::string first = run.err.substr(0, run.err.find('\n'));
      EXPECT_EQ(first.rfind("wraithen-batch: ", 0), 0u) << Shown(args) << ":\n" << first;
      EXPECT_NE(first.find(c.message), std::string::npos) << Shown(args) << ":\n" << first;
      EXPECT_NE(run.err.find("\n\nUsage: wraithen-batch "), std::string::npos) << Shown(args);
      EXPECT_EQ(Files(), QStringList{"ph.txt"}) << Shown(args);
    }
  }
  (void)protocol;
}

// --date and --length take their strict forms only, as --start does.
TEST_F(ExportsTest, RefusesADateOrALengthNotInItsForm) {
  Write(dir_.filePath("ph.txt"), Phantoms("team"));
  for (const char* date : {"2026-2-03", "2026-02-3", "26-02-03", "2026/02/03", "2026-02-30",
                           "2026-13-01", "2026-00-10", "0000-01-01", "2026-02-03 ", " 2026-02-03",
                           "2026-02-03T09:00", "", "+026-02-03", "２０２６-02-03"}) {
    const BatchRun run = RunWith({"--type", "team", "--phantoms", Path("ph.txt"), "--ghosts",
                                  Path("g.dat"), "--date", date});
    EXPECT_EQ(run.status, kExitCannotRun) << date;
    EXPECT_EQ(run.err.rfind(std::string("wraithen-batch: --date must be a day of the calendar as "
                                        "YYYY-MM-DD, not ") +
                                date + "\n\nUsage: ",
                            0),
              0u)
        << run.err;
  }
  for (const char* length : {"5", "5:0", "5:000", "5:60", "0:00", ":30", "5:00:00", "-1:00", "1.30",
                             "5ч", "", "1234567890:00", " 5:00"}) {
    const BatchRun run = RunWith({"--type", "team", "--phantoms", Path("ph.txt"), "--ghosts",
                                  Path("g.dat"), "--length", length});
    EXPECT_EQ(run.status, kExitCannotRun) << length;
    EXPECT_EQ(run.err.rfind(std::string("wraithen-batch: --length must be hours:minutes as H:MM, "
                                        "at least 0:01, not ") +
                                length + "\n\nUsage: ",
                            0),
              0u)
        << run.err;
  }
  EXPECT_EQ(Files(), QStringList{"ph.txt"});
  const struct {
    const char* date;
    const char* length;
    const char* contlen;
  } good[] = {{"2028-02-29", "0:01", "@contlen 1\n"},
              {"2026-01-01", "05:00", "@contlen 300\n"},
              {"2026-01-01", "123456789:59", "@contlen 7407407399\n"}};
  for (const auto& c : good) {
    const BatchRun run = RunWith({"--type", "team", "--phantoms", Path("ph.txt"), "--ghosts", "-",
                                  "--date", c.date, "--length", c.length});
    EXPECT_EQ(run.status, kExitOk) << c.date << " " << c.length << ": " << run.err;
    EXPECT_NE(run.out.find(c.contlen), std::string::npos) << c.length << ":\n" << run.out;
  }
}

// A day the event feed's timestamps cannot hold is refused when the feed is
// made, with exit 2 and nothing written.
TEST_F(ExportsTest, RefusesADayTheEventFeedCannotHold) {
  Write(dir_.filePath("ph.txt"), Phantoms("team"));
  const BatchRun run =
      RunWith({"--type", "team", "--phantoms", Path("ph.txt"), "--standings", Path("t.csv"),
               "--event-feed", Path("f.ndjson"), "--date", "0999-12-31"});
  EXPECT_EQ(run.status, kExitCannotRun);
  EXPECT_EQ(run.err.rfind("wraithen-batch: --event-feed: the event feed holds times of the years "
                          "1000 to 2999",
                          0),
            0u)
      << run.err;
  EXPECT_EQ(Files(), QStringList{"ph.txt"});
}

// A phantom file with a hand edit: --check prints each line that is not a
// phantom line at its line and column, then the table's warnings, and
// exits 1; a run on it writes nothing.
TEST_F(ExportsTest, ChecksAPhantomFile) {
  // Petrov's Bad after his Ok, put at the top as a later run would be.
  const QByteArray clean = "01:10:00,Petrov_ZQ17,---,---,2,Bad,0\r\n" + Phantoms("team");
  const QByteArray edited = clean +
                            "1:02:31,Sidorova_ZQ21,---,---,1,Ok,100\r\n"  // one hour digit
                            "00:05:00,Ivanov_ZQ3,---,--,1,Ok,7\r\n";      // a dash lost
  Write(dir_.filePath("ph.txt"), edited);
  const std::string file = Path("ph.txt");
  const BatchRun check = RunWith({"--check", "--type", "team", "--tasks", Tasks(), "--phantoms",
                                  file, "--standings", Path("t.html")});
  EXPECT_EQ(check.status, kExitInputRefused);
  EXPECT_EQ(check.err, "wraithen-batch: --check reads the inputs only: nothing is written to " +
                           Path("t.html") + "\n");
  const std::string afterOk = file +
                              ":1:30: warning: Участник «Petrov_ZQ17» посылал задачу 2 после её "
                              "первого Ok в строке 3 (посылок после него: 1); они не считаются.\n" +
                              file + ":4:1: note: Первый Ok — в строке 3.\n";
  EXPECT_EQ(check.out,
            file +
                ":5:2: error: Строка 4 — не строка фантома командных соревнований: в столбце 2 "
                "ожидается время часы:минуты:секунды (минуты и секунды двумя цифрами до 59) и "
                "запятая.\n" +
                file +
                ":6:27: error: Строка 5 — не строка фантома командных соревнований: в столбце 27 "
                "ожидаются поля «---,---».\n" +
                afterOk);
  EXPECT_EQ(Files(), QStringList{"ph.txt"});

  // A run on it prints the same and writes nothing.
  const BatchRun run = RunWith({"--type", "team", "--tasks", Tasks(), "--phantoms", file,
                                "--standings", Path("t.html"), "--ghosts", "-"});
  EXPECT_EQ(run.status, kExitInputRefused);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, check.out);
  EXPECT_EQ(Files(), QStringList{"ph.txt"});

  // Without the hand edits, its warnings alone, and exit 0.
  Write(dir_.filePath("ph.txt"), clean);
  const BatchRun checked =
      RunWith({"--check", "--type", "team", "--tasks", Tasks(), "--phantoms", file});
  EXPECT_EQ(checked.status, kExitOk);
  EXPECT_EQ(checked.out, afterOk);
}

// A phantom file is read as every input is: an editor's UTF-8 copy of it,
// with or without its mark, or UTF-16, gives the same table.
TEST_F(ExportsTest, ReadsAPhantomFileInAnyEncoding) {
  const QByteArray cp1251 =
      "00:10:00,\xc8\xe2\xe0\xed\xee\xe2_ZQ3,---,---,1,Ok,7\r\n"
      "00:05:00,\xc8\xe2\xe0\xed\xee\xe2_ZQ3,---,---,2,Bad,0\r\n";
  const QString text = FromCp1251(cp1251);
  Write(dir_.filePath("ph.txt"), cp1251);
  const BatchRun expected = RunWith({"--type", "team", "--phantoms", Path("ph.txt"), "--standings",
                                     "-", "--standings-format", "csv"});
  ASSERT_EQ(expected.status, kExitOk) << expected.err;
  ASSERT_NE(expected.out.find("Иванов_ZQ3"), std::string::npos) << expected.out;
  const QByteArray utf16 = [&] {
    QByteArray bytes("\xff\xfe", 2);
    for (const QChar c : text) {
      bytes.append(static_cast<char>(c.unicode() & 0xff));
      bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
  }();
  for (const QByteArray& bytes : {text.toUtf8(), "\xef\xbb\xbf" + text.toUtf8(), utf16}) {
    Write(dir_.filePath("ph.txt"), bytes);
    const BatchRun run = RunWith({"--type", "team", "--phantoms", Path("ph.txt"), "--standings",
                                  "-", "--standings-format", "csv"});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, expected.out);
  }
}

// A task list read with a phantom file is refused as with a protocol.
TEST_F(ExportsTest, RefusesATaskListTooLongWithAPhantomFile) {
  Write(dir_.filePath("ph.txt"), Phantoms("team"));
  Write(dir_.filePath("tasks.txt"), QByteArray("Task\r\n").repeated(101));
  for (const bool check : {false, true}) {
    std::vector<std::string> args = {"--type",     "team",         "--tasks",  Path("tasks.txt"),
                                     "--phantoms", Path("ph.txt"), "--ghosts", Path("g.dat")};
    if (check) args.push_back("--check");
    const BatchRun run = RunWith(args);
    EXPECT_EQ(run.status, kExitInputRefused) << check;
    const std::string printed =
        Path("tasks.txt") + ":1:1: error: Слишком много задач (больше 100).\n" + Path("tasks.txt") +
        ":1:1: note: Непустых строк в списке задач: 101.\n";
    EXPECT_NE((check ? run.out : run.err).find(printed), std::string::npos) << run.out << run.err;
    EXPECT_EQ(Files(), QStringList({"ph.txt", "tasks.txt"})) << check;
  }
}

// A protocol whose table shows a split participant, a submission after an
// Ok and a time that goes backwards, in Windows-1251: each line's head
// before the name, and the protocol's lines from the top.
const std::vector<std::string> kFindingsProtocol = {
    test::Submission("7", "09:10:00", "Ivanov", "Sum 5 " + test::kAllTests),
    test::Submission("7", "09:20:00", "Ivanov", "Sum 4 wrong"),
    test::Submission("9", "09:05:00", "Petrov", "Max 3 wrong"),
    test::Submission("9", "09:30:00", "P\xe5trov", "Max 3 " + test::kAllTests),
};

// The table's findings of a run stand at the protocol line each phantom
// line came from (phantom line k of n is protocol line n - 1 - k), at the
// protocol's own piece, in protocol order; the phantom file of the same run
// gives the same findings at the phantom lines.
TEST_F(ExportsTest, PrintsTheTablesFindingsAtTheirProtocolLines) {
  QByteArray protocol;
  for (const std::string& line : kFindingsProtocol)
    protocol += QByteArray::fromStdString(line + "\r\n");
  Write(dir_.filePath("protocol.txt"), protocol);
  const std::string file = Path("protocol.txt");
  const std::vector<std::string> run = {"--type",   "team",         "--encoding",  "cp1251",
                                        "--tasks",  Tasks(),        "--protocol",  file,
                                        "--output", Path("ph.txt"), "--standings", Path("t.json")};
  std::vector<std::string> check = run;
  check.push_back("--check");
  const BatchRun checked = RunWith(check);
  EXPECT_EQ(checked.status, kExitOk) << checked.err;
  const BatchRun written = RunWith(run);
  EXPECT_EQ(written.status, kExitOk) << written.err;
  // The same lines, on standard output for a check and on standard error
  // beside the written files.
  EXPECT_EQ(written.err, checked.out);

  // By hand: "Sum" of line 2 stands at column 47, the second word (the
  // time) at 3, the "е" of "Pеtrov" at 17.
  std::vector<std::string> heads;
  std::istringstream lines(checked.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(": note: ") == std::string::npos)
      heads.push_back(line.substr(0, line.find(": warning: ") + 10));
  }
  EXPECT_EQ(heads, (std::vector<std::string>{file + ":2:47: warning:", file + ":2:3: warning:",
                                             file + ":4:17: warning:"}))
      << checked.out;

  // The run's phantom file read back: each finding's message, at phantom
  // line k + 1 where the protocol's is at line n - k.
  const BatchRun phantoms =
      RunWith({"--check", "--type", "team", "--tasks", Tasks(), "--phantoms", Path("ph.txt")});
  EXPECT_EQ(phantoms.status, kExitOk) << phantoms.err;
  const auto messages = [](const std::string& output, const std::string& name) {
    std::map<std::string, std::size_t> found;  // message: line
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
      const std::size_t at = line.find(": warning: ");
      if (at == std::string::npos || !line.starts_with(name + ":")) continue;
      found[line.substr(at)] = std::stoul(line.substr(name.size() + 1));
    }
    return found;
  };
  const auto inProtocol = messages(checked.out, file);
  const auto inPhantoms = messages(phantoms.out, Path("ph.txt"));
  EXPECT_EQ(inProtocol.size(), 3u);
  ASSERT_EQ(inPhantoms.size(), inProtocol.size()) << phantoms.out;
  const std::size_t n = kFindingsProtocol.size();
  for (const auto& [message, line] : inProtocol) {
    ASSERT_TRUE(inPhantoms.contains(message)) << message << "\n" << phantoms.out;
    EXPECT_EQ(line, n - (inPhantoms.at(message) - 1)) << message;
  }
  // Each says which phantom line the message counts.
  EXPECT_NE(checked.out.find(file + ":2:47: note: the message names the run's phantom lines, "
                                    "counted from 0: this protocol line gave phantom line 2 (a "
                                    "run writes them in reverse protocol order)\n"),
            std::string::npos)
      << checked.out;
  // A note about another phantom line stands at its protocol line: the first
  // Ok is protocol line 1.
  EXPECT_NE(checked.out.find(file + ":1:1: note: Первый Ok — в строке 3.\n"), std::string::npos)
      << checked.out;
}

// The run's exports are made from the phantom lines it wrote, and their
// warnings stand at the protocol line too: a submission after the contest's
// end, a name the ghosts change.
TEST_F(ExportsTest, PrintsTheExportsWarningsAtTheirProtocolLines) {
  const std::string quoted = test::Submission("4", "09:00:01", "Team \"A\"", "Sum 1 wrong");
  const std::string late = test::Submission("5", "11:30:00", "Late", "Max 2 wrong");
  Write(dir_.filePath("protocol.txt"), QByteArray::fromStdString(quoted + "\r\n" + late + "\r\n"));
  const std::string file = Path("protocol.txt");
  const BatchRun run = RunWith({"--check", "--type", "team", "--tasks", Tasks(), "--protocol", file,
                                "--ghosts", Path("g.dat"), "--length", "2:00"});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_NE(run.out.find(file + ":1:16: warning: Имя участника записано для Codeforces Gym как "
                                "«Team 'A'_ZQ4»"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(file + ":2:3: warning: Посылка сделана в 02:30:00, позже конца "
                                "соревнования (длительность 2:00); в файл она записана.\n"),
            std::string::npos)
      << run.out;
  // The title, which is no line's, names no file.
  const BatchRun titled = RunWith({"--check", "--type", "team", "--tasks", Tasks(), "--protocol",
                                   file, "--ghosts", Path("g.dat"), "--title", "Кубок \"Осень\""});
  EXPECT_NE(titled.out.find("\nwraithen-batch: warning: Название соревнования записано для "
                            "Codeforces Gym как «Кубок 'Осень'»"),
            std::string::npos)
      << titled.out;
  EXPECT_EQ(Files(), QStringList{"protocol.txt"});
}

// A check with exports reads, ranks and makes them, and writes nothing,
// saying so for each file.
TEST_F(ExportsTest, ACheckWritesNoExport) {
  const BatchRun run = RunWith({"--check", "--type", "team", "--tasks", Tasks(), "--protocol",
                                Protocol(), "--output", Path("ph.txt"), "--standings",
                                Path("t.html"), "--ghosts", "-", "--event-feed", Path("f.ndjson")});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.out, "");
  const std::string said = "wraithen-batch: --check reads the inputs only: nothing is written to ";
  EXPECT_EQ(run.err, said + Path("ph.txt") + "\n" + said + Path("t.html") + "\n" + said +
                         Path("f.ndjson") + "\n");
  EXPECT_EQ(Files(), QStringList());
}

// A stream that takes nothing.
class RefusingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// A failed write exits 2 with its reason; a file refused as --output refuses
// one (not a regular file) is left as it was.
TEST_F(ExportsTest, AFailedWriteExitsWithItsReason) {
  Write(dir_.filePath("ph.txt"), Phantoms("team"));
  ASSERT_TRUE(QDir(dir_.path()).mkdir(u"folder.json"_qs));
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--standings", Path("missing/t.html")},
       "Не удалось записать файл " +
           QDir::toNativeSeparators(QString::fromStdString(Path("missing/t.html"))).toStdString() +
           ": "},
      {{"--standings", Path("folder.json")},
       "Не удалось записать файл " +
           QDir::toNativeSeparators(QString::fromStdString(Path("folder.json"))).toStdString() +
           ": "},
      // The first output written, the second refused: the first stays whole.
      {{"--ghosts", Path("g.dat"), "--event-feed", Path("missing/f.ndjson")},
       "Не удалось записать файл "},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--type", "team", "--phantoms", Path("ph.txt")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const BatchRun run = RunWith(args);
    EXPECT_EQ(run.status, kExitCannotRun) << Shown(args);
    EXPECT_EQ(run.err.rfind("wraithen-batch: " + c.message, 0), 0u) << run.err;
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("missing"))) << Shown(args);
    EXPECT_TRUE(QFileInfo(dir_.filePath("folder.json")).isDir());
  }
  EXPECT_EQ(ReadBytes(dir_.filePath("g.dat")).left(8), "@contest");

#ifndef _WIN32
  ASSERT_EQ(test::MakeSpecialFile(test::SpecialFile::kNamedPipe, dir_.filePath("pipe.csv")), "");
  const BatchRun piped = RunWith({"--type", "team", "--tasks", Tasks(), "--protocol", Protocol(),
                                  "--output", Path("out.txt"), "--standings", Path("pipe.csv")});
  EXPECT_EQ(piped.status, kExitCannotRun);
  EXPECT_EQ(piped.err, "wraithen-batch: Нельзя записать файл " + Path("pipe.csv") +
                           ": это именованный канал, а не обычный файл.\n");
  EXPECT_FALSE(QFileInfo(dir_.filePath("pipe.csv")).isFile());
#endif

  // Standard output that takes nothing.
  RefusingBuffer refusing;
  std::ostream out(&refusing);
  std::istringstream in;
  std::ostringstream err;
  const int status =
      RunBatch({"--type", "team", "--phantoms", Path("ph.txt"), "--event-feed", "-"}, in, out, err);
  EXPECT_EQ(status, kExitCannotRun);
  EXPECT_EQ(err.str(),
            "wraithen-batch: cannot write the event feed to standard output: the stream refused "
            "the bytes\n");
}

}  // namespace
}  // namespace wraithen
