// Cost of the x half step on the largest grid, fully wet: 223 x 183 inner
// cells inside a one-cell dry border (IMAX = 225, JMAX = 185), one x line
// per row. Reported per half step and per line face.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/wet_basin.hpp"
#include "model/state.hpp"
#include "run/fpenv.hpp"
#include "solver/sweepx.hpp"

namespace {

using wt::State;
using wt::bench::wet_basin;

void BM_SweepxHalfStep(benchmark::State& bs) {
  auto s = wet_basin();
  long faces = 0;
  for (int k = 1; k <= s->lines.NLX; ++k) faces += s->lines.IELX(k) - s->lines.ISLX(k) + 1;
  for (auto _ : bs) {
    wt::SWEEPX(s->flow, s->incident, s->depths, s->factors, s->breaking, s->lines, s->ib, s->mesh,
               s->su.HDRY, s->su.ISMTH, s->par.DT);
    benchmark::DoNotOptimize(s->flow.ETA(100, 100));
  }
  if (!std::isfinite(s->flow.ETA(100, 100))) bs.SkipWithError("surface went non-finite");
  bs.counters["lines"] = s->lines.NLX;
  bs.counters["line_faces"] = static_cast<double>(faces);
  bs.counters["per_face"] = benchmark::Counter(static_cast<double>(faces),
                                               benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_SweepxHalfStep)->Unit(benchmark::kMicrosecond);

}  // namespace
