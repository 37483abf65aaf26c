// The solver benchmarks run with the floating-point environment of the
// program: subnormals flushed to zero.
#include <benchmark/benchmark.h>

#include "run/fpenv.hpp"

int main(int argc, char** argv) {
  wt::enable_flush_to_zero();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
