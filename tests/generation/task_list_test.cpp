#include "generation/task_list.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "generation/phrases.h"

namespace wraithen {
namespace {

TaskList Build(const std::vector<std::string_view>& lines) {
  TaskList list;
  EXPECT_EQ(BuildTaskList(list, lines), std::nullopt);
  return list;
}

std::vector<std::string> Names(const TaskList& list) {
  return {list.entries.begin(), list.entries.begin() + list.TaskCount};
}

TEST(BuildTaskList, KeepsTidiedNonEmptyLinesInOrder) {
  const struct {
    std::vector<std::string_view> lines;
    std::vector<std::string> names;
  } cases[] = {
      {{}, {}},
      {{"", "   ", "Sum Log", "Max"}, {"Sum", "Max"}},
      {{"  Big   Sum  "}, {"Big Sum"}},
      {{"Log"}, {"Log"}},  // no blank before it: a name of its own
      {{"Logs", "A Logs"}, {"Logs", "A Logs"}},
      {{"Sum Log Log"}, {"Sum Log"}},  // cut once only
      {{"Sum log"}, {"Sum log"}},      // case counts
      {{" Log"}, {"Log"}},             // tidied first, so nothing is left to cut
      {{"X  Log "}, {"X"}},
      {{"A", "A"}, {"A", "A"}},  // duplicates keep their own numbers
      {{"\tTab"}, {"\tTab"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Names(Build(c.lines)), c.names) << testing::PrintToString(c.lines);
}

TEST(BuildTaskList, RefusesMoreThanItsCapacity) {
  std::vector<std::string> storage;
  for (int i = 1; i <= kTaskCapacity + 1; ++i) storage.push_back("Task " + std::to_string(i));
  std::vector<std::string_view> lines(storage.begin(), storage.end());

  TaskList list;
  EXPECT_EQ(BuildTaskList(list, lines), TooManyTasksMessage);
  EXPECT_EQ(list.TaskCount, kTaskCapacity);

  // A hundred fit exactly, and empty lines take no room.
  lines.pop_back();
  lines.insert(lines.begin(), {"", "  "});
  list.TaskCount = 0;
  EXPECT_EQ(BuildTaskList(list, lines), std::nullopt);
  EXPECT_EQ(list.TaskCount, kTaskCapacity);
  EXPECT_EQ(list.entries[kTaskCapacity - 1], "Task 100");
}

TEST(BuildTaskList, NeverReadsEntriesAboveTheCount) {
  TaskList list = Build({"Alpha", "Beta", "Gamma"});
  list.TaskCount = 0;
  ASSERT_EQ(BuildTaskList(list, {"Delta"}), std::nullopt);
  EXPECT_EQ(FindTask(list, "Delta"), 1);
  EXPECT_EQ(FindTask(list, "Gamma"), 0);  // a leftover from the longer list
}

TEST(FindTask, MatchesAUniqueSuffix) {
  const TaskList twoA = Build({"Task A", "Problem A"});
  const TaskList oneA = Build({"Task A"});
  const TaskList none = Build({});
  const struct {
    const TaskList* list;
    std::string_view query;
    int expected;
  } cases[] = {
      {&twoA, "A", 0},  // two names end so
      {&twoA, "Task A", 1},    {&twoA, "Problem A", 2},
      {&twoA, "m A", 2},       {&twoA, "task A", 0},  // case counts
      {&twoA, "", 0},          {&oneA, "A", 1},
      {&oneA, "ask A", 1},  // a suffix need not start at a word
      {&oneA, "", 1},       // an empty query ends every name
      {&oneA, "My Task A", 0}, {&none, "", 0},
      {&none, "A", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindTask(*c.list, c.query), c.expected) << c.query;
    EXPECT_EQ(TaskLookup(*c.list).Find(c.query), c.expected) << c.query;
  }
}

// The bucketed lookup answers as FindTask does: names that share endings of
// every length (one-character names, names that end others, duplicates, a
// full list whose names share their last two bytes), every query of up to
// four characters over their alphabet, and every ending of every name.
TEST(TaskLookup, AnswersAsFindTask) {
  std::vector<std::string> full;  // seven bits of the entry's number, then "ab"
  for (int i = 0; i < kTaskCapacity; ++i) {
    std::string name;
    for (int bit = 0; bit < 7; ++bit) name += (i >> bit & 1) ? 'b' : 'a';
    full.push_back(name + "ab");
  }
  const std::vector<std::vector<std::string>> lists = {
      {},
      {"a"},
      {"ab", "b"},
      {"ab", "ab", "bab"},
      {"abba", "ba", "a", "bb", "aab"},
      {"a", "aa", "aaa", "aaaa"},
      full,
  };
  std::vector<std::string> queries = {""};
  for (std::size_t from = 0; queries[from].size() < 4; ++from) {
    queries.push_back(queries[from] + 'a');
    queries.push_back(queries[from] + 'b');
  }
  for (const auto& names : lists) {
    const std::vector<std::string_view> lines(names.begin(), names.end());
    const TaskList list = Build(lines);
    const TaskLookup lookup(list);
    std::vector<std::string> endings = queries;
    for (const std::string& name : names) {
      for (std::size_t at = 0; at < name.size(); ++at) endings.push_back(name.substr(at));
    }
    for (const std::string& query : endings)
      ASSERT_EQ(lookup.Find(query), FindTask(list, query)) << names.size() << " names, " << query;
  }
}

}  // namespace
}  // namespace wraithen
