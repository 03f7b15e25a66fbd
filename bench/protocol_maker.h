// Makes realistic protocols and task lists for the benchmarks: a hundred
// tasks with names of one to three words, and submissions spread over five
// hours by a few hundred teams (or as many participants as asked for).
#pragma once

#include <cstddef>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/support/protocol.h"

namespace wraithen::bench {

// "Неверный ответ на тесте ", the verdict of a failed submission before the
// test's number.
inline const std::string kWrongAnswer =
    "\xcd\xe5\xe2\xe5\xf0\xed\xfb\xe9 \xee\xf2\xe2\xe5\xf2 \xed\xe0 \xf2\xe5\xf1\xf2\xe5 ";

inline std::vector<std::string> TaskNames(int count = 100) {
  static const char* const words[] = {"Sum",  "Max",   "Graph", "Tree",
                                      "Path", "Pairs", "Game",  "Cut"};
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::string name = words[i % 8];
    if (i >= 8) name = std::string(words[(i / 8) % 8]) + " " + name;
    if (i >= 64) name = "Hard " + name;
    names.push_back(name + " " + std::to_string(i));  // keeps every name unique
  }
  return names;
}

inline std::string TaskText(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += name + "\r\n";
  return text;
}

// `lines` protocol lines with CR LF, all readable against TaskNames(tasks),
// each by one of a few hundred teams ("Team7") at a random time of five
// hours. The first field, which the phantom's name carries after the marker,
// is by default the line's own number, so that every line is a participant
// of its own (the standings' worst case; the batch figures are measured on
// it). With `participants` above 0 the line's team is one of that many and
// the first field its number, as in a real contest ("Sidorova_ZQ21" on each
// of her lines): every team's phantoms are then one participant.
inline std::string ProtocolText(std::size_t lines, int tasks = 100, unsigned participants = 0) {
  const auto names = TaskNames(tasks);
  std::mt19937 random(7);
  std::string text;
  text.reserve(lines * 140);
  for (std::size_t i = 0; i < lines; ++i) {
    const auto team = static_cast<unsigned>(random() % (participants > 0 ? participants : 300));
    const auto seconds = static_cast<unsigned>(random() % (5 * 3600));
    char time[16];
    std::snprintf(time, sizeof time, "%02u:%02u:%02u", 9 + seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    const bool ok = random() % 3 == 0;
    text += std::to_string(participants > 0 ? team : 100000 + i) + " " + time + " " +
            std::to_string(team) + " 1 Team" + std::to_string(team) + " (" + test::kMarker +
            "C++ 17) " + names[random() % names.size()] + " " + std::to_string(random() % 101) +
            " " + (ok ? test::kAllTests : kWrongAnswer + std::to_string(random() % 50)) + "\r\n";
  }
  return text;
}

}  // namespace wraithen::bench
