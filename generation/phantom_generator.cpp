#include "generation/phantom_generator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "generation/memo_text.h"
#include "generation/phrases.h"
#include "generation/text_helpers.h"

namespace wraithen {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string LineError(std::size_t index, std::string_view ending) {
  std::string message(LineErrorPrefix);
  message += std::to_string(index);
  message += ending;
  return message;
}

// What one readable protocol line gives, viewed in the line itself (or in
// its tidied copy).
struct Reading {
  std::int64_t elapsed = 0;
  std::string_view name;
  std::string_view first;
  int task = 0;
  bool ok = false;
  std::string_view digits;
};

// text.find(phrase) for the short texts of one line: a loop on the first
// byte with a comparison of the rest wherever it matches.
std::size_t FindPhrase(std::string_view text, std::string_view phrase) {
  if (text.size() < phrase.size()) return std::string_view::npos;
  const std::size_t last = text.size() - phrase.size();
  for (std::size_t i = 0; i <= last; ++i) {
    if (text[i] == phrase[0] &&
        std::memcmp(text.data() + i + 1, phrase.data() + 1, phrase.size() - 1) == 0)
      return i;
  }
  return std::string_view::npos;
}

// Reads one protocol line into `reading`; gives the ending of the line's
// error message when it cannot be read. The line is tidied once (into `tidy`
// where it has runs of blanks) and then only viewed: each cut moves the
// front of the view.
std::optional<std::string_view> ReadProtocolLine(std::string_view raw, std::int64_t start,
                                                 const TaskLookup& tasks, std::string& tidy,
                                                 Reading& reading) {
  std::string_view line = NormaliseLine(raw, tidy);
  reading.first = CutField(line, ' ');
  const std::string_view entryTime = CutField(line, ' ');
  CutField(line, ' ');
  CutField(line, ' ');

  reading.elapsed = ReadClockTime(entryTime) - start;
  if (reading.elapsed < 0) return EarlyLineEnding;

  // The course part runs from the marker to its ")" and one character more;
  // the character just before the marker is dropped with the name.
  const auto marker = FindPhrase(line, CourseMarker);
  if (marker == std::string_view::npos) return UnknownCourseEnding;
  const auto close = line.find(')', marker + CourseMarker.size());
  if (close == std::string_view::npos && marker != 0) return UnknownCourseEnding;
  reading.name = line.substr(0, marker == 0 ? 0 : marker - 1);
  const std::string_view rest = close == std::string_view::npos
                                    ? std::string_view()
                                    : line.substr(std::min(close + 2, line.size()));

  // The problem words are tried as a task name only where one can end: before
  // a word that starts with a digit, and at the end of the line. The words
  // tried so far are always the front of `rest` up to the current blank; the
  // end of `rest` counts as one more blank.
  const std::size_t n = rest.size();
  std::size_t pos = 0;
  reading.task = 0;
  while (pos <= n) {
    std::size_t blank = pos;
    while (blank < n && rest[blank] != ' ') ++blank;
    pos = blank + 1;
    if (pos > n || (pos < n && IsDigit(rest[pos]))) {
      reading.task = tasks.Find(rest.substr(0, blank));
      if (reading.task != 0) break;
    }
  }
  if (reading.task == 0) return UnknownTaskEnding;

  const std::size_t digitsStart = std::min(pos, n);
  std::size_t digitsEnd = digitsStart;
  while (digitsEnd < n && IsDigit(rest[digitsEnd])) ++digitsEnd;
  reading.digits = rest.substr(digitsStart, digitsEnd - digitsStart);

  // One character after the digits is dropped; the verdict is the rest.
  reading.ok =
      FindPhrase(rest.substr(std::min(digitsEnd + 1, n)), AllTestsPhrase) != std::string_view::npos;
  return std::nullopt;
}

// The two digits of every number below 100.
constexpr std::array<char, 200> kTwoDigitTable = [] {
  std::array<char, 200> table{};
  for (int i = 0; i < 100; ++i) {
    table[2 * i] = static_cast<char>('0' + i / 10);
    table[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return table;
}();

char* PutTwoDigits(char* out, std::int64_t n) {
  std::memcpy(out, &kTwoDigitTable[2 * static_cast<std::size_t>(n)], 2);
  return out + 2;
}

// Copies `text` to `out`. The pieces of a phantom line are short: fixed-size
// copies of their two ends, which may overlap, spare a call to memcpy.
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
  void Put(const Reading& r, CompetitionType type) {
    const bool team = type == ctTeam;
    // TwoDigits of the hours: two digits from the table below 100, all of
    // them above.
    char hours[24];
    std::size_t hoursSize = 0;
    if (team) {
      const std::int64_t h = r.elapsed / 3600;
      hoursSize =
          h < 100
              ? static_cast<std::size_t>(PutTwoDigits(hours, h) - hours)
              : static_cast<std::size_t>(std::to_chars(hours, hours + sizeof hours, h).ptr - hours);
    }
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
      out = PutTwoDigits(out, r.elapsed % 3600 / 60);
      *out++ = ':';
      out = PutTwoDigits(out, r.elapsed % 60);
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

 private:
  char* begin_;
  char* end_;
  char* pos_ = end_;
};

// Reads the lines of `protocolText` in protocol order and writes their
// phantom lines; the first unreadable line ends the run with its message.
GenerationResult Run(std::string_view protocolText, std::string_view startTime,
                     CompetitionType type, const TaskList& tasks, BackWriter& writer) {
  const std::int64_t start = ReadClockTime(startTime);
  const TaskLookup lookup(tasks);
  LineCursor cursor(protocolText);
  std::string tidy;
  Reading reading;
  std::string_view raw;
  for (std::size_t i = 0; cursor.Next(raw); ++i) {
    if (const auto ending = ReadProtocolLine(raw, start, lookup, tidy, reading))
      return GenerationResult(GenerationFailure{LineError(i, *ending), i});
    writer.Put(reading, type);
  }
  return GenerationResult(writer.Text());
}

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
  return Run(protocolText, startTime, type, tasks, writer);
}

}  // namespace wraithen
