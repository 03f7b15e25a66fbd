/*
 * Builds the 1-based task list from task lines and maps a query to the one task whose name ends
 * with it. BuildTaskList alone decides what a task line is, and RebuildTaskList and CountTaskLines
 * both go through it, so they agree. TaskLookup gives FindTask's answer by scanning only one
 * bucket, built once from a list it keeps by reference, so that list must not change while the
 * lookup is used.
 */
#include "generation/task_list.h"

#include "generation/phrases.h"
#include "generation/text_helpers.h"
#include "generation/text_lines.h"

namespace wraithen {

std::optional<std::string> BuildTaskList(TaskList& list,
                                         const std::vector<std::string_view>& lines) {
  constexpr std::string_view kLogSuffix = " Log";
  for (const std::string_view raw : lines) {
    std::string line = NormaliseLine(raw);
    // Stripping after tidying turns "a  Log" into "a"; only one suffix goes, so "a Log Log"
    // becomes "a Log".
    if (line.ends_with(kLogSuffix)) line.resize(line.size() - kLogSuffix.size());
    if (line.empty()) continue;
    // Checked after empty lines are skipped, so blank lines past a full list are no refusal;
    // entries added before the refusal stay.
    if (list.TaskCount == kTaskCapacity) return std::string(TooManyTasksMessage);
    list.entries[list.TaskCount++] = std::move(line);
  }
  return std::nullopt;
}

std::optional<std::string> RebuildTaskList(TaskList& list,
                                           const std::vector<std::string_view>& lines) {
  list.TaskCount = 0;
  return BuildTaskList(list, lines);
}

std::size_t CountTaskLines(std::string_view taskText) {
  TaskList scratch;
  std::size_t count = 0;
  for (const std::string_view line : SplitLines(taskText)) {
    scratch.TaskCount = 0;
    // Resetting the scratch count means each line is judged alone and the list is never full.
    if (!BuildTaskList(scratch, {line}) && scratch.TaskCount == 1) ++count;
  }
  return count;
}

int FindTask(const TaskList& list, std::string_view query) {
  int result = 0;
  for (int i = 1; i <= list.TaskCount; ++i) {
    if (!std::string_view(list.entries[i - 1]).ends_with(query)) continue;
    // A second match makes the query ambiguous, so 0 comes back without scanning further.
    if (result != 0) return 0;
    result = i;
  }
  return result;
}

TaskLookup::TaskLookup(const TaskList& list) : list_(list) {
  // Counting sort of the entries that can end a two-byte query.
  std::array<std::uint8_t, kBuckets + 1> count{};
  for (int i = 0; i < list.TaskCount; ++i) {
    const std::string& entry = list.entries[i];
    // Each count goes one slot up, so the prefix sums below turn it into the next bucket's start,
    // leaving start_[0] at 0.
    if (entry.size() >= 2) ++count[Bucket(entry[entry.size() - 2], entry.back()) + 1];
  }
  for (std::size_t b = 0; b < kBuckets; ++b)
    start_[b + 1] = static_cast<std::uint8_t>(start_[b] + count[b + 1]);
  std::array<std::uint8_t, kBuckets> next{};
  for (int i = 0; i < list.TaskCount; ++i) {
    const std::string& entry = list.entries[i];
    if (entry.size() < 2) continue;
    const std::size_t b = Bucket(entry[entry.size() - 2], entry.back());
    // Filling in ascending i keeps each bucket ascending, so Find meets matches in FindTask's
    // order.
    order_[start_[b] + next[b]++] = static_cast<std::uint8_t>(i);
  }
}

std::size_t TaskLookup::Bucket(char last2, char last1) {
  const auto key = static_cast<std::uint32_t>(static_cast<unsigned char>(last2) << 8 |
                                              static_cast<unsigned char>(last1));
  return (key * 2654435761u) >> 22;  // the top 10 bits of a multiplicative hash
}

int TaskLookup::Find(std::string_view query) const {
  // Shorter queries end names of any length; the plain search takes them.
  if (query.size() < 2) return FindTask(list_, query);
  const std::size_t b = Bucket(query[query.size() - 2], query.back());
  int result = 0;
  for (std::size_t k = start_[b]; k < start_[b + 1]; ++k) {
    const std::string& entry = list_.entries[order_[k]];
    // Different endings can share a bucket, so the whole suffix is still compared.
    if (!std::string_view(entry).ends_with(query)) continue;
    if (result != 0) return 0;
    result = order_[k] + 1;
  }
  return result;
}

}  // namespace wraithen
