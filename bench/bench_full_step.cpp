// Cost of one full time step of the flow solver (x half step, then y half
// step) on the largest grid, fully wet: 223 x 183 inner cells inside a
// one-cell dry border (IMAX = 225, JMAX = 185), one x line per row and one
// y line per column, absorbing layers along all four sides. Reported per
// full step and per line face solved (x and y faces together).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "control/fpenv.hpp"
#include "model/state.hpp"
#include "solver/coefdf.hpp"
#include "solver/sweepx.hpp"
#include "solver/sweepy.hpp"

namespace {

using wt::State;

std::unique_ptr<State> wet_basin() {
  auto s = std::make_unique<State>(wt::Capacity{225, wt::JMAX_BUILD});
  State& st = *s;
  st.ib = wt::IndexBlock{2, 12, 214, 223, 2, 12, 174, 183};
  st.DX = st.DY = 2.0;
  st.par.DT = 0.1;
  st.su.HDRY = 0.0;
  st.su.ISMTH = 2;
  wt::COEFDF(st.par.DT, st.DX, st.DY, st.COEF);
  for (int j = 2; j <= st.JMAX - 1; ++j)
    for (int i = 2; i <= st.IMAX - 1; ++i) st.DEP(i, j) = 8.0 - 0.02 * i;
  auto in_layer = [&](int i, int j) { return i < 12 || i > 214 || j < 12 || j > 174; };
  for (int j = 1; j <= st.JMAX; ++j)
    for (int i = 1; i <= st.IMAX; ++i) {
      const bool wet_x = st.DEP(i - 1, j) > 0 && st.DEP(i, j) > 0;
      const bool wet_y = st.DEP(i, j - 1) > 0 && st.DEP(i, j) > 0;
      st.DEPX(i, j) = wet_x ? 0.5 * (st.DEP(i - 1, j) + st.DEP(i, j)) : 0.0;
      st.DEPY(i, j) = wet_y ? 0.5 * (st.DEP(i, j - 1) + st.DEP(i, j)) : 0.0;
      st.DEPC(i, j) = 8.0 - 0.02 * (i - 0.5);
      st.FRX(i, j) = wet_x ? 0.01 : 0.0;
      st.FRY(i, j) = wet_y ? 0.01 : 0.0;
      st.FDX(i, j) = wet_x && in_layer(i, j) ? 0.05 : 0.0;
      st.FDY(i, j) = wet_y && in_layer(i, j) ? 0.05 : 0.0;
      if (st.DEP(i, j) > 0) st.ETA(i, j) = 0.2 * std::sin(0.15 * i) * std::cos(0.05 * j);
    }
  int n = 0;
  for (int j = 2; j <= st.JMAX - 1; ++j) {
    ++n;
    st.JLX(n) = j;
    st.ISLX(n) = 3;
    st.IELX(n) = st.IMAX - 1;
  }
  st.su.NLX = n;
  n = 0;
  for (int i = 2; i <= st.IMAX - 1; ++i) {
    ++n;
    st.ILY(n) = i;
    st.JSLY(n) = 3;
    st.JELY(n) = st.JMAX - 1;
  }
  st.su.NLY = n;
  return s;
}

void BM_FullStep(benchmark::State& bs) {
  auto s = wet_basin();
  long faces = 0;
  for (int k = 1; k <= s->su.NLX; ++k) faces += s->IELX(k) - s->ISLX(k) + 1;
  for (int k = 1; k <= s->su.NLY; ++k) faces += s->JELY(k) - s->JSLY(k) + 1;
  for (auto _ : bs) {
    wt::SWEEPX(*s);
    wt::SWEEPY(*s);
    benchmark::DoNotOptimize(s->ETA(100, 100));
  }
  if (!std::isfinite(s->ETA(100, 100))) bs.SkipWithError("surface went non-finite");
  bs.counters["x_lines"] = s->su.NLX;
  bs.counters["y_lines"] = s->su.NLY;
  bs.counters["line_faces"] = static_cast<double>(faces);
  bs.counters["per_face"] = benchmark::Counter(static_cast<double>(faces),
                                               benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_FullStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  wt::enable_flush_to_zero();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
