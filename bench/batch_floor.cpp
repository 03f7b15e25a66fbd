// Floors for the batch command, each with the batch's own start-up (the same
// libraries, its console's streams, the application object and the
// translations it loads) and its own means of reading and writing:
//   batch_floor TASKS PROTOCOL
// the batch's work through the bare generation, which reads up to the first
// unreadable line and looks for no findings: the team form from 09:00, as
// `wraithen-batch --type team --tasks TASKS --protocol PROTOCOL` writes it;
//   batch_floor --copy PROTOCOL SIZE
// what any such command must do: map the protocol, find its line breaks and
// write SIZE bytes (the phantom text's size) made from it.
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

#include "batch/console.h"
#include "batch/translations.h"
#include "generation/phantom_generator.h"
#include "generation/task_list.h"
#include "generation/text_lines.h"
#include "io/output_buffer.h"

namespace {

// The file's bytes, mapped as the batch maps them; empty when it cannot be.
std::string_view Map(QFile& file) {
  if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return {};
  const uchar* mapped = file.map(0, file.size());
  if (!mapped) return {};
  return {reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(file.size())};
}

// The batch's standard output, as its console sets it up.
std::ostream* output = &std::cout;

int Write(std::string_view text) {
  output->write(text.data(), static_cast<std::streamsize>(text.size()));
  output->flush();
  return *output ? 0 : 1;
}

int Copy(std::string_view protocol, std::size_t outputSize) {
  std::size_t breaks = 0;
  for (const char *p = protocol.data(), *end = p + protocol.size();
       (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))); ++p)
    ++breaks;
  if (breaks == 0) return 1;
  const wraithen::OutputBuffer buffer(outputSize);
  char* out = buffer.Span().data();
  for (std::size_t at = 0; at < outputSize;) {
    const std::size_t n = std::min(protocol.size(), outputSize - at);
    std::memcpy(out + at, protocol.data(), n);
    at += n;
  }
  return Write({out, outputSize});
}

int Generate(std::string_view taskText, std::string_view protocol) {
  using namespace wraithen;
  TaskList tasks;
  if (BuildTaskList(tasks, SplitLines(taskText))) return 1;
  const OutputBuffer buffer(MaxPhantomTextSize(protocol.size()));
  const GenerationResult result = GeneratePhantoms(buffer.Span(), protocol, "09:00", ctTeam, tasks);
  if (result.failure()) return 1;
  return Write(result.text());
}

}  // namespace

int main(int argc, char** argv) {
  wraithen::Console console(argc, argv);
  QCoreApplication application(argc, argv);
  wraithen::LoadBatchTranslations(application);
  output = &console.Out();
  const bool copy = argc == 4 && std::string_view(argv[1]) == "--copy";
  if (argc != 3 && !copy) {
    std::fprintf(stderr,
                 "usage: batch_floor TASKS PROTOCOL\n"
                 "       batch_floor --copy PROTOCOL SIZE\n");
    return 2;
  }
  QFile first(QString::fromLocal8Bit(argv[copy ? 2 : 1]));
  const std::string_view firstText = Map(first);
  if (firstText.empty()) return 1;
  if (copy) return Copy(firstText, static_cast<std::size_t>(std::strtoull(argv[3], nullptr, 10)));
  QFile protocol(QString::fromLocal8Bit(argv[2]));
  const std::string_view protocolText = Map(protocol);
  if (protocolText.empty()) return 1;
  return Generate(firstText, protocolText);
}
