#include "batch/batch.h"

#include <QFile>
#include <QString>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "generation/memo_text.h"
#include "generation/phantom_generator.h"
#include "io/byte_view.h"
#include "io/cp1251.h"
#include "io/phantom_files.h"

#ifndef WRAITHEN_VERSION
#define WRAITHEN_VERSION "0.0.0"
#endif

namespace wraithen {
namespace {

constexpr std::string_view kProgram = "wraithen-batch";

enum class InputEncoding { kCp1251, kUtf8 };

struct Options {
  CompetitionType type = ctNone;
  QString tasksPath;
  QString protocolPath;
  QByteArray start = "09:00";
  QByteArray name = "ZQ";
  InputEncoding encoding = InputEncoding::kCp1251;
  std::optional<QString> outputPath;
  bool help = false;
  bool version = false;
};

// Messages on this side of the boundary are plain UTF-8 text for `err`.
using Problem = std::optional<std::string>;

// Command-line words arrive as UTF-8 (main converts them on Windows).
QString FromArgument(const std::string& arg) { return QString::fromStdString(arg); }

// Whether `text` is hours:minutes or hours:minutes:seconds, each in ASCII
// digits.
bool IsClockTime(std::string_view text) {
  int fields = 1;
  bool digitBefore = false;
  for (const char c : text) {
    if (c == ':') {
      if (!digitBefore || ++fields > 3) return false;
      digitBefore = false;
    } else if (c >= '0' && c <= '9') {
      digitBefore = true;
    } else {
      return false;
    }
  }
  return fields >= 2 && digitBefore;
}

// Every option once: its name, the value it takes (empty for a flag), whether
// it must be given, its line in the usage text, and how it is taken.
struct OptionSpec {
  std::string_view name;
  std::string_view value;
  bool required;
  std::string_view help;
  Problem (*take)(Options& options, const std::string& value);
};

constexpr OptionSpec kOptions[] = {
    {"type", "team|individual", true, "team or individual competition",
     [](Options& o, const std::string& v) -> Problem {
       if (v == "team") o.type = ctTeam;
       else if (v == "individual") o.type = ctIndividual;
       else return "--type must be team or individual, not " + v;
       return std::nullopt;
     }},
    {"tasks", "FILE", true, "file with one task name a line",
     [](Options& o, const std::string& v) -> Problem {
       o.tasksPath = FromArgument(v);
       return std::nullopt;
     }},
    {"protocol", "FILE", true, "file with one judged submission a line; - reads standard input",
     [](Options& o, const std::string& v) -> Problem {
       o.protocolPath = FromArgument(v);
       return std::nullopt;
     }},
    {"start", "TIME", false, "start time, hours:minutes[:seconds] (default 09:00)",
     [](Options& o, const std::string& v) -> Problem {
       // The window reads any text as a time somehow ("9.00" as 9 seconds);
       // on a command line a mistyped time is refused instead.
       if (!IsClockTime(v)) return "--start must be hours:minutes[:seconds] in digits, not " + v;
       o.start = QByteArray::fromStdString(v);
       return std::nullopt;
     }},
    {"name", "NAME", false, "name of the phantoms for the companion file (default ZQ)",
     [](Options& o, const std::string& v) -> Problem {
       o.name = ToCp1251(FromArgument(v));
       return std::nullopt;
     }},
    {"encoding", "cp1251|utf-8", false, "encoding of the input files (default cp1251)",
     [](Options& o, const std::string& v) -> Problem {
       if (v == "cp1251") o.encoding = InputEncoding::kCp1251;
       else if (v == "utf-8") o.encoding = InputEncoding::kUtf8;
       else return "--encoding must be cp1251 or utf-8, not " + v;
       return std::nullopt;
     }},
    {"output", "FILE", false,
     "write the phantom file and its companion file beside it;\n"
     "without it, or with -, the phantom lines go to standard output",
     [](Options& o, const std::string& v) -> Problem {
       if (v == "-") o.outputPath.reset();
       else o.outputPath = FromArgument(v);
       return std::nullopt;
     }},
    {"help", "", false, "show this text",
     [](Options& o, const std::string&) -> Problem {
       o.help = true;
       return std::nullopt;
     }},
    {"version", "", false, "show the version",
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
std::string Usage() {
  const std::string head = "Usage: " + std::string(kProgram);
  std::string usage = head;
  std::size_t column = usage.size();
  for (const OptionSpec& option : kOptions) {
    if (option.value.empty()) continue;
    std::string word = "--" + std::string(option.name) + " " + std::string(option.value);
    if (!option.required) word = "[" + word + "]";
    if (column + 1 + word.size() > 80) {
      usage.append(1, '\n').append(head.size(), ' ');
      column = head.size();
    }
    usage += " " + word;
    column += 1 + word.size();
  }
  usage += "\n\nTurns a judging protocol into phantom lines.\n\n";
  constexpr std::size_t kHelpColumn = 15;
  for (const OptionSpec& option : kOptions) {
    std::string line = "  --" + std::string(option.name);
    line.resize(kHelpColumn, ' ');
    for (const char c : option.help) {
      line += c;
      if (c == '\n') line.append(kHelpColumn, ' ');
    }
    usage += line + "\n";
  }
  usage +=
      "\nExit status: 0 done, 1 a protocol line or the task list was refused,\n"
      "2 bad usage, an unreadable input file or a failed write.\n";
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
    if (!option) return "unknown option " + args[i];
    if (!option->value.empty() && !value) {
      if (i + 1 == args.size()) return "option " + word + " needs a value";
      value = args[++i];
    }
    if (Problem problem = option->take(options, value.value_or(""))) return problem;
  }
  if (options.help || options.version) return std::nullopt;
  if (options.type == ctNone) return "--type is required";
  if (options.tasksPath.isNull()) return "--tasks is required";
  if (options.protocolPath.isNull()) return "--protocol is required";
  return std::nullopt;
}

// The bytes of one input, as Windows-1251. A regular file is mapped rather
// than copied; the mapping lives as long as `file`.
struct Input {
  std::unique_ptr<QFile> file;
  QByteArray bytes;
};

QByteArray ReadStream(std::istream& in) {
  QByteArray bytes;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes.append(buffer, in.gcount());
  return bytes;
}

Problem ReadFile(const QString& path, Input& input) {
  input.file = std::make_unique<QFile>(path);
  QFile& file = *input.file;
  const auto failure = [&] {
    return "cannot read " + path.toStdString() + ": " + file.errorString().toStdString();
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

// The buffer the phantom text is written into. Only the part the text fills
// is ever touched, so a generous buffer costs address space, not memory. On
// Linux it is asked for in huge pages where the system gives them: the text
// is written once from end to start, and a fault per 4 KB page costs more
// than the writing.
class OutputBuffer {
 public:
  explicit OutputBuffer(std::size_t size) : size_(size) {
#ifdef __linux__
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (size >= kHugePage) {
      void* mapped =
          mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (mapped != MAP_FAILED) {
        mapped_ = static_cast<char*>(mapped);
        madvise(mapped, size, MADV_HUGEPAGE);  // only advice: failing it changes nothing
        return;
      }
    }
#endif
    owned_ = std::make_unique_for_overwrite<char[]>(size);
  }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;
  ~OutputBuffer() {
#ifdef __linux__
    if (mapped_) munmap(mapped_, size_);
#endif
  }

  std::span<char> Span() const { return {mapped_ ? mapped_ : owned_.get(), size_}; }

 private:
  std::size_t size_;
  char* mapped_ = nullptr;
  std::unique_ptr<char[]> owned_;
};

void Decode(Input& input, InputEncoding encoding) {
  if (encoding == InputEncoding::kUtf8) input.bytes = Utf8ToCp1251(input.bytes);
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
  const auto fail = [&](const std::string& problem) {
    err << kProgram << ": " << problem << '\n';
    return kExitCannotRun;
  };

  Options options;
  if (const Problem problem = ParseArguments(args, options)) {
    err << kProgram << ": " << *problem << "\n\n" << Usage();
    return kExitCannotRun;
  }
  if (options.help) {
    out << Usage();
    return kExitOk;
  }
  if (options.version) {
    out << kProgram << ' ' << WRAITHEN_VERSION << '\n';
    return kExitOk;
  }

  Input tasks, protocol;
  if (const Problem problem = ReadFile(options.tasksPath, tasks)) return fail(*problem);
  if (options.protocolPath == u"-") {
    protocol.bytes = ReadStream(in);
  } else if (const Problem problem = ReadFile(options.protocolPath, protocol)) {
    return fail(*problem);
  }
  Decode(tasks, options.encoding);
  Decode(protocol, options.encoding);

  TaskList taskList;
  if (const auto refusal = BuildTaskList(taskList, SplitLines(AsStringView(tasks.bytes)))) {
    err << FromCp1251(*refusal).toStdString() << '\n';
    return kExitInputRefused;
  }
  const std::string_view protocolText = AsStringView(protocol.bytes);
  OutputBuffer buffer(MaxPhantomTextSize(protocolText.size()));
  const GenerationResult result = GeneratePhantoms(
      buffer.Span(), protocolText, AsStringView(options.start), options.type, taskList);
  if (const auto& failure = result.failure()) {
    err << FromCp1251(failure->message).toStdString() << '\n';
    return kExitInputRefused;
  }

  const std::string_view phantoms = result.text();
  if (options.outputPath) {
    const QByteArrayView text(phantoms.data(), static_cast<qsizetype>(phantoms.size()));
    if (const auto failure =
            WritePhantomFiles(*options.outputPath, text, options.name, options.type)) {
      return fail(failure->toStdString());
    }
    return kExitOk;
  }
  out.write(phantoms.data(), static_cast<std::streamsize>(phantoms.size()));
  out.flush();
  if (!out) return fail("cannot write the phantom lines to standard output");
  return kExitOk;
}

}  // namespace wraithen
