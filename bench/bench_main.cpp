// The main of the Google Benchmark suites. Every size reuses the memory its
// last iteration freed: left alone, the allocator maps blocks over 32 MB
// afresh each time, so the largest sizes would pay a page fault per 4 KB on
// every iteration.
#include <benchmark/benchmark.h>
#include <malloc.h>

int main(int argc, char** argv) {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
