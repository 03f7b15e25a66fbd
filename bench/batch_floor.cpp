// The batch command's floor: what any command that turns a protocol file
// into a text of the phantom text's size must do, with the batch's own
// start-up (it loads the same libraries) and the batch's own means:
//   batch_floor PROTOCOL SIZE
// maps the protocol as the batch reads it, finds its line breaks (as the
// batch must), fills an output buffer of SIZE bytes from it, and writes that
// to standard output.
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "io/output_buffer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: batch_floor PROTOCOL SIZE\n");
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return 1;
  const auto size = static_cast<std::size_t>(file.size());
  const uchar* protocol = file.map(0, file.size());
  if (!protocol) return 1;
  std::size_t breaks = 0;
  for (const uchar* p = protocol; (p = static_cast<const uchar*>(std::memchr(
                                       p, '\n', size - static_cast<std::size_t>(p - protocol))));
       ++p)
    ++breaks;
  if (breaks == 0) return 1;
  const auto outputSize = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
  const wraithen::OutputBuffer buffer(outputSize);
  char* out = buffer.Span().data();
  for (std::size_t at = 0; at < outputSize;) {
    const std::size_t n = std::min(size, outputSize - at);
    std::memcpy(out + at, protocol, n);
    at += n;
  }
  std::cout.write(out, static_cast<std::streamsize>(outputSize));
  std::cout.flush();
  return std::cout ? 0 : 1;
}
