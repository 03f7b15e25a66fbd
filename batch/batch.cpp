#include "batch/batch.h"

#include <QFile>
#include <QString>

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "io/byte_view.h"
#include "io/cp1251.h"
#include "generation/memo_text.h"
#include "io/phantom_files.h"
#include "generation/phantom_generator.h"

#ifndef WRAITHEN_VERSION
#define WRAITHEN_VERSION "0.0.0"
#endif

namespace wraithen {
namespace {

constexpr std::string_view kUsage =
    "Usage: wraithen-batch --type team|individual --tasks FILE --protocol FILE\n"
    "                      [--start TIME] [--name NAME] [--encoding cp1251|utf-8]\n"
    "                      [--output FILE]\n"
    "\n"
    "Turns a judging protocol into phantom lines.\n"
    "\n"
    "  --type       team or individual competition\n"
    "  --tasks      file with one task name a line\n"
    "  --protocol   file with one judged submission a line; - reads standard input\n"
    "  --start      start time, hours:minutes[:seconds] (default 09:00)\n"
    "  --name       name of the phantoms for the companion file (default ZQ)\n"
    "  --encoding   encoding of the input files (default cp1251)\n"
    "  --output     write the phantom file and its companion file beside it;\n"
    "               without it the phantom lines go to standard output\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "Exit status: 0 done, 1 a protocol line or the task list was refused,\n"
    "2 bad usage, an unreadable input file or a failed write.\n";

struct Options {
  CompetitionType type = ctNone;
  QString tasksPath;
  QString protocolPath;
  QByteArray start = "09:00";
  QByteArray name = "ZQ";
  bool utf8 = false;
  std::optional<QString> outputPath;
  bool help = false;
  bool version = false;
};

// Command-line words arrive in the locale's encoding.
QString FromArgument(const std::string& arg) { return QString::fromLocal8Bit(arg); }

// Parses `args` into `options`; gives a message on bad usage.
std::optional<std::string> ParseArguments(const std::vector<std::string>& args, Options& options) {
  bool haveTasks = false;
  bool haveProtocol = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> value;
    if (const auto eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
      value = flag.substr(eq + 1);
      flag.resize(eq);
    }
    if (flag == "--help" || flag == "-h") {
      options.help = true;
      continue;
    }
    if (flag == "--version") {
      options.version = true;
      continue;
    }
    const bool known = flag == "--type" || flag == "--tasks" || flag == "--protocol" ||
                       flag == "--start" || flag == "--name" || flag == "--encoding" ||
                       flag == "--output";
    if (!known) return "unknown option " + args[i];
    if (!value) {
      if (i + 1 == args.size()) return "option " + flag + " needs a value";
      value = args[++i];
    }
    if (flag == "--type") {
      if (*value == "team") options.type = ctTeam;
      else if (*value == "individual") options.type = ctIndividual;
      else return "--type must be team or individual, not " + *value;
    } else if (flag == "--tasks") {
      options.tasksPath = FromArgument(*value);
      haveTasks = true;
    } else if (flag == "--protocol") {
      options.protocolPath = FromArgument(*value);
      haveProtocol = true;
    } else if (flag == "--start") {
      options.start = ToCp1251(FromArgument(*value));
    } else if (flag == "--name") {
      options.name = ToCp1251(FromArgument(*value));
    } else if (flag == "--encoding") {
      if (*value == "cp1251") options.utf8 = false;
      else if (*value == "utf-8") options.utf8 = true;
      else return "--encoding must be cp1251 or utf-8, not " + *value;
    } else {
      options.outputPath = FromArgument(*value);
    }
  }
  if (options.help || options.version) return std::nullopt;
  if (options.type == ctNone) return std::string("--type is required");
  if (!haveTasks) return std::string("--tasks is required");
  if (!haveProtocol) return std::string("--protocol is required");
  return std::nullopt;
}

QByteArray ReadAll(std::istream& in) {
  QByteArray bytes;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes.append(buffer, in.gcount());
  return bytes;
}

// The bytes of one input, as Windows-1251. A regular file is mapped rather
// than copied; the mapping lives as long as `file`.
struct Input {
  std::unique_ptr<QFile> file;
  QByteArray bytes;
};

// Reads an input file (or standard input for "-").
std::optional<Input> ReadInput(const QString& path, bool allowStdin, bool utf8, std::istream& in,
                               std::ostream& err) {
  Input input;
  if (allowStdin && path == u"-") {
    input.bytes = ReadAll(in);
  } else {
    input.file = std::make_unique<QFile>(path);
    QFile& file = *input.file;
    const auto failure = [&] {
      err << "wraithen-batch: cannot read " << path.toStdString() << ": "
          << file.errorString().toStdString() << '\n';
      return std::nullopt;
    };
    if (!file.open(QIODevice::ReadOnly)) return failure();
    const qint64 size = file.size();
    if (uchar* mapped = size > 0 ? file.map(0, size) : nullptr) {
      input.bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size);
    } else {
      input.bytes = file.readAll();
      if (file.error() != QFileDevice::NoError) return failure();
    }
  }
  if (utf8) input.bytes = Utf8ToCp1251(input.bytes);
  return input;
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
  Options options;
  if (const auto problem = ParseArguments(args, options)) {
    err << "wraithen-batch: " << *problem << "\n\n" << kUsage;
    return kExitFailure;
  }
  if (options.help) {
    out << kUsage;
    return kExitOk;
  }
  if (options.version) {
    out << "wraithen-batch " << WRAITHEN_VERSION << '\n';
    return kExitOk;
  }

  const auto taskText = ReadInput(options.tasksPath, false, options.utf8, in, err);
  if (!taskText) return kExitFailure;
  const auto protocolText = ReadInput(options.protocolPath, true, options.utf8, in, err);
  if (!protocolText) return kExitFailure;

  TaskList tasks;
  const PhantomText result =
      RebuildAndGenerate(tasks, SplitLines(AsStringView(taskText->bytes)),
                         SplitLines(AsStringView(protocolText->bytes)), AsStringView(options.start),
                         options.type);
  if (!result.message.empty()) {
    err << FromCp1251(result.message).toStdString() << '\n';
    return kExitRunError;
  }

  if (options.outputPath) {
    const QString failure =
        WritePhantomFiles(*options.outputPath, result.text, options.name, options.type);
    if (!failure.isEmpty()) {
      err << "wraithen-batch: " << failure.toStdString() << '\n';
      return kExitFailure;
    }
    return kExitOk;
  }
  out.write(result.text.data(), static_cast<std::streamsize>(result.text.size()));
  out.flush();
  if (!out) {
    err << "wraithen-batch: cannot write the phantom lines to standard output\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace wraithen
