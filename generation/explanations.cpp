#include "generation/explanations.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "generation/look_alikes.h"
#include "generation/phrases.h"
#include "generation/russian_text.h"
#include "generation/text_lines.h"

namespace wraithen {
namespace {

// --- the sentences -----------------------------------------------------------
// %1, %2, ... stand for what is filled in; words and names stand in «».

constexpr std::u8string_view kEarlyTime =
    u8"Время посылки «%1» прочитано как %2, а начало соревнования — как %3: посылка раньше начала.";
constexpr std::u8string_view kEarlyEmpty =
    u8"Строка пуста: время посылки прочитано как 00:00:00, а начало соревнования — как %1.";
constexpr std::u8string_view kEarlyNoWord =
    u8"В строке нет второго слова, отделённого пробелом: время посылки прочитано как 00:00:00, "
    u8"а начало соревнования — как %1.";
constexpr std::u8string_view kEarlyLastWord =
    u8"Второе слово строки «%1» — последнее, а время посылки читается только до пробела после "
    u8"него: оно прочитано как 00:00:00, а начало соревнования — как %2.";
constexpr std::u8string_view kEarlyNotTime =
    u8"Второе слово строки «%1» — не время: оно прочитано как %2, а начало соревнования — как %3.";
constexpr std::u8string_view kHeader = u8"Похоже на заголовок таблицы: удалите строку.";
constexpr std::u8string_view kNotSeparator = u8"В столбце %1 %2: слова разделяет только пробел.";

constexpr std::u8string_view kNoMarker = u8"В строке нет «Программирование - ».";
constexpr std::u8string_view kNearMarker = u8"Похожий текст «%1» стоит в столбце %2.";
constexpr std::u8string_view kMarkerAmongWords =
    u8"«Программирование - » стоит в столбце %1, среди первых четырёх слов строки, а там его не "
    u8"ищут.";
constexpr std::u8string_view kNoClose =
    u8"После «Программирование - » в столбце %1 нет закрывающей скобки «)».";
constexpr std::u8string_view kAt = u8"В столбце %1 %2.";
constexpr std::u8string_view kNoBlankBefore = u8"В столбце %1 нет пробела перед «-».";
constexpr std::u8string_view kNoBlankAfter = u8"В столбце %1 нет пробела после «-».";
constexpr std::u8string_view kNoDash = u8"В столбце %1 нет « - » после слова.";

// What stands in place of what a look-alike passes for.
constexpr std::u8string_view kInsteadOfBlank = u8"вместо пробела стоит %1";
constexpr std::u8string_view kInsteadOfDash = u8"вместо «-» стоит %1";
constexpr std::u8string_view kInsteadOfLetter = u8"вместо русской «%1» стоит латинская «%2»";
constexpr std::u8string_view kStands = u8"стоит %1";
constexpr std::u8string_view kReplaced = u8"знак, которого нет в Windows-1251 (он стал «?»)";
constexpr std::u8string_view kMaybeLost =
    u8"«?» (возможно, так записан знак, которого нет в Windows-1251)";

constexpr std::u8string_view kTriedNone =
    u8"Текст задачи «%1»: ни одна задача так не оканчивается.";
constexpr std::u8string_view kTriedMany = u8"Текст задачи «%1»: так оканчиваются задачи %2.";
constexpr std::u8string_view kTaskItem = u8"%1 «%2»";
constexpr std::u8string_view kAndMore = u8" и ещё %1";
constexpr std::u8string_view kNearTask =
    u8"Если читать похожие знаки как обычные, так оканчивается задача %1 «%2».";
constexpr std::u8string_view kInTaskName = u8"В названии задачи %1 «%2» на месте %3 %4.";
constexpr std::u8string_view kInProblem = u8"В тексте задачи в столбце %1 %2.";

constexpr std::u8string_view kLookAlike = u8"В столбце %1 %2; строка прочитана так: %3.";
constexpr std::u8string_view kMoreOfThem = u8"И ещё %1.";
constexpr std::u8string_view kReadFirst = u8"первое поле «%1»";
constexpr std::u8string_view kReadName = u8"имя «%1»";
constexpr std::u8string_view kReadTask = u8"задача %1 «%2»";
constexpr std::u8string_view kReadDigits = u8"результат «%1»";
constexpr std::u8string_view kReadVerdict = u8"вердикт %1";
constexpr std::u8string_view kVerdictCut = u8"Вердикт прочитан как Bad: в столбце %1 %2.";
constexpr std::u8string_view kLongLine = u8"Строка длиннее %1 знаков; прочитаны первые %1.";

constexpr std::u8string_view kTooManyTasks = u8"Непустых строк в списке задач: %1.";
constexpr std::u8string_view kNoTasks = u8"Список задач пуст.";
constexpr std::u8string_view kStartTimeForm =
    u8"Время начала «%1» записано не как часы:минуты[:секунды] цифрами (например, 09:00); оно "
    u8"прочитано как %2.";
constexpr std::u8string_view kEmptyProtocol = u8"Протокол пуст: фантомов нет.";
constexpr std::u8string_view kRepeatedOnce = u8"Строка %1 повторяется в строке %2.";
constexpr std::u8string_view kRepeatedMany = u8"Строка %1 повторяется в строках %2.";
constexpr std::u8string_view kRepeatedMore = u8"Строка %1 повторяется в строках %2 и ещё в %3.";
constexpr std::u8string_view kRepeat = u8"Повтор строки %1.";
constexpr std::u8string_view kOnlyUnreadable = u8"Другие строки протокола читаются.";
constexpr std::u8string_view kOneOtherUnreadable = u8"Не читается и строка %1.";
constexpr std::u8string_view kOtherUnreadable = u8"Не читаются и другие строки: %1.";
constexpr std::u8string_view kOtherUnreadableMore = u8"Не читаются и другие строки: %1 и ещё %2.";

// The nouns that counts are said with, in their three forms.
struct Noun {
  std::u8string_view one, few, many;
};
constexpr Noun kLines{u8"строка", u8"строки", u8"строк"};
constexpr Noun kInLines{u8"строке", u8"строках", u8"строках"};
constexpr Noun kTasks{u8"задача", u8"задачи", u8"задач"};
constexpr Noun kSuchCharacters{u8"такой знак", u8"таких знака", u8"таких знаков"};

std::string Number(std::size_t n) { return std::to_string(n); }

// `n` and its noun: «2 строки».
std::string Count(std::size_t n, const Noun& noun) {
  return Number(n) + " " + Cp1251(PluralForm(n, noun.one, noun.few, noun.many));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Joined(std::span<const std::size_t> numbers) {
  std::string text;
  for (const std::size_t n : numbers) {
    if (!text.empty()) text += ", ";
    text += Number(n);
  }
  return text;
}

// --- characters that look like others -----------------------------------------

// Whether the character at `rawIndex` is a look-alike of the table or a "?",
// which may stand for a lost character.
bool IsAnyLookAlike(const LineView& line, std::size_t rawIndex) {
  const char c = line.raw[rawIndex];
  return c == kLostCharacter || FindLookAlike(c) != nullptr;
}

// Whether it changes how a line that is read is cut: a look-alike that the
// scan flags, or a "?" that the front end knows stands for a lost character.
bool IsCuttingLookAlike(const LineView& line, std::size_t rawIndex) {
  const char c = line.raw[rawIndex];
  return IsScannedLookAlike(c) || (c == kLostCharacter && line.IsReplaced(rawIndex));
}

// A character that is not seen at all, or a "?" that may stand for one.
bool PassesForNothing(const LineView& line, std::size_t rawIndex) {
  return FoldedLookAlike(line.raw[rawIndex]) == 0;
}

// A blank that is not one: what the words are not cut at.
bool IsFalseBlank(const LineView& line, std::size_t rawIndex) {
  const LookAlike* row = FindLookAlike(line.raw[rawIndex]);
  return row != nullptr && row->looksLike == ' ';
}

// What stands in place of what `c` passes for: «вместо пробела стоит
// неразрывный пробел». `replaced` says whether a "?" is known to stand for a
// lost character.
std::string WhatStands(char c, bool replaced) {
  if (c == kLostCharacter) return Fill(kStands, {Cp1251(replaced ? kReplaced : kMaybeLost)});
  const LookAlike* row = FindLookAlike(c);
  if (row == nullptr) return {};
  if (row->name.empty()) return Fill(kInsteadOfLetter, {{&row->looksLike, 1}, {&row->byte, 1}});
  const std::string name = Cp1251(row->name);
  if (row->looksLike == ' ') return Fill(kInsteadOfBlank, {name});
  if (row->looksLike == '-') return Fill(kInsteadOfDash, {name});
  return Fill(kStands, {name});
}

std::string WhatStands(const LineView& line, std::size_t rawIndex) {
  return WhatStands(line.raw[rawIndex], line.IsReplaced(rawIndex));
}

// «В столбце 36 вместо пробела стоит неразрывный пробел.» as a note at its column.
FindingNote NoteAt(const LineView& line, std::size_t rawIndex) {
  return FindingNote(Fill(kAt, {Number(rawIndex + 1), WhatStands(line, rawIndex)}), rawIndex + 1);
}

// The raw indices of the characters at the tidied line's offsets [from, to)
// for which `is` holds, ascending.
template <class Test>
std::vector<std::size_t> RawIndicesIn(const LineTrace& trace, std::size_t from, std::size_t to,
                                      Test is) {
  std::vector<std::size_t> found;
  for (std::size_t j = from; j < std::min(to, trace.line.size()); ++j) {
    if (is(trace.RawIndex(j))) found.push_back(trace.RawIndex(j));
  }
  return found;
}

// A text with its look-alikes read as what they pass for, each kept
// character with its offset in the text it was folded from.
struct Folded {
  std::string text;
  std::vector<std::size_t> offsets;
};

Folded Fold(std::string_view text) {
  Folded folded;
  folded.text.reserve(text.size());
  folded.offsets.reserve(text.size());
  for (std::size_t j = 0; j < text.size(); ++j) {
    const char c = FoldedLookAlike(text[j]);
    if (c == 0) continue;
    folded.text.push_back(c);
    folded.offsets.push_back(j);
  }
  return folded;
}

TaskList FoldedList(const TaskList& tasks) {
  TaskList folded;
  folded.TaskCount = tasks.TaskCount;
  for (int i = 0; i < tasks.TaskCount; ++i) folded.entries[i] = Fold(tasks.entries[i]).text;
  return folded;
}

// --- the unreadable lines ---------------------------------------------------

// A tab or a non-breaking space among the first words, before the tidied
// line's offset `wordsEnd`, keeps them from being cut where they look cut:
// said of the first of them, where the finding then points.
void NoteFalseBlank(const LineView& line, const LineTrace& trace, std::size_t wordsEnd,
                    Finding& finding) {
  const auto separators =
      RawIndicesIn(trace, 0, wordsEnd, [&](std::size_t i) { return IsFalseBlank(line, i); });
  if (separators.empty()) return;
  const std::size_t i = separators.front();
  finding.column = i + 1;
  finding.notes.emplace_back(Fill(kNotSeparator, {Number(i + 1), WhatStands(line, i)}), i + 1);
}

void ExplainEarly(const LineView& line, const LineTrace& trace, Finding& finding) {
  const std::string start = ClockText(trace.start);
  const std::size_t timeOffset = trace.OffsetOf(trace.entryTime);
  const std::size_t timeColumn = trace.RawColumn(timeOffset);
  finding.column = timeColumn;
  // The word read as the entry time, when the line has a second word.
  std::optional<std::string_view> second;
  if (trace.line.empty()) {
    finding.column = 1;
    finding.notes.emplace_back(Fill(kEarlyEmpty, {start}));
  } else if (!trace.entryTimeCut && trace.OffsetOf(trace.afterWords) == 0) {
    finding.notes.emplace_back(Fill(kEarlyNoWord, {start}));
  } else if (!trace.entryTimeCut) {
    finding.column = trace.RawColumn(trace.OffsetOf(trace.afterWords));
    second = trace.afterWords;
    finding.notes.emplace_back(Fill(kEarlyLastWord, {trace.afterWords, start}), finding.column);
  } else if (IsClockTimeForm(trace.entryTime)) {
    finding.notes.emplace_back(Fill(kEarlyTime, {trace.entryTime, ClockText(trace.entry), start}),
                               timeColumn);
  } else {
    second = trace.entryTime;
    finding.notes.emplace_back(
        Fill(kEarlyNotTime, {trace.entryTime, ClockText(trace.entry), start}), timeColumn);
  }
  // A second word without a digit in a line without the course marker is
  // what the top line of a copied table looks like.
  if (second && std::none_of(second->begin(), second->end(), IsDigit) &&
      trace.line.find(CourseMarker) == std::string_view::npos) {
    finding.notes.emplace_back(Cp1251(kHeader));
  }
  // An invisible or lost character inside the entry time cuts its reading
  // short.
  if (trace.entryTimeCut) {
    const auto inTime = RawIndicesIn(trace, timeOffset, timeOffset + trace.entryTime.size(),
                                     [&](std::size_t i) { return PassesForNothing(line, i); });
    if (!inTime.empty()) {
      finding.column = inTime.front() + 1;
      finding.notes.push_back(NoteAt(line, inTime.front()));
    }
  }
  const std::size_t wordsEnd =
      trace.entryTimeCut ? timeOffset + trace.entryTime.size() + 1 : trace.line.size();
  NoteFalseBlank(line, trace, wordsEnd, finding);
}

void ExplainUnknownCourse(const LineView& line, const LineTrace& trace, Finding& finding) {
  const std::size_t wordsEnd = trace.OffsetOf(trace.afterWords);
  finding.column = trace.RawColumn(wordsEnd);
  if (trace.marker != std::string_view::npos) {
    finding.column = trace.RawColumn(trace.marker);
    finding.notes.emplace_back(Fill(kNoClose, {Number(finding.column)}), finding.column);
    return;
  }
  finding.notes.emplace_back(Cp1251(kNoMarker));
  if (const auto among = trace.line.find(CourseMarker); among != std::string_view::npos) {
    finding.column = trace.RawColumn(among);
    finding.notes.emplace_back(Fill(kMarkerAmongWords, {Number(finding.column)}), finding.column);
    // Words that a tab or a non-breaking space holds together take the
    // marker in among the first four.
    NoteFalseBlank(line, trace, wordsEnd, finding);
    return;
  }
  // The marker's word with look-alike letters, dashes and blanks, or with
  // an invisible or lost character inside it.
  const std::string_view word = CourseMarker.substr(0, CourseMarker.size() - 3);
  const Folded folded = Fold(trace.line);
  const auto at = folded.text.find(word);
  if (at == std::string::npos) return;
  std::size_t end = at + word.size();  // in the folded text
  // What the blanks and the dash after the word lack, at its column.
  std::optional<FindingNote> lacking;
  const auto columnOf = [&](std::size_t k) {
    return trace.RawColumn(k < folded.offsets.size() ? folded.offsets[k] : trace.line.size());
  };
  const std::string_view after = std::string_view(folded.text).substr(end);
  if (after.starts_with(" - ")) {
    end += 3;
  } else if (after.starts_with("-")) {
    lacking.emplace(Fill(kNoBlankBefore, {Number(columnOf(end))}), columnOf(end));
    end += after.starts_with("- ") ? 2 : 1;
  } else if (after.starts_with(" -")) {
    lacking.emplace(Fill(kNoBlankAfter, {Number(columnOf(end + 2))}), columnOf(end + 2));
    end += 2;
  } else {
    lacking.emplace(Fill(kNoDash, {Number(columnOf(end))}), columnOf(end));
  }
  const std::size_t from = folded.offsets[at];
  const std::size_t to = folded.offsets[end - 1] + 1;
  std::vector<FindingNote> differences;
  for (const std::size_t i :
       RawIndicesIn(trace, from, to, [&](std::size_t i) { return IsAnyLookAlike(line, i); })) {
    differences.push_back(NoteAt(line, i));
  }
  if (lacking) {
    const auto place = std::find_if(differences.begin(), differences.end(), [&](const auto& note) {
      return note.column > lacking->column;
    });
    differences.insert(place, std::move(*lacking));
  }
  if (differences.empty()) return;
  const std::size_t fromColumn = trace.RawColumn(from);
  finding.column = differences.front().column;
  finding.notes.emplace_back(
      Fill(kNearMarker, {trace.line.substr(from, to - from), Number(fromColumn)}), fromColumn);
  finding.notes.insert(finding.notes.end(), differences.begin(), differences.end());
}

// The tasks whose names end with `query`, by number and name, the first few.
std::string TasksEndingWith(const TaskList& tasks, std::string_view query) {
  constexpr std::size_t kListed = 3;
  std::string listed;
  std::size_t count = 0;
  for (int i = 1; i <= tasks.TaskCount; ++i) {
    if (!std::string_view(tasks.entries[i - 1]).ends_with(query)) continue;
    if (++count > kListed) continue;
    if (!listed.empty()) listed += ", ";
    listed += Fill(kTaskItem, {Number(static_cast<std::size_t>(i)), tasks.entries[i - 1]});
  }
  if (count > kListed) {
    const std::size_t more = count - kListed;
    listed += Fill(kAndMore, {Count(more, kTasks)});
  }
  return listed;
}

// Where a problem text that names no task would name task `task` but for
// look-alikes: the task, then where the text and the end of the task's name
// differ, each on the side that holds the look-alike (or the character that
// is not seen).
bool ExplainNearTask(const LineView& line, const LineTrace& trace, const TaskList& tasks,
                     std::size_t problem, std::string_view tried, const Folded& foldedTry, int task,
                     Finding& finding) {
  const std::string_view name = tasks.entries[static_cast<std::size_t>(task) - 1];
  const Folded foldedName = Fold(name);
  // The folded text ends the folded name: their characters pair from there.
  const std::size_t base = foldedName.text.size() - foldedTry.text.size();
  const std::size_t nameFrom = foldedTry.text.empty() ? name.size() : foldedName.offsets[base];
  std::vector<std::size_t> inText, inName;  // offsets into `tried` and `name`
  for (std::size_t t = 0; t < tried.size(); ++t) {
    if (FoldedLookAlike(tried[t]) == 0) inText.push_back(t);
  }
  for (std::size_t k = 0; k < foldedTry.text.size(); ++k) {
    const std::size_t t = foldedTry.offsets[k], n = foldedName.offsets[base + k];
    if (tried[t] == name[n]) continue;
    if (FindLookAlike(tried[t]) != nullptr) inText.push_back(t);
    else inName.push_back(n);
  }
  for (std::size_t n = nameFrom; n < name.size(); ++n) {
    if (FoldedLookAlike(name[n]) == 0) inName.push_back(n);
  }
  if (inText.empty() && inName.empty()) return false;
  std::sort(inText.begin(), inText.end());
  std::sort(inName.begin(), inName.end());
  std::vector<FindingNote> notes;
  for (const std::size_t t : inText) notes.push_back(NoteAt(line, trace.RawIndex(problem + t)));
  for (const std::size_t n : inName) {
    notes.emplace_back(Fill(kInTaskName, {Number(static_cast<std::size_t>(task)), name,
                                          Number(n + 1), WhatStands(name[n], false)}));
  }
  const std::size_t column = notes.front().column;
  finding.notes.emplace_back(Fill(kNearTask, {Number(static_cast<std::size_t>(task)), name}),
                             column);
  finding.notes.insert(finding.notes.end(), notes.begin(), notes.end());
  if (column != 0) finding.column = column;
  return true;
}

void ExplainUnknownTask(const LineView& line, const LineTrace& trace, const TaskList& tasks,
                        const FoldedTasks* folded, Finding& finding) {
  const std::size_t problem = trace.OffsetOf(trace.rest);
  const std::size_t column = trace.RawColumn(problem);
  finding.column = column;
  // An empty task list is said once, on the task list, not on every line.
  if (tasks.TaskCount == 0) return;
  bool near = false;
  for (const auto& [text, task] : trace.tries) {
    // The try at the end of the line takes the whole rest of it, verdict and
    // all: it says nothing that the tries before it do not, unless it is the
    // only one.
    const bool wholeRest = text.size() == trace.rest.size() && trace.tries.size() > 1;
    const std::string ending = TasksEndingWith(tasks, text);
    if (!wholeRest) {
      finding.notes.emplace_back(
          ending.empty() ? Fill(kTriedNone, {text}) : Fill(kTriedMany, {text, ending}), column);
    }
    if (near || !ending.empty() || folded == nullptr) continue;
    const Folded foldedTry = Fold(text);
    if (const int k = folded->Find(foldedTry.text); k != 0)
      near = ExplainNearTask(line, trace, tasks, problem, text, foldedTry, k, finding);
  }
  if (near) return;
  // From the character dropped after the course's ")": one that is not seen
  // leaves the blank after it to the problem words. Any other is dropped as
  // a blank would be and changes nothing, as CheckReadLine has it too.
  const bool closed = trace.close != std::string_view::npos;
  const std::size_t from = closed ? trace.close + 1 : problem;
  const std::size_t dropped =
      closed && from < trace.line.size() ? trace.RawIndex(from) : std::string_view::npos;
  const auto inProblem = RawIndicesIn(trace, from, trace.line.size(), [&](std::size_t i) {
    return (IsCuttingLookAlike(line, i) || line.raw[i] == kLostCharacter) &&
           (i != dropped || PassesForNothing(line, i));
  });
  if (!inProblem.empty()) {
    const std::size_t i = inProblem.front();
    finding.column = i + 1;
    finding.notes.emplace_back(Fill(kInProblem, {Number(i + 1), WhatStands(line, i)}), i + 1);
  }
}

// The raw indices of the look-alikes inside the accepted phrase where the
// verdict holds it only with its look-alikes read as what they pass for;
// empty where it does not.
std::vector<std::size_t> LookAlikesInThePhrase(const LineView& line, const LineTrace& trace) {
  const Folded folded = Fold(trace.verdict);
  const auto at = folded.text.find(AllTestsPhrase);
  if (at == std::string::npos) return {};
  const std::size_t verdictFrom = trace.OffsetOf(trace.verdict);
  const std::size_t from = verdictFrom + folded.offsets[at];
  const std::size_t to = verdictFrom + folded.offsets[at + AllTestsPhrase.size() - 1] + 1;
  return RawIndicesIn(trace, from, to, [&](std::size_t i) { return IsAnyLookAlike(line, i); });
}

// A warning whose first look-alike is said in `pattern` (its column and what
// stands there), and its others as notes, the first few.
Finding LookAlikeWarning(FindingKind kind, const LineView& line,
                         std::span<const std::size_t> lookAlikes, std::u8string_view pattern,
                         std::string_view more = {}) {
  const std::size_t first = lookAlikes.front();
  Finding finding(kind);
  finding.line = line.index;
  finding.column = first + 1;
  finding.message = Fill(pattern, {Number(first + 1), WhatStands(line, first), more});
  const std::size_t listed = std::min(lookAlikes.size(), kListedLookAlikes);
  for (std::size_t k = 1; k < listed; ++k) finding.notes.push_back(NoteAt(line, lookAlikes[k]));
  if (lookAlikes.size() > listed) {
    const std::size_t rest = lookAlikes.size() - listed;
    finding.notes.emplace_back(Fill(kMoreOfThem, {Count(rest, kSuchCharacters)}));
  }
  return finding;
}

}  // namespace

bool LineView::IsReplaced(std::size_t i) const {
  return std::binary_search(replaced.begin(), replaced.end(), i);
}

FoldedTasks::FoldedTasks(const TaskList& tasks) : folded_(FoldedList(tasks)), lookup_(folded_) {}

std::u8string_view PluralForm(std::size_t n, std::u8string_view one, std::u8string_view few,
                              std::u8string_view many) {
  const std::size_t tens = n % 100, ones = n % 10;
  if (tens >= 11 && tens <= 14) return many;
  if (ones == 1) return one;
  if (ones >= 2 && ones <= 4) return few;
  return many;
}

bool IsClockTimeForm(std::string_view text) {
  std::size_t colons = 0;
  bool digitBefore = false;
  for (const char c : text) {
    if (IsDigit(c)) {
      digitBefore = true;
    } else if (c == ':' && digitBefore) {
      ++colons;
      digitBefore = false;
    } else {
      return false;
    }
  }
  return digitBefore && (colons == 1 || colons == 2);
}

std::string ClockText(std::int64_t seconds) {
  std::string text = seconds < 0 ? "-" : "";
  // The magnitude of the most negative value fits an unsigned one.
  const std::uint64_t magnitude =
      seconds < 0 ? 0 - static_cast<std::uint64_t>(seconds) : static_cast<std::uint64_t>(seconds);
  const auto two = [](std::uint64_t n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
  };
  text += two(magnitude / 3600) + ":" + two(magnitude % 3600 / 60) + ":" + two(magnitude % 60);
  return text;
}

Finding ExplainUnreadable(const LineView& line, LineFailure failure, const LineTrace& trace,
                          const TaskList& tasks, const FoldedTasks* folded, std::string message) {
  Finding finding(*KindOf(failure));
  finding.line = line.index;
  finding.message = std::move(message);
  switch (failure) {
    case LineFailure::kEarly:
      ExplainEarly(line, trace, finding);
      break;
    case LineFailure::kUnknownCourse:
      ExplainUnknownCourse(line, trace, finding);
      break;
    case LineFailure::kUnknownTask:
      ExplainUnknownTask(line, trace, tasks, folded, finding);
      break;
    case LineFailure::kNone:
      break;
  }
  // What lies past the cut was not read: a marker or a task there is not
  // found.
  if (line.cut) {
    finding.notes.emplace_back(Fill(kLongLine, {Number(kMaxLineLength)}), kMaxLineLength + 1);
  }
  finding.column = std::max<std::size_t>(finding.column, 1);
  return finding;
}

std::vector<Finding> CheckReadLine(const LineView& line, const LineTrace& trace,
                                   const LineReading& reading, const TaskList& tasks) {
  std::vector<Finding> findings;
  // The course part is dropped whatever it holds, and the verdict counts
  // only by its phrase. So are the one character before the course, the one
  // after its ")" and the one after the result digits; one of them that is
  // not seen at all is not the character dropped, though: it cut what
  // stands before it or moved a blank into the piece after it.
  const std::size_t marker = trace.marker == std::string_view::npos ? 0 : trace.marker;
  const std::size_t beforeCourse = marker == 0 ? std::string_view::npos : marker - 1;
  const std::size_t afterCourse =
      trace.close == std::string_view::npos ? trace.line.size() : trace.close + 1;
  const std::size_t verdictFrom = trace.OffsetOf(trace.verdict);
  const std::size_t afterDigits = verdictFrom - 1;
  std::vector<std::size_t> changing;
  for (std::size_t j = 0; j < std::min(verdictFrom, trace.line.size()); ++j) {
    if ((j >= marker && j < afterCourse) || !IsCuttingLookAlike(line, trace.RawIndex(j))) continue;
    if ((j == beforeCourse || j == afterCourse || j == afterDigits) &&
        !PassesForNothing(line, trace.RawIndex(j)))
      continue;
    changing.push_back(trace.RawIndex(j));
  }
  if (!changing.empty()) {
    const std::string read =
        Fill(kReadFirst, {reading.first}) + ", " + Fill(kReadName, {reading.name}) + ", " +
        Fill(kReadTask, {Number(static_cast<std::size_t>(reading.task)),
                         tasks.entries[static_cast<std::size_t>(reading.task) - 1]}) +
        ", " + Fill(kReadDigits, {reading.digits}) + ", " +
        Fill(kReadVerdict, {reading.ok ? "Ok" : "Bad"});
    findings.push_back(LookAlikeWarning(FindingKind::kLookAlike, line, changing, kLookAlike, read));
  }
  if (VerdictNeedsALook(reading)) {
    const std::vector<std::size_t> inPhrase = LookAlikesInThePhrase(line, trace);
    if (!inPhrase.empty())
      findings.push_back(LookAlikeWarning(FindingKind::kVerdictCut, line, inPhrase, kVerdictCut));
  }
  if (line.cut) {
    Finding finding(FindingKind::kLongLine);
    finding.line = line.index;
    finding.column = kMaxLineLength + 1;
    finding.message = Fill(kLongLine, {Number(kMaxLineLength)});
    findings.push_back(std::move(finding));
  }
  return findings;
}

Finding TooManyTasks(std::string message, std::size_t taskLines) {
  Finding finding(FindingKind::kTooManyTasks);
  finding.message = std::move(message);
  finding.notes.emplace_back(Fill(kTooManyTasks, {Number(taskLines)}));
  return finding;
}

Finding EmptyTaskList() {
  Finding finding(FindingKind::kEmptyTaskList);
  finding.message = Cp1251(kNoTasks);
  return finding;
}

Finding StartTimeForm(std::string_view startTime, std::int64_t read) {
  Finding finding(FindingKind::kStartTimeForm);
  finding.message = Fill(kStartTimeForm, {startTime, ClockText(read)});
  return finding;
}

Finding EmptyProtocol() {
  Finding finding(FindingKind::kEmptyProtocol);
  finding.message = Cp1251(kEmptyProtocol);
  return finding;
}

Finding RepeatedLine(std::size_t line, std::size_t count, std::span<const std::size_t> listed) {
  Finding finding(FindingKind::kRepeatedLine);
  finding.line = line;
  finding.column = 1;
  if (count == 1) {
    finding.message = Fill(kRepeatedOnce, {Number(line), Number(listed.front())});
  } else if (count <= listed.size()) {
    finding.message = Fill(kRepeatedMany, {Number(line), Joined(listed)});
  } else {
    const std::size_t more = count - listed.size();
    finding.message = Fill(kRepeatedMore, {Number(line), Joined(listed), Count(more, kInLines)});
  }
  for (const std::size_t repeat : listed)
    finding.notes.emplace_back(Fill(kRepeat, {Number(line)}), 1, repeat);
  return finding;
}

std::string OtherUnreadable(std::size_t count, std::span<const std::size_t> listed) {
  if (count == 0) return Cp1251(kOnlyUnreadable);
  if (count == 1) return Fill(kOneOtherUnreadable, {Number(listed.front())});
  if (count <= listed.size()) return Fill(kOtherUnreadable, {Joined(listed)});
  const std::size_t more = count - listed.size();
  return Fill(kOtherUnreadableMore, {Joined(listed), Count(more, kLines)});
}

std::string Finding::Text() const {
  std::string text = message;
  for (const FindingNote& note : notes) {
    if (note.line) continue;
    if (!text.empty()) text += ' ';
    text += note.text;
  }
  return text;
}

std::vector<std::string> Finding::NoteTexts() const {
  std::vector<std::string> texts;
  for (const FindingNote& note : notes) texts.push_back(note.text);
  return texts;
}

}  // namespace wraithen
