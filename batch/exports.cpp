/*
 * Checks where the exports' outputs go, reads the date and length options, turns findings about
 * the run's phantom lines into findings about protocol lines, and makes and writes the export
 * texts. The intended order is CheckExportOutputs first, for usage errors before any work; then
 * MakeExports, which fills a list of ExportOutput in option order; then WriteExports, which writes
 * that list and stops at the first failure. PhantomLinesToProtocol sits in front of another
 * FindingSink, rewriting only findings about phantom lines and passing the rest on unchanged.
 */
#include "batch/exports.h"

#include <QByteArrayView>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <utility>

#include "generation/protocol_line.h"
#include "generation/text_lines.h"
#include "io/cp1251.h"
#include "io/phantom_files.h"
#include "standings/exchange.h"

namespace wraithen {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// The caller has already checked the text with AllDigits, and the length option allows at most
// nine hour digits, so the value stays within int: 999999999 is the largest.
int Number(std::string_view digits) {
  int n = 0;
  for (const char c : digits) n = n * 10 + (c - '0');
  return n;
}

// kTimeOutOfRange, like any other value that leaves the switch, gets the message about the event
// feed's time range.
QString Refusal(ExchangeRefusal refusal, const char* option) {
  const QString name = QString::fromLatin1(option);
  switch (refusal) {
    case ExchangeRefusal::kIndividualCompetition:
      return Batch::tr("%1 with --type individual: these formats take team competitions").arg(name);
    case ExchangeRefusal::kLength:
      return Batch::tr("%1: the contest's length must be at least a minute").arg(name);
    case ExchangeRefusal::kTimeOutOfRange:
    case ExchangeRefusal::kNone:
      break;
  }
  return Batch::tr(
             "%1: the event feed holds times of the years 1000 to 2999 with an offset from UTC "
             "of at most 18 hours, and the contest's day, start or length, or a submission's "
             "time, falls outside them")
      .arg(name);
}

// A file the options name, with the option that names it, to tell when two
// name the same file.
struct NamedFile {
  QString option;
  QString path;
};

// The same file, as far as its name tells before it exists: letter case
// aside, since FAT and NTFS volumes tell none, and links followed where the
// file is there.
bool SameFile(const QString& a, const QString& b) {
  // canonicalFilePath is empty for a file that does not exist yet, so the cleaned absolute path is
  // used instead: "out/../a.csv" becomes "a.csv" in the working folder.
  const auto full = [](const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
  };
  // The comparison ignores case everywhere, so on a case-sensitive system "A.csv" and "a.csv" are
  // still refused as one file.
  return full(a).compare(full(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

Problem CheckExportOutputs(const ExportOptions& exports, const OutputsAround& around) {
  // The format and path pairing is checked first, so these messages come before any message about
  // where outputs collide.
  if (exports.standingsFormat && !exports.standingsPath) {
    return Batch::tr("--standings-format needs --standings");
  }
  if (exports.standingsPath && !exports.standingsFormat) {
    // "-" has no extension to take a format from.
    if (*exports.standingsPath == kStandardStream) {
      return Batch::tr("--standings - needs --standings-format html|json|csv");
    }
    if (!StandingsFormatOf(*exports.standingsPath)) {
      return Batch::tr(
                 "--standings %1: its extension is none of .html, .json and .csv, so "
                 "--standings-format must say the format")
          .arg(*exports.standingsPath);
    }
  }
  // Individual competitions are refused for the exchange formats before any paths are compared.
  if (around.type != ctTeam && (exports.ghostsPath || exports.eventFeedPath)) {
    return Refusal(ExchangeRefusal::kIndividualCompetition,
                   exports.ghostsPath ? "--ghosts" : "--event-feed");
  }

  // Collects everything bound for standard output; more than one entry is an error.
  std::vector<QString> streamed;
  if (around.phantomLinesStreamed) {
    streamed.push_back(Batch::tr("the phantom lines (without --output)"));
  }
  std::vector<NamedFile> written;
  // The phantom file and its companion go into `written`, so no export may land on either of them.
  if (around.phantomFile) {
    written.push_back({u"--output"_qs, *around.phantomFile});
    const QString folder = QFileInfo(*around.phantomFile).path();
    written.push_back({Batch::tr("the companion file of --output"),
                       QDir(folder).filePath(CompanionFileName(around.type))});
  }
  // A fixed order, so a clash between two exports always names the earlier option first.
  const std::pair<const char*, const std::optional<QString>*> outputs[] = {
      {"--standings", &exports.standingsPath},
      {"--ghosts", &exports.ghostsPath},
      {"--event-feed", &exports.eventFeedPath},
  };
  for (const auto& [option, path] : outputs) {
    if (!*path) continue;
    const QString name = QString::fromLatin1(option);
    // Standard output is not a file, so it skips the file comparisons.
    if (**path == kStandardStream) {
      streamed.push_back(name + u" -"_qs);
      continue;
    }
    // Each export is compared with the files already taken, then added itself, so two exports
    // naming one path are caught as well.
    for (const NamedFile& other : written) {
      if (SameFile(other.path, **path)) {
        return Batch::tr("%1 and %2 name the same file, %3: give each output a file of its own")
            .arg(other.option, name, **path);
      }
    }
    for (const auto& [input, inputPath] : around.inputs) {
      if (SameFile(inputPath, **path)) {
        return Batch::tr("%1 would write over the input %2, %3").arg(name, input, **path);
      }
    }
    written.push_back({name, **path});
  }
  if (streamed.size() > 1) {
    // Only the first two claimants are named, even when there are three.
    return Batch::tr(
               "only one output can go to standard output, and %1 and %2 both would: give "
               "a file for one of them")
        .arg(streamed[0], streamed[1]);
  }
  return std::nullopt;
}

std::optional<StandingsFormat> StandingsFormatNamed(std::string_view name) {
  if (name == "html") return StandingsFormat::kHtml;
  // The name json selects the srk ranklist.
  if (name == "json") return StandingsFormat::kSrk;
  if (name == "csv") return StandingsFormat::kCsv;
  return std::nullopt;
}

std::optional<StandingsFormat> StandingsFormatOf(const QString& path) {
  // suffix() takes only the part after the last dot, lower-cased: "r.tar.HTM" gives "htm", which
  // means HTML.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == u"html" || suffix == u"htm") return StandingsFormat::kHtml;
  if (suffix == u"json") return StandingsFormat::kSrk;
  if (suffix == u"csv") return StandingsFormat::kCsv;
  return std::nullopt;
}

std::optional<QDate> ReadDateOption(std::string_view text) {
  // Only the exact shape is accepted: a sign, a space or a one-digit month fails here or at
  // AllDigits.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::string_view year = text.substr(0, 4), month = text.substr(5, 2),
                         day = text.substr(8, 2);
  if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return std::nullopt;
  const QDate date(Number(year), Number(month), Number(day));
  // Well-formed digits can still name no day, such as a thirtieth of February; isValid refuses it.
  if (!date.isValid()) return std::nullopt;
  return date;
}

std::optional<std::int64_t> ReadLengthOption(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view hours = text.substr(0, colon), minutes = text.substr(colon + 1);
  // "1:30" gives 90 minutes, while "12:5" fails for want of a second minute digit, and empty hours
  // fail AllDigits.
  if (!AllDigits(hours) || hours.size() > 9 || minutes.size() != 2 || !AllDigits(minutes)) {
    return std::nullopt;
  }
  const int m = Number(minutes);
  if (m > 59) return std::nullopt;
  // With nine hour digits the product reaches about 6e10, so it is computed in int64.
  const std::int64_t length = std::int64_t{Number(hours)} * 60 + m;
  // "0:00" is refused: a length must be at least a minute.
  if (length < 1) return std::nullopt;
  return length;
}

// --- findings about the run's phantom lines, against the protocol ---------------

PhantomLinesToProtocol::PhantomLinesToProtocol(const ProtocolRun& run, FindingSink& next)
    : run_(run), next_(next) {}

PhantomLinesToProtocol::~PhantomLinesToProtocol() = default;

void PhantomLinesToProtocol::Add(Finding finding) {
  // Only findings about phantom lines are translated; everything else goes on as it came.
  if (finding.subject != Subject::kPhantoms) {
    next_.Add(std::move(finding));
    return;
  }
  // A finding that names no line of its own but a line in a note (a name
  // changed for a format) stands at that line, where the protocol shows it.
  bool promoted = false;
  if (!finding.line) {
    for (const FindingNote& note : finding.notes) {
      if (note.line) {
        finding.line = note.line;
        promoted = true;
        break;
      }
    }
  }
  // A line beyond the run's count goes on unchanged, because ProtocolLine would wrap around below
  // zero.
  if (!finding.line || *finding.line >= run_.lines) {
    next_.Add(std::move(finding));
    return;
  }
  const std::size_t own = *finding.line;
  // A line taken from a note points the finding at the name, since the note was about a renamed
  // name.
  if (promoted) finding.column = NameColumn(own);
  for (FindingNote& note : finding.notes) {
    // A note with no line, or a line out of range, maps its column through the finding's own line.
    const std::size_t line = note.line && *note.line < run_.lines ? *note.line : own;
    if (note.column) note.column = ProtocolColumn(line, note.column);
    if (note.line) note.line = note.line == own ? std::nullopt : std::optional(ProtocolLine(line));
  }
  if (finding.column) finding.column = ProtocolColumn(own, finding.column);
  finding.line = ProtocolLine(own);
  finding.subject = Subject::kProtocol;
  // The explaining note is stored as Windows-1251 bytes, the form ToCp1251 gives.
  finding.notes.emplace_back(
      ToCp1251(Batch::tr("the message names the run's phantom lines, counted from 0: this "
                         "protocol line gave phantom line %1 (a run writes them in reverse "
                         "protocol order)")
                   .arg(own))
          .toStdString());
  next_.Add(std::move(finding));
}

const Phantom* PhantomLinesToProtocol::PhantomAt(std::size_t phantomLine) {
  // Without the task list or the reading, no phantom can be found, and columns fall back to 1 (or
  // 0 for NameColumn).
  if (run_.tasks == nullptr || run_.reading == nullptr) return nullptr;
  // Splitting both texts and building the task lookup happen once, at the first call that needs
  // them.
  if (!lookup_) {
    protocolLines_ = SplitLines(run_.protocol);
    phantomLines_ = SplitLines(run_.phantoms);
    lookup_.emplace(*run_.tasks);
  }
  // This guards against a protocol text with fewer lines than the phantom text.
  if (phantomLine >= phantomLines_.size() || ProtocolLine(phantomLine) >= protocolLines_.size()) {
    return nullptr;
  }
  const std::vector<Phantom>& phantoms = run_.reading->phantoms;
  // The lower_bound search needs the reading's phantoms in ascending line order.
  const auto found = std::lower_bound(
      phantoms.begin(), phantoms.end(), phantomLine,
      [](const Phantom& phantom, std::size_t line) { return phantom.line < line; });
  return found == phantoms.end() || found->line != phantomLine ? nullptr : &*found;
}

std::size_t PhantomLinesToProtocol::NameColumn(std::size_t phantomLine) {
  const Phantom* phantom = PhantomAt(phantomLine);
  if (phantom == nullptr) return 0;
  const std::string_view line = phantomLines_[phantomLine];
  // The name is a view into the phantom text, so its pointer distance from the line's start is the
  // offset; adding 1 makes the column count from 1.
  return static_cast<std::size_t>(phantom->name.data() - line.data()) + 1;
}

// Columns come in and go out counted from 1; anything that cannot be traced maps to column 1.
std::size_t PhantomLinesToProtocol::ProtocolColumn(std::size_t phantomLine, std::size_t column) {
  const Phantom* found = PhantomAt(phantomLine);
  if (found == nullptr) return 1;
  const Phantom& phantom = *found;

  // The protocol line read again, as the run read it, for where its pieces
  // stand.
  const std::string_view raw = protocolLines_[ProtocolLine(phantomLine)];
  std::string tidy;
  LineReading reading;
  LineTrace trace;
  // The protocol line is read again with a trace; a failed reading or a reading with no tried
  // tasks cannot be traced.
  if (ReadProtocolLine(raw, run_.start, *lookup_, tidy, reading, &trace) != LineFailure::kNone ||
      trace.tries.empty()) {
    return 1;
  }
  // Pieces are views into trace.line; the offset into a piece is capped at its end, and a null
  // piece gives column 1.
  const auto at = [&](std::string_view piece, std::size_t into) -> std::size_t {
    if (piece.data() == nullptr) return 1;
    const auto offset = static_cast<std::size_t>(piece.data() - trace.line.data());
    return trace.RawColumn(offset + std::min(into, piece.size()));
  };

  // The phantom line's pieces: [time,]NAME_ZQFIRST,---,---,TASK,[VERDICT,]RESULT.
  const std::string_view line = phantomLines_[phantomLine];
  const std::size_t offset = column - 1;
  const auto nameStart = static_cast<std::size_t>(phantom.name.data() - line.data());
  // Everything before the name is the time field.
  if (offset < nameStart) return at(trace.entryTime, 0);
  const std::size_t nameEnd = nameStart + phantom.name.size();
  // The phantom name is the protocol name, "_ZQ" and the first field: with name "ab" and first
  // "cd", offset 1 into it gives 'b', offset 3 (inside the mark) gives the end of "ab", and offset
  // 5 gives 'c'.
  if (offset < nameEnd) {
    std::size_t into = offset - nameStart;
    if (into < reading.name.size()) return at(reading.name, into);
    into -= reading.name.size();
    constexpr std::size_t kMark = 3;  // "_ZQ"
    if (into < kMark) return at(reading.name, reading.name.size());
    return at(reading.first, into - kMark);
  }
  // The nine characters ",---,---," stand between the name and the task; the comma after the task
  // still counts as the task's.
  const std::size_t taskStart = nameEnd + 9;  // ",---,---,"
  const std::size_t taskEnd = std::min(line.find(',', taskStart), line.size());
  if (offset <= taskEnd) return at(trace.tries.back().first, 0);
  // The result ends the line, so everything between the task and the result maps to the verdict.
  const std::size_t resultStart = line.size() - phantom.result.size();
  if (offset < resultStart) return at(trace.verdict, 0);
  return at(reading.digits, offset - resultStart);
}

// --- the files -------------------------------------------------------------------

Problem MakeExports(const ExportOptions& options, const PhantomTable& table,
                    const ContestInfo& contest, FindingSink& sink,
                    std::vector<ExportOutput>& outputs) {
  const Standings& standings = table.standings;
  if (options.standingsPath) {
    // An explicit format wins, then the extension; HTML applies only where CheckExportOutputs was
    // skipped.
    const StandingsFormat format =
        options.standingsFormat
            ? *options.standingsFormat
            : StandingsFormatOf(*options.standingsPath).value_or(StandingsFormat::kHtml);
    std::string text;
    switch (format) {
      case StandingsFormat::kHtml:
        text = StandingsHtml(standings, contest);
        break;
      case StandingsFormat::kSrk:
        text = StandingsSrk(standings, contest);
        break;
      case StandingsFormat::kCsv:
        text = StandingsCsv(standings);
        break;
    }
    outputs.push_back(
        {QT_TRANSLATE_NOOP("Batch", "the standings"), *options.standingsPath, std::move(text)});
  }
  if (options.ghostsPath) {
    std::string text;
    const ExchangeRefusal refusal = WriteGymGhosts(standings, contest, text, sink);
    // A refusal returns at once; outputs already pushed stay in the list, but the caller gets the
    // problem.
    if (refusal != ExchangeRefusal::kNone) return Refusal(refusal, "--ghosts");
    outputs.push_back(
        {QT_TRANSLATE_NOOP("Batch", "the ghosts"), *options.ghostsPath, std::move(text)});
  }
  if (options.eventFeedPath) {
    std::string text;
    const ExchangeRefusal refusal = WriteEventFeed(standings, contest, text, sink);
    if (refusal != ExchangeRefusal::kNone) return Refusal(refusal, "--event-feed");
    outputs.push_back(
        {QT_TRANSLATE_NOOP("Batch", "the event feed"), *options.eventFeedPath, std::move(text)});
  }
  return std::nullopt;
}

std::optional<QString> WriteStream(std::ostream& out, std::string_view bytes) {
  // errno is cleared so that a stale value is not given as this write's reason.
  errno = 0;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The flush makes a buffered write fail here, where it can be reported.
  out.flush();
  if (out) return std::nullopt;
  const int error = errno;
  return error != 0 ? QString::fromLocal8Bit(std::strerror(error))
                    : Batch::tr("the stream refused the bytes");
}

Problem WriteExports(const std::vector<ExportOutput>& outputs, std::ostream& out) {
  // Outputs are written in list order; those written before a failure stay written.
  for (const ExportOutput& output : outputs) {
    if (output.path == kStandardStream) {
      if (const std::optional<QString> reason = WriteStream(out, output.text)) {
        return Batch::tr("cannot write %1 to standard output: %2")
            .arg(Batch::tr(output.what), *reason);
      }
      continue;
    }
    const QByteArrayView bytes(output.text.data(), static_cast<qsizetype>(output.text.size()));
    if (Problem failure = WriteTextFile(output.path, bytes)) return failure;
  }
  return std::nullopt;
}

}  // namespace wraithen
