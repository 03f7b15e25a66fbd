// Writes a benchmark protocol and task list:
//   make_protocol LINES PROTOCOL TASKS [TASK-COUNT [PARTICIPANTS]]
// 100 tasks by default; PARTICIPANTS 0 (the default) makes every line a
// participant of its own, N > 0 spreads the lines over N participants (see
// bench/protocol_maker.h).
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench/protocol_maker.h"

int main(int argc, char** argv) {
  if (argc < 4 || argc > 6) {
    std::fprintf(stderr,
                 "usage: make_protocol LINES PROTOCOL-FILE TASKS-FILE [TASK-COUNT "
                 "[PARTICIPANTS]]\n");
    return 2;
  }
  const int taskCount = argc >= 5 ? std::atoi(argv[4]) : 100;
  if (taskCount < 1 || taskCount > 100) {
    std::fprintf(stderr, "make_protocol: TASK-COUNT must be 1 to 100\n");
    return 2;
  }
  const long participants = argc == 6 ? std::atol(argv[5]) : 0;
  if (participants < 0 || participants > 100'000'000) {
    std::fprintf(stderr, "make_protocol: PARTICIPANTS must be 0 to 100000000\n");
    return 2;
  }
  const std::string protocol = wraithen::bench::ProtocolText(
      std::strtoull(argv[1], nullptr, 10), taskCount, static_cast<unsigned>(participants));
  const std::string tasks = wraithen::bench::TaskText(wraithen::bench::TaskNames(taskCount));
  std::ofstream(argv[2], std::ios::binary)
      .write(protocol.data(), static_cast<std::streamsize>(protocol.size()));
  std::ofstream(argv[3], std::ios::binary)
      .write(tasks.data(), static_cast<std::streamsize>(tasks.size()));
  return 0;
}
