#include "generation/task_list.h"

#include "generation/phrases.h"
#include "generation/text_helpers.h"

namespace wraithen {

std::optional<std::string> BuildTaskList(TaskList& list,
                                         const std::vector<std::string_view>& lines) {
  constexpr std::string_view kLogSuffix = " Log";
  for (const std::string_view raw : lines) {
    std::string line = NormaliseLine(raw);
    if (line.ends_with(kLogSuffix)) line.resize(line.size() - kLogSuffix.size());
    if (line.empty()) continue;
    if (list.TaskCount == kTaskCapacity) return std::string(TooManyTasksMessage);
    list.lastBytes[list.TaskCount] = line.back();
    list.entries[list.TaskCount++] = std::move(line);
  }
  return std::nullopt;
}

int FindTask(const TaskList& list, std::string_view query) {
  int result = 0;
  for (int i = 1; i <= list.TaskCount; ++i) {
    // The last byte settles most entries without a full comparison.
    if (!query.empty() && list.lastBytes[i - 1] != query.back()) continue;
    if (!std::string_view(list.entries[i - 1]).ends_with(query)) continue;
    if (result != 0) return 0;
    result = i;
  }
  return result;
}

}  // namespace wraithen
