// Speed of the Windows-1251 boundary on 10 MB of protocol text: the memos'
// text to the logic's bytes and back, and the batch's UTF-8 input.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include "bench/protocol_maker.h"
#include "io/cp1251.h"

namespace wraithen {
namespace {

constexpr qsizetype kSize = qsizetype{10} << 20;

// Realistic protocol lines, Russian and ASCII, cut to 10 MB.
const QByteArray& Protocol1251() {
  static const QByteArray text = [] {
    QByteArray bytes = QByteArray::fromStdString(bench::ProtocolText(100'000));
    while (bytes.size() < kSize) bytes += bytes;
    bytes.truncate(kSize);
    return bytes;
  }();
  return text;
}

// The same with one character in a hundred that has no Windows-1251 form.
const QString& ProtocolWithStrangers() {
  static const QString text = [] {
    QString chars = FromCp1251(Protocol1251());
    for (qsizetype i = 50; i < chars.size(); i += 100) chars[i] = QChar(0x4e2d);
    return chars;
  }();
  return text;
}

void Measure(benchmark::State& state) { state.SetBytesProcessed(state.iterations() * kSize); }

void BM_ToCp1251(benchmark::State& state) {
  const QString text = FromCp1251(Protocol1251());
  for (auto _ : state) benchmark::DoNotOptimize(ToCp1251(text));
  Measure(state);
}
BENCHMARK(BM_ToCp1251)->Unit(benchmark::kMillisecond);

void BM_ToCp1251WithStrangers(benchmark::State& state) {
  const QString& text = ProtocolWithStrangers();
  for (auto _ : state) benchmark::DoNotOptimize(ToCp1251(text));
  Measure(state);
}
BENCHMARK(BM_ToCp1251WithStrangers)->Unit(benchmark::kMillisecond);

void BM_FromCp1251(benchmark::State& state) {
  const QByteArray& bytes = Protocol1251();
  for (auto _ : state) benchmark::DoNotOptimize(FromCp1251(bytes));
  Measure(state);
}
BENCHMARK(BM_FromCp1251)->Unit(benchmark::kMillisecond);

void BM_Utf8ToCp1251(benchmark::State& state) {
  const QByteArray utf8 = ProtocolWithStrangers().toUtf8();
  for (auto _ : state) benchmark::DoNotOptimize(Utf8ToCp1251(utf8));
  Measure(state);
}
BENCHMARK(BM_Utf8ToCp1251)->Unit(benchmark::kMillisecond);

// The same through Qt's decoder and UTF-16, which Utf8ToCp1251 spares.
void BM_Utf8ThroughQtToCp1251(benchmark::State& state) {
  const QByteArray utf8 = ProtocolWithStrangers().toUtf8();
  for (auto _ : state) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(utf8);
    QByteArray bytes;
    AppendLinesCp1251(bytes, text);
    benchmark::DoNotOptimize(bytes);
  }
  Measure(state);
}
BENCHMARK(BM_Utf8ThroughQtToCp1251)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wraithen

BENCHMARK_MAIN();
