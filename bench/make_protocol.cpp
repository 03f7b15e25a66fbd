// Writes a benchmark protocol and task list: make_protocol LINES PROTOCOL TASKS
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench/protocol_maker.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_protocol LINES PROTOCOL-FILE TASKS-FILE\n");
    return 2;
  }
  const std::string protocol = wraithen::bench::ProtocolText(std::strtoull(argv[1], nullptr, 10));
  const std::string tasks = wraithen::bench::TaskText(wraithen::bench::TaskNames());
  std::ofstream(argv[2], std::ios::binary)
      .write(protocol.data(), static_cast<std::streamsize>(protocol.size()));
  std::ofstream(argv[3], std::ios::binary)
      .write(tasks.data(), static_cast<std::streamsize>(tasks.size()));
  return 0;
}
