#include "generation/phantom_generator.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "generation/explanations.h"
#include "generation/phrases.h"
#include "generation/protocol_line.h"
#include "generation/repeated_lines.h"
#include "generation/text_helpers.h"
#include "generation/text_lines.h"

namespace wraithen {
namespace {

std::string LineError(std::size_t index, std::string_view ending) {
  std::string message(LineErrorPrefix);
  message += std::to_string(index);
  message += ending;
  return message;
}

// The ending of the message for a line the reading failed on.
std::string_view Ending(LineFailure failure) { return KindInfo(*KindOf(failure)).ending; }

// Copies `text` to `out`. The pieces of a phantom line are short: fixed-size
// copies of their two ends, which may overlap, spare a call to memcpy. Measured
// on 100,000 lines against a plain memcpy: 2.3% fewer instructions and about
// 3.5% less time for the whole generation.
char* PutText(char* out, std::string_view text) {
  const char* const from = text.data();
  const std::size_t n = text.size();
  if (n >= 8 && n <= 16) {
    std::memcpy(out, from, 8);
    std::memcpy(out + n - 8, from + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(out, from, 4);
    std::memcpy(out + n - 4, from + n - 4, 4);
  } else if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) out[i] = from[i];
  } else {
    std::memcpy(out, from, n);
  }
  return out + n;
}

// Writes phantom lines into a buffer from its end towards its start, so that
// the lines of a forward pass come out last line first, and the text is the
// buffer's filled tail.
class BackWriter {
 public:
  explicit BackWriter(std::span<char> buffer)
      : begin_(buffer.data()), end_(begin_ + buffer.size()) {}

  // The phantom line of `r` in the form of `type`, with its CR LF, written
  // just before what is already written.
  void Put(const LineReading& r, CompetitionType type) {
    // Only the team form carries the time and the verdict; every other type
    // gets the individual form. (ctNone never reaches a run: the window and
    // the batch refuse to generate without a type.)
    assert(type != ctNone);
    const bool team = type == ctTeam;
    char hours[kMaxTwoDigitsSize];
    std::size_t hoursSize = 0;
    if (team) hoursSize = static_cast<std::size_t>(TwoDigits(hours, r.elapsed / 3600) - hours);
    char task[16];
    const auto taskSize =
        static_cast<std::size_t>(std::to_chars(task, task + sizeof task, r.task).ptr - task);
    const std::string_view verdict = r.ok ? "Ok," : "Bad,";

    const std::size_t size = (team ? hoursSize + 7 + verdict.size() : 0) + r.name.size() +
                             r.first.size() + r.digits.size() + taskSize + 15;
    // The buffer is sized to hold every line; running out is a fault.
    if (size > static_cast<std::size_t>(pos_ - begin_)) std::abort();
    pos_ -= size;
    char* out = pos_;
    if (team) {
      out = PutText(out, {hours, hoursSize});
      *out++ = ':';
      out = TwoDigits(out, r.elapsed % 3600 / 60);
      *out++ = ':';
      out = TwoDigits(out, r.elapsed % 60);
      *out++ = ',';
    }
    out = PutText(out, r.name);
    out = PutText(out, "_ZQ");
    out = PutText(out, r.first);
    out = PutText(out, ",---,---,");
    // At most three digits: a plain copy is as quick, and leaves the
    // compiler no long copy to warn about.
    for (std::size_t i = 0; i < taskSize; ++i) *out++ = task[i];
    *out++ = ',';
    if (team) out = PutText(out, verdict);
    out = PutText(out, r.digits);
    out[0] = '\r';
    out[1] = '\n';
  }

  std::string_view Text() const { return {pos_, static_cast<std::size_t>(end_ - pos_)}; }
  // How many bytes of the buffer, from its start, the text leaves free.
  std::size_t Free() const { return static_cast<std::size_t>(pos_ - begin_); }

 private:
  char* begin_;
  char* end_;
  char* pos_ = end_;
};

// What the lines of a run give besides the phantom text: the first
// failure, and how many lines there were.
struct LinesRead {
  std::optional<GenerationFailure> failure;
  std::size_t lines = 0;
};

// The one road of every protocol line, in protocol order: read it, and
// write its phantom line while no line has failed. What else happens is the
// road's (`Road`): the bare road reads nothing more and ends the run at the
// first unreadable line; the findings road reads on to the end, notes what
// it needs of every line and looks again at the few lines that need it.
//   bool Next(LineCursor&, std::string_view& raw): the next line;
//   void Readable(std::size_t index, std::string_view raw, const LineReading&):
//     after its phantom line is written (while no line has failed);
//   bool Unreadable(std::size_t index, std::string_view raw, LineFailure,
//                   bool first): whether to read on; `first` says whether it
//     is the run's failure.
template <class Road>
LinesRead ReadLines(std::string_view protocolText, std::int64_t start, const TaskLookup& lookup,
                    CompetitionType type, BackWriter& writer, Road& road) {
  LinesRead read;
  LineCursor cursor(protocolText);
  std::string tidy;
  LineReading reading;
  std::string_view raw;
  std::size_t i = 0;
  for (; road.Next(cursor, raw); ++i) {
    const LineFailure failure = ReadProtocolLine(raw, start, lookup, tidy, reading);
    if (failure == LineFailure::kNone) [[likely]] {
      if (!read.failure) writer.Put(reading, type);
      road.Readable(i, raw, reading);
      continue;
    }
    const bool first = !read.failure;
    if (first) read.failure = GenerationFailure{LineError(i, Ending(failure)), i};
    if (!road.Unreadable(i, raw, failure, first)) {
      ++i;
      break;
    }
  }
  read.lines = i;
  return read;
}

// The bare road: the phantom lines or the first failure, nothing more.
struct BareRoad {
  bool Next(LineCursor& cursor, std::string_view& raw) { return cursor.Next(raw); }
  void Readable(std::size_t, std::string_view, const LineReading&) {}
  bool Unreadable(std::size_t, std::string_view, LineFailure, bool) { return false; }
};

// The findings road: every line is read, the hash of every line is kept for
// the repeats, and only a line that the scan or its reading marks is read a
// second time, with a trace, for what it holds.
class FindingsRoad {
 public:
  FindingsRoad(const GenerationInput& input, std::int64_t start, const TaskList& tasks,
               const TaskLookup& lookup, std::span<char> buffer, const BackWriter& writer,
               FindingSink& sink, GenerationReport& report)
      : text_(input.protocolText),
        start_(start),
        tasks_(tasks),
        lookup_(lookup),
        writer_(writer),
        roomFrom_(RoomFrom(buffer)),
        sink_(sink),
        report_(report),
        replaced_(input.protocolReplaced),
        repeated_(
            input.protocolText, buffer.subspan(roomFrom_),
            [this] { return writer_.Free() > roomFrom_ ? writer_.Free() - roomFrom_ : 0; },
            kMargin),
        buffer_(buffer) {}

  bool Next(LineCursor& cursor, std::string_view& raw) { return cursor.Next(raw, marks_); }

  void Readable(std::size_t i, std::string_view raw, const LineReading& reading) {
    const bool replaced = HoldsReplaced(raw);
    // Two lines alike only through a "?" may have been two different lines.
    if (replaced) repeated_.Skip();
    else repeated_.Add(raw);
    // One test for all, most lines need none.
    if (!(marks_.lookAlike | marks_.cut | replaced | VerdictNeedsALook(reading))) [[likely]]
      return;
    LookAgain(i, raw);
  }

  // The second look at a line that was read, kept out of the loop that
  // every line takes.
  [[gnu::noinline]] void LookAgain(std::size_t i, std::string_view raw) {
    const std::vector<std::size_t> inLine = ReplacedIn(raw);
    const LineView view{i, raw, inLine, marks_.cut};
    LineReading traced;
    const LineTrace& trace = Trace(raw, traced);
    for (Finding& finding : CheckReadLine(view, trace, traced, tasks_))
      sink_.Add(std::move(finding));
  }

  [[gnu::noinline]] bool Unreadable(std::size_t i, std::string_view raw, LineFailure failure,
                                    bool first) {
    repeated_.Skip();
    if (failure == LineFailure::kUnknownTask && tasks_.TaskCount == 0 && !emptyTasksSaid_) {
      sink_.Add(EmptyTaskList());
      emptyTasksSaid_ = true;
    }
    if (const FindingKind kind = *KindOf(failure); !sink_.WantsInFull(kind)) {
      sink_.Count(kind);
    } else {
      const std::vector<std::size_t> inLine = ReplacedIn(raw);
      const LineView view{i, raw, inLine, marks_.cut};
      LineReading traced;
      const LineTrace& trace = Trace(raw, traced);
      const FoldedTasks* folded = nullptr;
      if (failure == LineFailure::kUnknownTask && tasks_.TaskCount > 0) {
        if (!folded_) folded_.emplace(tasks_);
        folded = &*folded_;
      }
      sink_.Add(
          ExplainUnreadable(view, failure, trace, tasks_, folded, LineError(i, Ending(failure))));
    }
    if (!first) {
      if (report_.otherUnreadable.size() < kListedUnreadable) report_.otherUnreadable.push_back(i);
      ++report_.otherUnreadableCount;
    }
    return true;
  }

  // What is said of the protocol as a whole once every line is read.
  void Finish(std::size_t lines) {
    if (lines == 0) sink_.Add(EmptyProtocol());
    // Every phantom line is written: what the text and the hashes leave
    // free of the buffer is scratch for the repeats' working lists.
    const std::size_t from = roomFrom_ + repeated_.RoomInUse();
    const std::span<char> scratch =
        writer_.Free() > from ? buffer_.subspan(from, writer_.Free() - from) : std::span<char>();
    for (const auto& repeat : repeated_.Repeats(kListedRepeats, scratch))
      sink_.Add(RepeatedLine(repeat.line, repeat.count, repeat.listed));
  }

 private:
  // The most bytes one more phantom line can take.
  static constexpr std::size_t kMargin = 2 * kMaxLineLength + 64;
  // Where in the buffer the hashes start: at its first 2 MB boundary where it
  // is large enough, as a buffer asked for in huge pages has them from there
  // on (io/output_buffer.h), else at its start.
  static std::size_t RoomFrom(std::span<char> buffer) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    const auto address = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::size_t boundary = (kHugePage - address % kHugePage) % kHugePage;
    return buffer.size() > boundary + 2 * kMargin ? boundary : 0;
  }

  // Whether a "?" of `raw` stands for a character without a Windows-1251
  // form; the offsets before it are passed by.
  bool HoldsReplaced(std::string_view raw) {
    if (replaced_.empty()) [[likely]]
      return false;
    const auto from = static_cast<std::size_t>(raw.data() - text_.data());
    while (!replaced_.empty() && replaced_.front() < from) replaced_ = replaced_.subspan(1);
    return !replaced_.empty() && replaced_.front() < from + raw.size();
  }

  // Those "?" as indices into `raw`.
  std::vector<std::size_t> ReplacedIn(std::string_view raw) {
    std::vector<std::size_t> inLine;
    if (!HoldsReplaced(raw)) return inLine;
    const auto from = static_cast<std::size_t>(raw.data() - text_.data());
    for (std::size_t k = 0; k < replaced_.size() && replaced_[k] < from + raw.size(); ++k)
      inLine.push_back(replaced_[k] - from);
    return inLine;
  }

  // `raw` read again, the same way, noting what the reading saw.
  const LineTrace& Trace(std::string_view raw, LineReading& reading) {
    // Afresh, but with the room of its lists kept: on a protocol of broken
    // lines every line comes here.
    std::vector<std::size_t> rawIndex = std::move(trace_.rawIndex);
    std::vector<std::pair<std::string_view, int>> tries = std::move(trace_.tries);
    tries.clear();
    trace_ = LineTrace{};
    trace_.rawIndex = std::move(rawIndex);
    trace_.tries = std::move(tries);
    ReadProtocolLine(raw, start_, lookup_, traceTidy_, reading, &trace_);
    return trace_;
  }

  std::string_view text_;
  std::int64_t start_;
  const TaskList& tasks_;
  const TaskLookup& lookup_;
  const BackWriter& writer_;
  std::size_t roomFrom_;
  FindingSink& sink_;
  GenerationReport& report_;
  std::span<const std::size_t> replaced_;
  RepeatedLines repeated_;
  LineCursor::Marks marks_;
  LineTrace trace_;
  std::string traceTidy_;
  std::optional<FoldedTasks> folded_;
  std::span<char> buffer_;
  bool emptyTasksSaid_ = false;
};

}  // namespace

std::size_t MaxPhantomTextSize(std::size_t protocolSize) {
  // A readable line holds the 19 bytes of the course marker, which its
  // phantom line drops, and its phantom line adds at most 39 bytes of its
  // own: so it is at most 20 bytes longer than the line, and at most twice
  // as long as the line with its break.
  constexpr std::size_t kSlack = 64;
  if (protocolSize > (SIZE_MAX - kSlack) / 2) return SIZE_MAX;
  return 2 * protocolSize + kSlack;
}

GenerationResult GeneratePhantoms(std::span<char> buffer, std::string_view protocolText,
                                  std::string_view startTime, CompetitionType type,
                                  const TaskList& tasks) {
  if (buffer.size() < MaxPhantomTextSize(protocolText.size())) std::abort();
  BackWriter writer(buffer);
  const TaskLookup lookup(tasks);
  BareRoad road;
  LinesRead read = ReadLines(protocolText, ReadClockTime(startTime), lookup, type, writer, road);
  if (read.failure) return GenerationResult(std::move(*read.failure));
  return GenerationResult(writer.Text());
}

GenerationReport RunGeneration(std::span<char> buffer, const GenerationInput& input,
                               TaskList& tasks, FindingSink& sink) {
  if (buffer.size() < MaxPhantomTextSize(input.protocolText.size())) std::abort();
  GenerationReport report;
  if (auto refusal = RebuildTaskList(tasks, SplitLines(input.taskText))) {
    sink.Add(TooManyTasks(*refusal, CountTaskLines(input.taskText)));
    report.result = GenerationResult(GenerationFailure{std::move(*refusal), std::nullopt});
    return report;
  }

  const std::int64_t start = ReadClockTime(input.startTime);
  if (!IsClockTimeForm(input.startTime)) sink.Add(StartTimeForm(input.startTime, start));

  const TaskLookup lookup(tasks);
  BackWriter writer(buffer);
  FindingsRoad road(input, start, tasks, lookup, buffer, writer, sink, report);
  LinesRead read = ReadLines(input.protocolText, start, lookup, input.type, writer, road);
  road.Finish(read.lines);
  report.protocolLines = read.lines;
  if (read.failure) {
    report.result = GenerationResult(std::move(*read.failure));
  } else {
    report.result = GenerationResult(writer.Text());
    report.phantomLines = read.lines;
  }
  return report;
}

bool ExplainingErrors::Keeps(FindingKind kind) const {
  const FindingKindInfo& info = KindInfo(kind);
  if (info.severity != Severity::kError) return false;
  if (info.subject == Subject::kProtocol && info.namesLine) return !lineError_;
  return info.subject == Subject::kTaskList;
}

void ExplainingErrors::Note(const Finding& finding) {
  if (!Keeps(finding.kind)) return;
  if (KindInfo(finding.kind).subject == Subject::kProtocol) lineError_ = true;
  kept_.push_back(finding);
}

std::vector<std::string> FailureExplanation(std::span<const Finding> findings,
                                            const GenerationReport& report) {
  const auto& failure = report.result.failure();
  if (!failure) return {};
  const Finding* failing = nullptr;
  const Finding* emptyTasks = nullptr;
  for (const Finding& finding : findings) {
    if (finding.severity() != Severity::kError) continue;
    if (finding.kind == FindingKind::kEmptyTaskList) emptyTasks = &finding;
    const bool names = failure->line
                           ? finding.subject == Subject::kProtocol && finding.line == failure->line
                           : finding.kind == FindingKind::kTooManyTasks;
    if (names && !failing) failing = &finding;
  }
  std::vector<std::string> sentences;
  if (failing) sentences = failing->NoteTexts();
  if (emptyTasks && failing && failing->kind == FindingKind::kUnknownTask)
    sentences.push_back(emptyTasks->message);
  if (failure->line)
    sentences.push_back(OtherUnreadable(report.otherUnreadableCount, report.otherUnreadable));
  return sentences;
}

}  // namespace wraithen
