#include "batch/batch.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <algorithm>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <utility>

#include "batch/exports.h"
#include "batch/findings_output.h"
#include "generation/explanations.h"
#include "generation/phantom_generator.h"
#include "generation/phrases.h"
#include "generation/task_list.h"
#include "generation/text_helpers.h"
#include "generation/text_lines.h"
#include "io/byte_view.h"
#include "io/contest_time.h"
#include "io/cp1251.h"
#include "io/output_buffer.h"
#include "io/phantom_files.h"

namespace wraithen {
namespace {

constexpr std::string_view kProgram = "wraithen-batch";

struct Options {
  CompetitionType type = ctNone;
  QString tasksPath;
  QString protocolPath;
  QByteArray start{DefaultStartTime.data(), static_cast<qsizetype>(DefaultStartTime.size())};
  // --name as given: in Windows-1251 in the companion file, the exports'
  // title by default.
  QString name = QString::fromLatin1(DefaultPhantomsName);
  // A phantom file read in place of a protocol.
  QString phantomsPath;
  std::optional<InputEncoding> encoding;  // read by what the file is without one
  std::optional<QString> outputPath;
  bool outputGiven = false;  // --output, even as -
  ExportOptions exports;
  bool check = false;
  ColumnUnit columnUnit = ColumnUnit::kDisplay;
  bool help = false;
  bool version = false;
};

// Command-line words arrive as UTF-8 (main converts them on Windows).
QString FromArgument(const std::string& arg) { return QString::fromStdString(arg); }

// Every option once: its name, the value it takes (empty for a flag; shown
// translated), whether it must be given, its line in the usage text, and how
// it is taken.
struct OptionSpec {
  std::string_view name;
  const char* value;
  bool required;
  const char* help;
  Problem (*take)(Options& options, const std::string& value);
  std::string_view fallback = {};  // the default the help names as %1
  // Given on its own (--help, --version): left out of the synopsis.
  bool alone = false;
};

constexpr OptionSpec kOptions[] = {
    {"type", "team|individual", true, QT_TRANSLATE_NOOP("Batch", "team or individual competition"),
     [](Options& o, const std::string& v) -> Problem {
       if (v == "team") o.type = ctTeam;
       else if (v == "individual") o.type = ctIndividual;
       else return Batch::tr("--type must be team or individual, not %1").arg(FromArgument(v));
       return std::nullopt;
     }},
    {"tasks", QT_TRANSLATE_NOOP("Batch", "FILE"), true,
     QT_TRANSLATE_NOOP("Batch", "file with one task name a line"),
     [](Options& o, const std::string& v) -> Problem {
       o.tasksPath = FromArgument(v);
       return std::nullopt;
     }},
    {"protocol", QT_TRANSLATE_NOOP("Batch", "FILE"), true,
     QT_TRANSLATE_NOOP("Batch", "file with one judged submission a line; - reads standard input"),
     [](Options& o, const std::string& v) -> Problem {
       o.protocolPath = FromArgument(v);
       return std::nullopt;
     }},
    {"phantoms", QT_TRANSLATE_NOOP("Batch", "FILE"), false,
     QT_TRANSLATE_NOOP("Batch",
                       "read this phantom file in place of a protocol (- reads\n"
                       "standard input): no phantom output, and --tasks, which may\n"
                       "be left out, only names the task columns"),
     [](Options& o, const std::string& v) -> Problem {
       o.phantomsPath = FromArgument(v);
       return std::nullopt;
     }},
    {"start", QT_TRANSLATE_NOOP("Batch", "TIME"), false,
     QT_TRANSLATE_NOOP("Batch", "start time, hours:minutes[:seconds] (default %1)"),
     [](Options& o, const std::string& v) -> Problem {
       // The window reads any text as a time somehow ("9.00" as 9 seconds);
       // on a command line a mistyped time is refused instead.
       if (!IsClockTimeForm(v)) {
         return Batch::tr("--start must be hours:minutes[:seconds] in digits, not %1")
             .arg(FromArgument(v));
       }
       o.start = QByteArray::fromStdString(v);
       return std::nullopt;
     },
     DefaultStartTime},
    {"name", QT_TRANSLATE_NOOP("Batch", "NAME"), false,
     QT_TRANSLATE_NOOP("Batch", "name of the phantoms for the companion file (default %1)"),
     [](Options& o, const std::string& v) -> Problem {
       o.name = FromArgument(v);
       return std::nullopt;
     },
     DefaultPhantomsName},
    {"encoding", "cp1251|utf-8", false,
     QT_TRANSLATE_NOOP("Batch",
                       "encoding of the input files; without it each file is read\n"
                       "by its byte order mark (UTF-8, UTF-16), else as UTF-8 when\n"
                       "it is valid UTF-8 and not only ASCII, else as cp1251"),
     [](Options& o, const std::string& v) -> Problem {
       if (v == "cp1251") o.encoding = InputEncoding::kCp1251;
       else if (v == "utf-8") o.encoding = InputEncoding::kUtf8;
       else return Batch::tr("--encoding must be cp1251 or utf-8, not %1").arg(FromArgument(v));
       return std::nullopt;
     }},
    {"output", QT_TRANSLATE_NOOP("Batch", "FILE"), false,
     QT_TRANSLATE_NOOP("Batch",
                       "write the phantom file and its companion file beside it;\n"
                       "without it, or with -, the phantom lines go to standard output"),
     [](Options& o, const std::string& v) -> Problem {
       if (v == "-") o.outputPath.reset();
       else o.outputPath = FromArgument(v);
       o.outputGiven = true;
       return std::nullopt;
     }},
    // The exports, beside the phantom output or, with --phantoms, instead of it.
    {"standings", QT_TRANSLATE_NOOP("Batch", "FILE"), false,
     QT_TRANSLATE_NOOP("Batch",
                       "write the standings, in the format of FILE's extension:\n"
                       ".html a page, .json the srk ranklist, .csv a table;\n"
                       "- writes standard output, in --standings-format"),
     [](Options& o, const std::string& v) -> Problem {
       o.exports.standingsPath = FromArgument(v);
       return std::nullopt;
     }},
    {"standings-format", "html|json|csv", false,
     QT_TRANSLATE_NOOP("Batch", "the format of --standings, whatever its extension"),
     [](Options& o, const std::string& v) -> Problem {
       o.exports.standingsFormat = StandingsFormatNamed(v);
       if (!o.exports.standingsFormat) {
         return Batch::tr("--standings-format must be html, json or csv, not %1")
             .arg(FromArgument(v));
       }
       return std::nullopt;
     }},
    {"ghosts", QT_TRANSLATE_NOOP("Batch", "FILE"), false,
     QT_TRANSLATE_NOOP("Batch",
                       "write the Codeforces Gym ghosts (.dat) of a team\n"
                       "competition; - writes standard output"),
     [](Options& o, const std::string& v) -> Problem {
       o.exports.ghostsPath = FromArgument(v);
       return std::nullopt;
     }},
    {"event-feed", QT_TRANSLATE_NOOP("Batch", "FILE"), false,
     QT_TRANSLATE_NOOP("Batch",
                       "write the ICPC Contest API event feed (NDJSON) of a team\n"
                       "competition; - writes standard output. The protocol tells\n"
                       "only whether a submission passed, so the verdicts are OK\n"
                       "and RJ in the ghosts, AC and RE in the feed"),
     [](Options& o, const std::string& v) -> Problem {
       o.exports.eventFeedPath = FromArgument(v);
       return std::nullopt;
     }},
    {"title", QT_TRANSLATE_NOOP("Batch", "TEXT"), false,
     QT_TRANSLATE_NOOP("Batch",
                       "the contest's title in the standings and the exchange\n"
                       "formats (default: --name's value)"),
     [](Options& o, const std::string& v) -> Problem {
       o.exports.title = FromArgument(v);
       return std::nullopt;
     }},
    {"date", QT_TRANSLATE_NOOP("Batch", "YYYY-MM-DD"), false,
     QT_TRANSLATE_NOOP("Batch",
                       "the contest's day (default today); the start is --start\n"
                       "on that day, in the system's time zone"),
     [](Options& o, const std::string& v) -> Problem {
       o.exports.date = ReadDateOption(v);
       if (!o.exports.date) {
         return Batch::tr("--date must be a day of the calendar as YYYY-MM-DD, not %1")
             .arg(FromArgument(v));
       }
       return std::nullopt;
     }},
    {"length", QT_TRANSLATE_NOOP("Batch", "H:MM"), false,
     QT_TRANSLATE_NOOP("Batch",
                       "the contest's length (default: the last submission's time\n"
                       "rounded up to the whole hour)"),
     [](Options& o, const std::string& v) -> Problem {
       o.exports.lengthMinutes = ReadLengthOption(v);
       if (!o.exports.lengthMinutes) {
         return Batch::tr("--length must be hours:minutes as H:MM, at least 0:01, not %1")
             .arg(FromArgument(v));
       }
       return std::nullopt;
     }},
    {"count", "best|last", false,
     QT_TRANSLATE_NOOP("Batch",
                       "which result of a task an individual competition's standings\n"
                       "count: best (the default) or the last submission's"),
     [](Options& o, const std::string& v) -> Problem {
       if (v == "best") o.exports.count = IndividualCount::kBest;
       else if (v == "last") o.exports.count = IndividualCount::kLast;
       else return Batch::tr("--count must be best or last, not %1").arg(FromArgument(v));
       return std::nullopt;
     }},
    {"check", "", false,
     QT_TRANSLATE_NOOP("Batch",
                       "read every line and write nothing: each finding on standard\n"
                       "output as FILE:LINE:COLUMN: error|warning: TEXT, each fact\n"
                       "below it as FILE:LINE:COLUMN: note: TEXT"),
     [](Options& o, const std::string&) -> Problem {
       o.check = true;
       return std::nullopt;
     }},
    // GCC's name and values for the same choice.
    {"column-unit", "display|byte", false,
     QT_TRANSLATE_NOOP("Batch",
                       "what COLUMN counts: display (the default) the characters\n"
                       "of the line, byte the bytes they take in UTF-8"),
     [](Options& o, const std::string& v) -> Problem {
       if (v == "display") o.columnUnit = ColumnUnit::kDisplay;
       else if (v == "byte") o.columnUnit = ColumnUnit::kByte;
       else return Batch::tr("--column-unit must be display or byte, not %1").arg(FromArgument(v));
       return std::nullopt;
     }},
    {"help",
     "",
     false,
     QT_TRANSLATE_NOOP("Batch", "show this text"),
     [](Options& o, const std::string&) -> Problem {
       o.help = true;
       return std::nullopt;
     },
     {},
     true},
    {"version",
     "",
     false,
     QT_TRANSLATE_NOOP("Batch", "show the version"),
     [](Options& o, const std::string&) -> Problem {
       o.version = true;
       return std::nullopt;
     },
     {},
     true},
};

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// The usage text, derived from kOptions: the synopsis wrapped at 80 columns,
// then a line per option.
QString Usage() {
  const QString head = Batch::tr("Usage:") + u' ' + QLatin1StringView(kProgram);
  QString usage = head;
  qsizetype column = usage.size();
  for (const OptionSpec& option : kOptions) {
    if (option.alone) continue;
    QString word = u"--"_qs + QLatin1StringView(option.name);
    if (*option.value) word += u' ' + Batch::tr(option.value);
    if (!option.required) word = u'[' + word + u']';
    if (column + 1 + word.size() > 80) {
      usage += u'\n' + QString(head.size(), u' ');
      column = head.size();
    }
    usage += u' ' + word;
    column += 1 + word.size();
  }
  usage += u"\n\n"_qs +
           Batch::tr(
               "Turns a judging protocol into phantom lines, and phantom lines into the\n"
               "standings and the exchange formats they make.") +
           u"\n\n"_qs;
  // Two blanks at least after the longest name, as help2man reads them.
  constexpr qsizetype kHelpColumn = 17;
  const QString indent(kHelpColumn, u' ');
  for (const OptionSpec& option : kOptions) {
    QString line = u"  --"_qs + QLatin1StringView(option.name);
    // A name too long for its column has its help on the next line.
    if (line.size() + 2 <= kHelpColumn) line.resize(kHelpColumn, u' ');
    else line += u'\n' + indent;
    QString help = Batch::tr(option.help);
    if (!option.fallback.empty()) help = help.arg(QLatin1StringView(option.fallback));
    line += help.replace(u'\n', u'\n' + indent);
    usage += line + u'\n';
  }
  usage += u'\n' +
           Batch::tr(
               "Exit status: 0 done, 1 a protocol line, a phantom line or the task list\n"
               "was refused, 2 bad usage, an unreadable input file or a failed write.") +
           u'\n';
  return usage;
}

// Which outputs go where: at most one to standard output, never two to one
// file, and no output onto an input.
Problem CheckOutputs(const Options& options) {
  OutputsAround around;
  around.type = options.type;
  around.phantomLinesStreamed = options.phantomsPath.isNull() && !options.outputPath;
  around.phantomFile = options.outputPath;
  for (const auto& [input, path] : {std::pair{u"--tasks"_qs, &options.tasksPath},
                                    std::pair{u"--protocol"_qs, &options.protocolPath},
                                    std::pair{u"--phantoms"_qs, &options.phantomsPath}}) {
    if (!path->isNull() && *path != kStandardStream) around.inputs.push_back({input, *path});
  }
  return CheckExportOutputs(options.exports, around);
}

// What --phantoms takes with it: a phantom file replaces the protocol, and
// makes no phantom lines to write.
Problem CheckPhantomsInput(const Options& options) {
  if (!options.protocolPath.isNull()) {
    return Batch::tr("--phantoms is read in place of a protocol: give --protocol or --phantoms");
  }
  if (options.outputGiven) {
    return Batch::tr("--phantoms makes no phantom lines, so --output has nothing to write");
  }
  if (!options.exports.Any() && !options.check) {
    return Batch::tr("--phantoms needs an output to write: --standings, --ghosts or --event-feed");
  }
  return CheckOutputs(options);
}

// Parses `args` into `options`; "--name value" and "--name=value" alike, and
// -h for --help.
Problem ParseArguments(const std::vector<std::string>& args, Options& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string word = args[i] == "-h" ? "--help" : args[i];
    std::optional<std::string> value;
    if (const auto eq = word.find('='); word.starts_with("--") && eq != std::string::npos) {
      value = word.substr(eq + 1);
      word.resize(eq);
    }
    const OptionSpec* option =
        word.starts_with("--") ? FindOption(std::string_view(word).substr(2)) : nullptr;
    if (!option) return Batch::tr("unknown option %1").arg(FromArgument(args[i]));
    if (*option->value && !value) {
      if (i + 1 == args.size()) {
        return Batch::tr("option %1 needs a value").arg(FromArgument(word));
      }
      value = args[++i];
    }
    if (Problem problem = option->take(options, value.value_or(""))) return problem;
  }
  if (options.help || options.version) return std::nullopt;
  if (options.type == ctNone) return Batch::tr("--type is required");
  if (!options.phantomsPath.isNull()) return CheckPhantomsInput(options);
  if (options.tasksPath.isNull()) return Batch::tr("--tasks is required");
  if (options.protocolPath.isNull()) return Batch::tr("--protocol is required");
  return CheckOutputs(options);
}

// One input: its bytes as Windows-1251 and how they were read. A regular
// file is mapped rather than copied; the mapping lives as long as `file`.
struct Input {
  explicit Input(Subject inputSubject) : subject(inputSubject) {}

  Subject subject;
  QString path;  // as given; "-" for standard input
  std::unique_ptr<QFile> file;
  QByteArray bytes;
  // How the bytes were read.
  DetectedEncoding encoding{InputEncoding::kCp1251, EncodingEvidence::kGiven};
  // Where a "?" stands for a character without a Windows-1251 form, and the
  // UTF-8 size of each (noted only when columns count bytes).
  NoFormOffsets noForm;
  NoFormSizes sizes;

  std::string_view Text() const { return AsStringView(bytes); }
  // As findings name it: as the options gave it; standard input as compilers
  // name it.
  std::string FindingName() const {
    return path == u"-" ? std::string("<stdin>") : path.toStdString();
  }
  // As the command's own sentences name it.
  QString ShownName() const { return path == u"-" ? Batch::tr("standard input") : path; }
};

struct Inputs {
  Input tasks{Subject::kTaskList};
  Input protocol{Subject::kProtocol};
  Input phantoms{Subject::kPhantoms};

  // The inputs the options name.
  std::vector<Input*> Given() {
    std::vector<Input*> given;
    for (Input* input : {&tasks, &protocol, &phantoms}) {
      if (!input->path.isNull()) given.push_back(input);
    }
    return given;
  }
};

QByteArray ReadStream(std::istream& in) {
  QByteArray bytes;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes.append(buffer, in.gcount());
  return bytes;
}

Problem ReadFile(Input& input) {
  const QString& path = input.path;
  input.file = std::make_unique<QFile>(path);
  QFile& file = *input.file;
  const auto failure = [&] {
    return Batch::tr("cannot read %1: %2").arg(path, file.errorString());
  };
  if (!file.open(QIODevice::ReadOnly)) return failure();
  const qint64 size = file.size();
  if (uchar* mapped = size > 0 ? file.map(0, size) : nullptr) {
    input.bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size);
  } else {
    input.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return failure();
  }
  return std::nullopt;
}

// Turns the input's bytes into Windows-1251 text, in the encoding given or,
// without one, in the one its bytes show, noting each "?" put in (and its
// size with `sizes`).
void Decode(Input& input, std::optional<InputEncoding> encoding, bool sizes) {
  InputText read =
      ReadInputText(input.bytes, encoding, &input.noForm, sizes ? &input.sizes : nullptr);
  const bool copied = read.text.constData() != input.bytes.constData();
  input.bytes = std::move(read.text);
  input.encoding = read.encoding;
  // A file decoded into a text of its own is not needed again: its mapped
  // pages would only add to the peak.
  if (copied) input.file.reset();
}

// The step that reads the inputs as the options say: the task list, and the
// protocol or a phantom file, which "-" reads from standard input.
Problem ReadInputs(const Options& options, std::istream& in, Inputs& inputs) {
  inputs.tasks.path = options.tasksPath;
  inputs.protocol.path = options.protocolPath;
  inputs.phantoms.path = options.phantomsPath;
  const std::vector<Input*> given = inputs.Given();
  for (Input* input : given) {
    if (input->subject != Subject::kTaskList && input->path == kStandardStream) {
      input->bytes = ReadStream(in);
    } else if (const Problem problem = ReadFile(*input)) {
      return problem;
    }
  }
  const bool sizes = options.columnUnit == ColumnUnit::kByte;
  for (Input* input : given) Decode(*input, options.encoding, sizes);
  return std::nullopt;
}

QString EncodingName(InputEncoding encoding) {
  switch (encoding) {
    case InputEncoding::kUtf8:
      return u"UTF-8"_qs;
    case InputEncoding::kUtf16Le:
      return u"UTF-16 LE"_qs;
    case InputEncoding::kUtf16Be:
      return u"UTF-16 BE"_qs;
    case InputEncoding::kCp1251:
      break;
  }
  return u"Windows-1251"_qs;
}

// A place in a text: its line from 0, as the messages count lines, and its
// column from 1, in characters.
struct Place {
  std::size_t line = 0;
  std::size_t column = 1;
};

// Where `offset` stands in `text`, its lines read as the run reads them.
Place PlaceOf(std::string_view text, std::size_t offset) {
  Place place;
  std::size_t lineStart = 0;
  LineCursor cursor(text);
  std::string_view line;
  for (std::size_t index = 0; cursor.Next(line); ++index) {
    const auto start = static_cast<std::size_t>(line.data() - text.data());
    if (start > offset) break;
    place.line = index;
    lineStart = start;
  }
  place.column = offset - lineStart + 1;
  return place;
}

// Whether how an input was read is worth a line: it was guessed, and ASCII
// alone, which reads the same in every encoding, was not all it held.
bool Guessed(const Input& input) {
  return input.encoding.evidence != EncodingEvidence::kGiven &&
         input.encoding.evidence != EncodingEvidence::kAsciiOnly;
}

// Where a file read as Windows-1251 stopped being UTF-8: a Windows-1251 file
// read byte for byte, so the offset is also the place in the text.
std::optional<Place> NotUtf8Place(const Input& input) {
  if (input.encoding.evidence != EncodingEvidence::kNotUtf8 || !input.encoding.firstNotUtf8) {
    return std::nullopt;
  }
  return PlaceOf(input.Text(), static_cast<std::size_t>(*input.encoding.firstNotUtf8));
}

// The line that says how a guessed input was read: a file read in the wrong
// encoding fails in ways that do not point at it.
QString EncodingNote(const Input& input) {
  const QString name = input.ShownName();
  switch (input.encoding.evidence) {
    case EncodingEvidence::kByteOrderMark:
      return Batch::tr("%1 was read as %2, by its byte order mark (--encoding sets the encoding)")
          .arg(name, EncodingName(input.encoding.encoding));
    case EncodingEvidence::kValidUtf8:
      return Batch::tr(
                 "%1 was read as UTF-8: it is valid UTF-8 and not only ASCII "
                 "(--encoding sets the encoding)")
          .arg(name);
    case EncodingEvidence::kGiven:
    case EncodingEvidence::kAsciiOnly:
    case EncodingEvidence::kNotUtf8:
      break;
  }
  if (const std::optional<Place> place = NotUtf8Place(input)) {
    return Batch::tr(
               "%1 was read as Windows-1251: it has no byte order mark, and its byte at "
               "offset %2 (line %3, column %4) is not UTF-8 (--encoding sets the encoding)")
        .arg(name)
        .arg(*input.encoding.firstNotUtf8)
        .arg(place->line)
        .arg(place->column);
  }
  return Batch::tr(
             "%1 was read as Windows-1251: it has no byte order mark and is not valid UTF-8 "
             "(--encoding sets the encoding)")
      .arg(name);
}

// The same as a finding about its input, at the byte that is not UTF-8 when
// that is why it was read as Windows-1251.
Finding EncodingFinding(const Input& input) {
  Finding finding(FindingKind::kInputEncoding);
  finding.subject = input.subject;
  if (const std::optional<Place> place = NotUtf8Place(input)) {
    finding.line = place->line;
    finding.column = place->column;
  }
  finding.message = ToCp1251(EncodingNote(input)).toStdString();
  return finding;
}

// The guessed inputs whose reading may be why a run was refused on
// `refused`: the task file itself; for the protocol, the protocol and a task
// list read otherwise, which can be why no task matched.
std::vector<const Input*> InputsToTell(const Inputs& inputs, Subject refused) {
  std::vector<const Input*> told;
  if (refused == Subject::kTaskList) {
    told = {&inputs.tasks};
  } else if (refused == Subject::kPhantoms) {
    told = {&inputs.phantoms};
  } else {
    told = {&inputs.protocol};
    if (inputs.tasks.encoding.encoding != inputs.protocol.encoding.encoding) {
      told.push_back(&inputs.tasks);
    }
  }
  std::erase_if(told, [](const Input* input) { return !Guessed(*input); });
  return told;
}

// --check's findings, each printed as it comes, so that a protocol broken on
// every line costs no memory for them; after the first error, the lines on
// how the inputs it may come from were read, as a refusal gives them.
class CheckOutput : public FindingSink {
 public:
  CheckOutput(FindingPrinter& printer, const Inputs& inputs) : printer_(printer), inputs_(inputs) {}

  void Add(Finding finding) override {
    printer_.Print(finding);
    if (refused_ || finding.severity() != Severity::kError) return;
    refused_ = finding.subject;
    for (const Input* input : InputsToTell(inputs_, *refused_)) {
      printer_.Print(EncodingFinding(*input));
    }
  }

 private:
  FindingPrinter& printer_;
  const Inputs& inputs_;
  std::optional<Subject> refused_;
};

// A run's warnings and notes, kept to go after a refusal's message or
// beside the phantoms; of its errors, what the first of them, which refused
// the run, is about and what explains the refusal.
class KeptWarnings : public FindingSink {
 public:
  void Add(Finding finding) override {
    if (finding.severity() != Severity::kError) {
      findings.push_back(std::move(finding));
      return;
    }
    if (!refused) refused = finding.subject;
    errors.Note(finding);
  }

  std::vector<Finding> findings;
  std::optional<Subject> refused;
  // What the refusal's explanation is made of.
  ExplainingErrors errors;
};

// Names the inputs for the printer, with what a byte column needs of each.
void NameInputs(FindingPrinter& printer, Inputs& inputs) {
  for (const Input* input : inputs.Given()) {
    printer.SetInput(input->subject,
                     {input->FindingName(), input->Text(), input->noForm, input->sizes});
  }
}

// The step that runs the generation on the inputs, handing `sink` every
// finding as it is found.
GenerationReport Run(const Options& options, const Inputs& inputs, OutputBuffer& buffer,
                     TaskList& taskList, FindingSink& sink) {
  const std::vector<std::size_t> replaced(inputs.protocol.noForm.begin(),
                                          inputs.protocol.noForm.end());
  return RunGeneration(buffer.Span(),
                       {inputs.tasks.Text(), inputs.protocol.Text(), AsStringView(options.start),
                        options.type, replaced},
                       taskList, sink);
}

// Findings that name no line of the phantoms at all (a title or a task name
// changed for a format) go to `loose`, which names no file; the rest to
// `next`.
class UnplacedApart : public FindingSink {
 public:
  UnplacedApart(FindingSink& next, FindingPrinter& loose) : next_(next), loose_(loose) {}

  void Add(Finding finding) override {
    const bool placed =
        finding.line || std::any_of(finding.notes.begin(), finding.notes.end(),
                                    [](const FindingNote& note) { return note.line.has_value(); });
    if (finding.subject == Subject::kPhantoms && !placed) {
      loose_.Print(finding);
    } else {
      next_.Add(std::move(finding));
    }
  }

 private:
  FindingSink& next_;
  FindingPrinter& loose_;
};

// The exports' title: --title, else the phantoms' name as --name gave it.
std::string Title(const Options& options) {
  return options.exports.title.value_or(options.name).toStdString();
}

// How the run's table is ranked; `tasks` (or nullptr) names its columns.
StandingsOptions TableOptions(const Options& options, const TaskList* tasks) {
  return {options.type, options.exports.count, tasks};
}

ContestInfo Contest(const Options& options, const std::string& title, const Standings& standings) {
  return ContestOn(title, options.exports.date.value_or(QDate::currentDate()),
                   ReadClockTime(AsStringView(options.start)),
                   options.exports.lengthMinutes.value_or(DefaultLengthMinutes(standings)));
}

// What ranking a run's phantom lines gave: the table's findings and the
// exports' warnings, each against the protocol line its phantom line came
// from and in protocol order; the exports' texts; and whether a phantom line
// could not be read back.
struct RunTable {
  std::vector<Finding> findings;
  std::vector<ExportOutput> outputs;
  Problem refusal;  // an export that refuses the contest
  bool unread = false;
};

// The step that ranks the run's phantom lines, for --check and the exports.
RunTable RankRun(const Options& options, const Inputs& inputs, const GenerationReport& report,
                 const TaskList& taskList) {
  RunTable run;
  const std::string_view phantoms = report.result.text();
  const PhantomTable table = ReadPhantomTable(phantoms, TableOptions(options, &taskList));
  FindingList found;
  PhantomLinesToProtocol toProtocol(
      {inputs.protocol.Text(), phantoms, &table.reading, report.phantomLines,
       ReadClockTime(AsStringView(options.start)), &taskList},
      found);
  ReportPhantomTable(phantoms, table, toProtocol);
  run.unread = !table.reading.unread.empty();
  const ExportOptions exports = options.check ? options.exports.Checked() : options.exports;
  if (exports.Any() && !run.unread) {
    const std::string title = Title(options);
    run.refusal = MakeExports(exports, table, Contest(options, title, table.standings), toProtocol,
                              run.outputs);
  }
  // Phantom lines stand in reverse protocol order; editors and people read
  // findings in the file's order.
  std::stable_sort(found.findings.begin(), found.findings.end(),
                   [](const Finding& a, const Finding& b) {
                     const auto key = [](const Finding& f) {
                       return std::pair{f.subject != Subject::kProtocol, f.line.value_or(0)};
                     };
                     return key(a) < key(b);
                   });
  run.findings = std::move(found.findings);
  return run;
}

// The step that checks a run's table after a clean --check: its findings
// printed as the run's are, and what a real run's exports would refuse.
int CheckTable(const Options& options, const Inputs& inputs, const GenerationReport& report,
               const TaskList& taskList, FindingPrinter& printer, std::ostream& err) {
  const RunTable run = RankRun(options, inputs, report, taskList);
  for (const Finding& finding : run.findings) printer.Print(finding);
  if (run.refusal) {
    err << kProgram << ": " << run.refusal->toStdString() << '\n';
    return kExitCannotRun;
  }
  return run.unread ? kExitInputRefused : kExitOk;
}

// The step that reports a run that was not a check: a refusal's message and
// why on `err`, or the phantoms and the exports written, with the run's
// warnings beside them.
int Report(const Options& options, const Inputs& inputs, const GenerationReport& report,
           const TaskList& taskList, const KeptWarnings& warnings, FindingPrinter& printer,
           std::ostream& out, std::ostream& err) {
  const auto fail = [&](const QString& problem) {
    err << kProgram << ": " << problem.toStdString() << '\n';
    return kExitCannotRun;
  };
  const GenerationResult& result = report.result;
  if (const auto& failure = result.failure()) {
    // How guessed inputs were read comes first in the explanation.
    err << FromCp1251(failure->message).toStdString() << '\n';
    for (const Input* input : InputsToTell(inputs, warnings.refused.value_or(Subject::kProtocol)))
      err << EncodingNote(*input).toStdString() << '\n';
    for (const std::string& sentence : FailureExplanation(warnings.errors.Findings(), report))
      err << FromCp1251(sentence).toStdString() << '\n';
    for (const Finding& finding : warnings.findings) printer.Print(finding);
    return kExitInputRefused;
  }
  RunTable table;
  if (options.exports.Any()) table = RankRun(options, inputs, report, taskList);
  // Warnings go with the phantoms, never instead of them.
  for (const Finding& finding : warnings.findings) printer.Print(finding);
  for (const Finding& finding : table.findings) printer.Print(finding);
  // A phantom line that the table cannot read back (a run writes none) is
  // refused as a protocol line is: nothing is written.
  if (table.unread) return kExitInputRefused;
  if (table.refusal) return fail(*table.refusal);

  const std::string_view phantoms = result.text();
  if (options.outputPath) {
    const QByteArrayView text(phantoms.data(), static_cast<qsizetype>(phantoms.size()));
    if (const auto problem =
            WritePhantomFiles(*options.outputPath, text, ToCp1251(options.name), options.type)) {
      return fail(*problem);
    }
  } else if (const std::optional<QString> reason = WriteStream(out, phantoms)) {
    return fail(Batch::tr("cannot write the phantom lines to standard output: %1").arg(*reason));
  }
  if (const Problem problem = WriteExports(table.outputs, out)) return fail(*problem);
  return kExitOk;
}

// The run on a phantom file: its lines read back and ranked, every finding
// printed as it is found (on standard output with --check, else on standard
// error), then, when every line was read, the exports written. A line that
// is not a phantom line refuses the run, as a protocol line does.
int RunOnPhantoms(const Options& options, Inputs& inputs, FindingPrinter& printer,
                  std::ostream& findingsOut, std::ostream& out, std::ostream& err) {
  FindingPrinter loose(findingsOut, kProgram, options.columnUnit);
  CheckOutput printed(printer, inputs);
  UnplacedApart sink(printed, loose);
  const auto done = [&](int status) {
    findingsOut.flush();
    return status;
  };

  TaskList taskList;
  const TaskList* tasks = nullptr;
  if (!options.tasksPath.isNull()) {
    const std::string_view taskText = inputs.tasks.Text();
    if (auto refusal = RebuildTaskList(taskList, SplitLines(taskText))) {
      sink.Add(TooManyTasks(std::move(*refusal), CountTaskLines(taskText)));
      return done(kExitInputRefused);
    }
    tasks = &taskList;
  }
  const std::string_view text = inputs.phantoms.Text();
  const PhantomTable table = ReadPhantomTable(text, TableOptions(options, tasks));
  ReportPhantomTable(text, table, sink);
  if (!table.reading.unread.empty()) return done(kExitInputRefused);

  std::vector<ExportOutput> outputs;
  const ExportOptions exports = options.check ? options.exports.Checked() : options.exports;
  if (exports.Any()) {
    const std::string title = Title(options);
    if (const Problem refusal =
            MakeExports(exports, table, Contest(options, title, table.standings), sink, outputs)) {
      findingsOut.flush();
      err << kProgram << ": " << refusal->toStdString() << '\n';
      return kExitCannotRun;
    }
  }
  findingsOut.flush();
  if (options.check) return kExitOk;
  if (const Problem problem = WriteExports(outputs, out)) {
    err << kProgram << ": " << problem->toStdString() << '\n';
    return kExitCannotRun;
  }
  return kExitOk;
}

// A check is a dry run: the options of the real run are taken as they are,
// and what each file output would do is said.
void SayNothingIsWritten(const Options& options, std::ostream& err) {
  const ExportOptions& exports = options.exports;
  for (const std::optional<QString>* path :
       {&options.outputPath, &exports.standingsPath, &exports.ghostsPath, &exports.eventFeedPath}) {
    if (!*path || **path == kStandardStream) continue;
    err << kProgram << ": "
        << Batch::tr("--check reads the inputs only: nothing is written to %1")
               .arg(**path)
               .toStdString()
        << '\n';
  }
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
  Options options;
  if (const Problem problem = ParseArguments(args, options)) {
    err << kProgram << ": " << problem->toStdString() << "\n\n" << Usage().toStdString();
    return kExitCannotRun;
  }
  if (options.help) {
    out << Usage().toStdString();
    return kExitOk;
  }
  if (options.version) {
    out << kProgram << ' ' << WRAITHEN_VERSION << '\n';
    return kExitOk;
  }
  if (options.check) SayNothingIsWritten(options, err);

  Inputs inputs;
  if (const Problem problem = ReadInputs(options, in, inputs)) {
    err << kProgram << ": " << problem->toStdString() << '\n';
    return kExitCannotRun;
  }

  std::ostream& findingsOut = options.check ? out : err;
  FindingPrinter printer(findingsOut, kProgram, options.columnUnit);
  NameInputs(printer, inputs);
  if (!options.phantomsPath.isNull()) {
    return RunOnPhantoms(options, inputs, printer, findingsOut, out, err);
  }
  OutputBuffer buffer(MaxPhantomTextSize(inputs.protocol.Text().size()));
  TaskList taskList;
  if (options.check) {
    CheckOutput findings(printer, inputs);
    const GenerationReport report = Run(options, inputs, buffer, taskList, findings);
    int status = report.result.failure() ? kExitInputRefused : kExitOk;
    // The table is ranked when the run would make the standings: a large
    // protocol's check stays as lean as its reading.
    if (status == kExitOk && options.exports.Any()) {
      status = CheckTable(options, inputs, report, taskList, printer, err);
    }
    out.flush();
    return status;
  }
  KeptWarnings warnings;
  const GenerationReport report = Run(options, inputs, buffer, taskList, warnings);
  return Report(options, inputs, report, taskList, warnings, printer, out, err);
}

}  // namespace wraithen
