// Cost of one full time step of the flow solver (x half step, then y half
// step) on the largest grid, fully wet: 223 x 183 inner cells inside a
// one-cell dry border (IMAX = 225, JMAX = 185), one x line per row and one
// y line per column, absorbing layers along all four sides. Reported per
// full step and per line face solved (x and y faces together).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/wet_basin.hpp"
#include "model/state.hpp"
#include "run/fpenv.hpp"
#include "solver/sweepx.hpp"
#include "solver/sweepy.hpp"

namespace {

using wt::State;
using wt::bench::wet_basin;

void BM_FullStep(benchmark::State& bs) {
  auto s = wet_basin();
  long faces = 0;
  for (int k = 1; k <= s->lines.NLX; ++k) faces += s->lines.IELX(k) - s->lines.ISLX(k) + 1;
  for (int k = 1; k <= s->lines.NLY; ++k) faces += s->lines.JELY(k) - s->lines.JSLY(k) + 1;
  for (auto _ : bs) {
    wt::SWEEPX(s->flow, s->incident, s->depths, s->factors, s->breaking, s->lines, s->ib, s->mesh,
               s->su.HDRY, s->su.ISMTH, s->par.DT);
    wt::SWEEPY(s->flow, s->incident, s->depths, s->breaking, s->lines, s->ib, s->mesh, s->su.HDRY,
               s->su.ISMTH, s->par.DT);
    benchmark::DoNotOptimize(s->flow.ETA(100, 100));
  }
  if (!std::isfinite(s->flow.ETA(100, 100))) bs.SkipWithError("surface went non-finite");
  bs.counters["x_lines"] = s->lines.NLX;
  bs.counters["y_lines"] = s->lines.NLY;
  bs.counters["line_faces"] = static_cast<double>(faces);
  bs.counters["per_face"] = benchmark::Counter(static_cast<double>(faces),
                                               benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_FullStep)->Unit(benchmark::kMicrosecond);

}  // namespace
