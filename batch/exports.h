// The batch command's outputs made from the standings: the table as a file
// (an HTML page, the srk ranklist JSON, a CSV table) and the exchange
// formats (Codeforces Gym ghosts, the ICPC event feed); the standings read
// from the run's phantom lines or from a phantom file, with what the table
// shows as findings.
#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generation/competition_type.h"
#include "generation/findings.h"
#include "generation/task_list.h"
#include "standings/phantom_reader.h"
#include "standings/phantom_table.h"
#include "standings/standings.h"
#include "standings/writers.h"

namespace wraithen {

// The context of the command's own texts, which follow the system's language
// where main has loaded a translation (batch/translations/); the logic's and
// the file writing's messages are Russian everywhere.
struct Batch {
  Q_DECLARE_TR_FUNCTIONS(Batch)
};

// Messages on this side of the boundary are Unicode, written as UTF-8.
using Problem = std::optional<QString>;

// The name that stands for standard output in place of a file.
inline constexpr char16_t kStandardStream[] = u"-";

enum class StandingsFormat { kHtml, kSrk, kCsv };

// What the options ask of the exports.
struct ExportOptions {
  std::optional<QString> standingsPath;  // "-": standard output
  std::optional<StandingsFormat> standingsFormat;
  std::optional<QString> ghostsPath;
  std::optional<QString> eventFeedPath;
  std::optional<QString> title;
  std::optional<QDate> date;
  std::optional<std::int64_t> lengthMinutes;
  // Which result of a task an individual competition's table counts.
  IndividualCount count = IndividualCount::kBest;

  bool Any() const { return standingsPath || ghostsPath || eventFeedPath; }
  // What a check makes of them: the exchange formats, whose warnings and
  // refusals it reports, but not the standings, whose writers say nothing
  // and would make a text only to drop it (gigabytes for a large table).
  ExportOptions Checked() const {
    ExportOptions checked = *this;
    checked.standingsPath.reset();
    return checked;
  }
};

// What the exports' outputs are checked against: the phantom output and the
// inputs.
struct OutputsAround {
  CompetitionType type = ctNone;
  // The phantom lines go to standard output.
  bool phantomLinesStreamed = false;
  // --output's phantom file, beside which the companion is written.
  std::optional<QString> phantomFile;
  // Each input file's option and path (standard input left out).
  std::vector<std::pair<QString, QString>> inputs;
};

// Which outputs go where: at most one to standard output, never two to one
// file, no output onto an input, --standings' format known, and the
// exchange formats for team competitions only. Gives the bad usage.
[[nodiscard]] Problem CheckExportOutputs(const ExportOptions& exports, const OutputsAround& around);

// --standings-format's names: html, json (the srk ranklist), csv.
[[nodiscard]] std::optional<StandingsFormat> StandingsFormatNamed(std::string_view name);

// The format a file name's extension names (.html or .htm, .json, .csv, in
// any case), as the window's table saving reads it.
[[nodiscard]] std::optional<StandingsFormat> StandingsFormatOf(const QString& path);

// YYYY-MM-DD in ASCII digits, a day of the calendar; nothing otherwise.
[[nodiscard]] std::optional<QDate> ReadDateOption(std::string_view text);

// H:MM (hours in up to nine digits, minutes 00 to 59), at least a minute, as
// minutes; nothing otherwise.
[[nodiscard]] std::optional<std::int64_t> ReadLengthOption(std::string_view text);

// What a run of the protocol wrote, to put a finding about its phantom lines
// in the protocol line each came from.
struct ProtocolRun {
  std::string_view protocol;  // the protocol's text as the run read it
  std::string_view phantoms;  // the run's phantom text
  const PhantomReading* reading = nullptr;
  std::size_t lines = 0;   // the run's phantom lines, one a protocol line
  std::int64_t start = 0;  // the start time the run read, in seconds
  const TaskList* tasks = nullptr;
};

// Hands `next` each finding about the run's phantom lines as one about the
// protocol: a run writes its lines in reverse protocol order, so phantom line
// k (from 0) of n stands for protocol line n - 1 - k, and a column of the
// phantom line becomes the column of the protocol's piece it was made of
// (the time, the name, the first field, the task's words, the verdict, the
// result). The message keeps its own numbers, which count phantom lines: a
// note says which phantom line it is. A finding that names no line passes
// as it is.
class PhantomLinesToProtocol : public FindingSink {
 public:
  PhantomLinesToProtocol(const ProtocolRun& run, FindingSink& next);
  ~PhantomLinesToProtocol() override;

  void Add(Finding finding) override;

 private:
  std::size_t ProtocolLine(std::size_t phantomLine) const { return run_.lines - 1 - phantomLine; }
  // The phantom read on line `phantomLine`, or nullptr.
  const Phantom* PhantomAt(std::size_t phantomLine);
  std::size_t ProtocolColumn(std::size_t phantomLine, std::size_t column);
  // The column of the name on phantom line `phantomLine`, 0 when it has
  // none.
  std::size_t NameColumn(std::size_t phantomLine);

  ProtocolRun run_;
  FindingSink& next_;
  std::vector<std::string_view> protocolLines_;  // made when first needed
  std::vector<std::string_view> phantomLines_;
  std::optional<TaskLookup> lookup_;
};

// One export's text and where it goes.
struct ExportOutput {
  const char* what;  // for messages: "the standings" (translated)
  QString path;      // kStandardStream: standard output
  std::string text;  // UTF-8
};

// The text of every export the options ask for, in the order of the options;
// what each format could not hold as it stands goes to `sink`. A format that
// refuses the contest gives the message to show.
Problem MakeExports(const ExportOptions& options, const PhantomTable& table,
                    const ContestInfo& contest, FindingSink& sink,
                    std::vector<ExportOutput>& outputs);

// Writes `bytes` to `out`; the reason when it fails: the system's, where
// the stream's writing left one.
std::optional<QString> WriteStream(std::ostream& out, std::string_view bytes);

// Writes each output, each file atomically (nothing written half); stops at
// the first that fails, with its message.
Problem WriteExports(const std::vector<ExportOutput>& outputs, std::ostream& out);

}  // namespace wraithen
