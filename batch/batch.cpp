#include "batch/batch.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <utility>

#include "batch/findings_output.h"
#include "generation/explanations.h"
#include "generation/phantom_generator.h"
#include "generation/phrases.h"
#include "generation/text_lines.h"
#include "io/byte_view.h"
#include "io/cp1251.h"
#include "io/output_buffer.h"
#include "io/phantom_files.h"

namespace wraithen {
namespace {

constexpr std::string_view kProgram = "wraithen-batch";

// The context of the command's own texts, which follow the system's language
// where main has loaded a translation (batch/translations/); the logic's and
// the file writing's messages are Russian everywhere.
struct Batch {
  Q_DECLARE_TR_FUNCTIONS(Batch)
};

struct Options {
  CompetitionType type = ctNone;
  QString tasksPath;
  QString protocolPath;
  QByteArray start{DefaultStartTime.data(), static_cast<qsizetype>(DefaultStartTime.size())};
  QByteArray name{DefaultPhantomsName.data(), static_cast<qsizetype>(DefaultPhantomsName.size())};
  std::optional<InputEncoding> encoding;  // read by what the file is without one
  std::optional<QString> outputPath;
  bool check = false;
  bool help = false;
  bool version = false;
};

// Messages on this side of the boundary are Unicode, written to `err` as UTF-8.
using Problem = std::optional<QString>;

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
       o.name = ToCp1251(FromArgument(v));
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
       return std::nullopt;
     }},
    {"check", "", false,
     QT_TRANSLATE_NOOP("Batch",
                       "read every line and write nothing: each finding on standard output\n"
                       "as FILE:LINE:COLUMN: error|warning: TEXT"),
     [](Options& o, const std::string&) -> Problem {
       o.check = true;
       return std::nullopt;
     }},
    {"help", "", false, QT_TRANSLATE_NOOP("Batch", "show this text"),
     [](Options& o, const std::string&) -> Problem {
       o.help = true;
       return std::nullopt;
     }},
    {"version", "", false, QT_TRANSLATE_NOOP("Batch", "show the version"),
     [](Options& o, const std::string&) -> Problem {
       o.version = true;
       return std::nullopt;
     }},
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
    if (!*option.value) continue;
    QString word = u"--"_qs + QLatin1StringView(option.name) + u' ' + Batch::tr(option.value);
    if (!option.required) word = u'[' + word + u']';
    if (column + 1 + word.size() > 80) {
      usage += u'\n' + QString(head.size(), u' ');
      column = head.size();
    }
    usage += u' ' + word;
    column += 1 + word.size();
  }
  usage += u"\n\n"_qs + Batch::tr("Turns a judging protocol into phantom lines.") + u"\n\n"_qs;
  constexpr qsizetype kHelpColumn = 15;
  for (const OptionSpec& option : kOptions) {
    QString line = u"  --"_qs + QLatin1StringView(option.name);
    line.resize(kHelpColumn, u' ');
    QString help = Batch::tr(option.help);
    if (!option.fallback.empty()) help = help.arg(QLatin1StringView(option.fallback));
    line += help.replace(u'\n', u'\n' + QString(kHelpColumn, u' '));
    usage += line + u'\n';
  }
  usage += u'\n' +
           Batch::tr(
               "Exit status: 0 done, 1 a protocol line or the task list was refused,\n"
               "2 bad usage, an unreadable input file or a failed write.") +
           u'\n';
  return usage;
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
  if (options.tasksPath.isNull()) return Batch::tr("--tasks is required");
  if (options.protocolPath.isNull()) return Batch::tr("--protocol is required");
  return std::nullopt;
}

// The bytes of one input, as Windows-1251. A regular file is mapped rather
// than copied; the mapping lives as long as `file`.
struct Input {
  QString path;  // as given; "-" for standard input
  std::unique_ptr<QFile> file;
  QByteArray bytes;
  // How the bytes were read.
  DetectedEncoding encoding{InputEncoding::kCp1251, EncodingEvidence::kGiven};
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
// without one, in the one its bytes show; `noForm` as ReadInputText takes it.
void Decode(Input& input, std::optional<InputEncoding> encoding, NoFormOffsets* noForm = nullptr) {
  InputText read = ReadInputText(input.bytes, encoding, noForm);
  input.bytes = std::move(read.text);
  input.encoding = read.encoding;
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

// The line that says how an input was read when that was guessed: a file
// read in the wrong encoding fails in ways that do not point at it.
QString EncodingNote(const Input& input) {
  const QString name = input.path == u"-" ? Batch::tr("standard input") : input.path;
  switch (input.encoding.evidence) {
    case EncodingEvidence::kByteOrderMark:
      return Batch::tr("%1 was read as %2, by its byte order mark (--encoding sets the encoding)")
          .arg(name, EncodingName(input.encoding.encoding));
    case EncodingEvidence::kValidUtf8:
      return Batch::tr(
                 "%1 was read as UTF-8: it is valid UTF-8 and not only ASCII "
                 "(--encoding sets the encoding)")
          .arg(name);
    case EncodingEvidence::kGiven:      // not guessed: no note
    case EncodingEvidence::kAsciiOnly:  // reads the same in every encoding: no note
    case EncodingEvidence::kNotUtf8:
      break;
  }
  return Batch::tr(
             "%1 was read as Windows-1251: it has no byte order mark and is not valid UTF-8 "
             "(--encoding sets the encoding)")
      .arg(name);
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
  const auto fail = [&](const QString& problem) {
    err << kProgram << ": " << problem.toStdString() << '\n';
    return kExitCannotRun;
  };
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

  Input tasks, protocol;
  tasks.path = options.tasksPath;
  protocol.path = options.protocolPath;
  if (const Problem problem = ReadFile(tasks)) return fail(*problem);
  if (options.protocolPath == u"-") {
    protocol.bytes = ReadStream(in);
  } else if (const Problem problem = ReadFile(protocol)) {
    return fail(*problem);
  }
  Decode(tasks, options.encoding);
  // Where the protocol's characters without a Windows-1251 form became "?",
  // for the warnings.
  NoFormOffsets protocolNoForm;
  Decode(protocol, options.encoding, &protocolNoForm);

  // A file is named in findings as the options gave it; standard input as
  // compilers name it.
  const auto nameOf = [](const Input& input) {
    return input.path == u"-" ? std::string("<stdin>") : input.path.toStdString();
  };
  const std::vector<std::size_t> replaced(protocolNoForm.begin(), protocolNoForm.end());
  const std::string_view protocolText = AsStringView(protocol.bytes);
  OutputBuffer buffer(MaxPhantomTextSize(protocolText.size()));
  TaskList taskList;
  FindingList found;
  const GenerationReport report =
      RunGeneration(buffer.Span(),
                    {AsStringView(tasks.bytes), protocolText, AsStringView(options.start),
                     options.type, replaced},
                    taskList, found);
  const GenerationResult& result = report.result;
  const auto& failure = result.failure();
  // The task list's refusal is about the task file, every other finding
  // about the protocol.
  const bool tasksRefused = failure && !failure->line;
  const std::string findingsFile = nameOf(tasksRefused ? tasks : protocol);

  if (options.check) {
    PrintFindings(out, findingsFile, found.findings);
    out.flush();
    return failure ? kExitInputRefused : kExitOk;
  }
  if (failure) {
    const std::string message = FromCp1251(failure->message).toStdString();
    // How guessed inputs were read comes first in the explanation: a file
    // read in the wrong encoding fails in ways that do not point at it. A
    // task list read otherwise than the protocol can be why no task matched.
    std::vector<const Input*> inputs;
    if (tasksRefused) {
      inputs = {&tasks};
    } else {
      inputs = {&protocol};
      if (tasks.encoding.encoding != protocol.encoding.encoding) inputs.push_back(&tasks);
    }
    err << message << '\n';
    for (const Input* input : inputs) {
      if (input->encoding.evidence != EncodingEvidence::kGiven &&
          input->encoding.evidence != EncodingEvidence::kAsciiOnly) {
        err << EncodingNote(*input).toStdString() << '\n';
      }
    }
    for (const std::string& sentence : FailureExplanation(found.findings, report))
      err << FromCp1251(sentence).toStdString() << '\n';
    PrintFindings(err, findingsFile, found.findings, /*warningsOnly=*/true);
    return kExitInputRefused;
  }
  // Warnings go with the phantoms, never instead of them.
  PrintFindings(err, findingsFile, found.findings, /*warningsOnly=*/true);

  const std::string_view phantoms = result.text();
  if (options.outputPath) {
    const QByteArrayView text(phantoms.data(), static_cast<qsizetype>(phantoms.size()));
    if (const auto problem =
            WritePhantomFiles(*options.outputPath, text, options.name, options.type)) {
      return fail(*problem);
    }
    return kExitOk;
  }
  errno = 0;
  out.write(phantoms.data(), static_cast<std::streamsize>(phantoms.size()));
  out.flush();
  if (!out) {
    // The system's reason where the stream's writing left one.
    const int error = errno;
    const QString reason = error != 0 ? QString::fromLocal8Bit(std::strerror(error))
                                      : Batch::tr("the stream refused the bytes");
    return fail(Batch::tr("cannot write the phantom lines to standard output: %1").arg(reason));
  }
  return kExitOk;
}

}  // namespace wraithen
