// Full time steps of the flow solver (x half step, then y half step) on a
// closed basin with a flat bottom and no friction, damping, breaking or
// incident waves: the first standing mode oscillates with the period of the
// model's own linear dispersion relation
//   c^2 = g h (1 + B (kh)^2) / (1 + (B + 1/3) (kh)^2),  B = 1/15,
// in either direction, and the volume of water never changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/state.hpp"
#include "setup/lines.hpp"
#include "solver/sweepx.hpp"
#include "solver/sweepy.hpp"
#include "support/sweep_state.hpp"

namespace wt {
namespace {

constexpr double G = 9.8;
constexpr double PI = 3.14159265;

// Period of a wave of number k in depth h by the model's dispersion relation.
double model_period(double k, double h) {
  const double B = 1.0 / 15.0, kh = k * h;
  const double c2 = G * h * (1.0 + B * kh * kh) / (1.0 + (B + 1.0 / 3.0) * kh * kh);
  return 2.0 * PI / (k * std::sqrt(c2));
}

struct Basin {
  int ncell;       // wet cells along the wave
  int nside;       // wet cells across it
  bool along_x;    // the wave runs along x (else along y)
  double h, DX, DT;
};

// The basin: wet cells 2..ncell+1 along the wave and 2..nside+1 across it,
// inside a dry border; flat bottom h; the generation column west of the
// wet area, so no line meets it.
std::unique_ptr<State> make_basin(const Basin& b) {
  const int ni = (b.along_x ? b.ncell : b.nside) + 3;
  const int nj = (b.along_x ? b.nside : b.ncell) + 3;
  auto s = test::sweep_state(ni, nj, b.DX, b.DT);
  State& st = *s;
  auto wet = [&](int i, int j) { return st.depths.DEP(i, j) > 0.0; };
  for (int j = 2; j <= nj - 2; ++j)
    for (int i = 2; i <= ni - 2; ++i) st.depths.DEP(i, j) = b.h;
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) {
      if (wet(i - 1, j) && wet(i, j)) st.depths.DEPX(i, j) = b.h;
      if (wet(i, j - 1) && wet(i, j)) st.depths.DEPY(i, j) = b.h;
      if (wet(i - 1, j - 1) || wet(i, j - 1) || wet(i - 1, j) || wet(i, j))
        st.depths.DEPC(i, j) = b.h;
    }
  BDCALX(st.lines, st.depths, st.flow, st.su.HDRY);
  BDCALY(st.lines, st.depths, st.flow, st.su.HDRY);
  return s;
}

double surface_sum(const State& s) {
  double sum = 0.0;
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) sum += s.flow.ETA(i, j);
  return sum;
}

struct Oscillation {
  double period = 0.0;       // measured
  double model = 0.0;        // of the dispersion relation
  double shallow = 0.0;      // without dispersion, 2L / sqrt(g h)
  double peak = 0.0;         // largest |ETA| at the wall cell after the first crossing
  double volume_drift = 0.0; // largest |sum ETA - start| over sum |ETA| at start
  double spread = 0.0;       // largest difference across the basin at one wave position
};

// First mode, wave length twice the basin length: ETA = A cos(k x) from the
// west (south) wall, at rest. Runs `periods` model periods of full steps and
// times the zero crossings of the surface at the wall cell.
Oscillation run_first_mode(const Basin& b, double kh, int steps_per_period, int periods) {
  const double L = b.ncell * b.DX, k = PI / L;
  Basin bb = b;
  bb.h = kh / k;
  const double T_model = model_period(k, bb.h);
  bb.DT = T_model / steps_per_period;
  auto s = make_basin(bb);
  State& st = *s;
  const double A = 1e-4 * bb.h;
  for (int j = 1; j <= st.JMAX; ++j)
    for (int i = 1; i <= st.IMAX; ++i)
      if (st.depths.DEP(i, j) > 0.0) {
        const int n = b.along_x ? i : j;
        st.flow.ETA(i, j) = A * std::cos(k * (n - 1.5) * bb.DX);
      }
  double start_abs = 0.0;
  for (int j = 1; j <= st.JMAX; ++j)
    for (int i = 1; i <= st.IMAX; ++i) start_abs += std::fabs(st.flow.ETA(i, j));
  const double start = surface_sum(st);

  auto wall = [&]() -> double { return b.along_x ? st.flow.ETA(2, 3) : st.flow.ETA(3, 2); };
  Oscillation o;
  o.model = T_model;
  o.shallow = 2.0 * L / std::sqrt(G * bb.h);
  std::vector<double> crossings;
  double prev = wall();
  for (int n = 1; n <= periods * steps_per_period; ++n) {
    test::sweep_x(st);
    test::sweep_y(st);
    const double now = wall();
    if ((prev > 0) != (now > 0)) crossings.push_back(bb.DT * (n - 1 + prev / (prev - now)));
    if (!crossings.empty()) o.peak = std::max(o.peak, std::fabs(now) / A);
    prev = now;
    o.volume_drift = std::max(o.volume_drift, std::fabs(surface_sum(st) - start) / start_abs);
    for (int m = 2; m <= b.nside + 1; ++m) {
      const double here = b.along_x ? st.flow.ETA(2, m) : st.flow.ETA(m, 2);
      o.spread = std::max(o.spread, std::fabs(here - wall()) / A);
    }
  }
  if (crossings.size() >= 2)
    o.period = 2.0 * (crossings.back() - crossings.front()) / (crossings.size() - 1);
  return o;
}

// 24 cells per wave length, 50 steps per period. The depth is kh/k, so at
// kh = 2 it is 7.6 cells deep; much deeper basins at a Courant number near
// one (h/DX above about 8) let short modes across the basin grow, and the
// spread check below would catch that.
constexpr Basin kBasin{12, 3, true, 0.0, 1.0, 0.0};

class StandingWave : public ::testing::TestWithParam<double> {};

TEST_P(StandingWave, PeriodFollowsTheModelDispersionInBothDirections) {
  const double kh = GetParam();
  const int steps = 50, periods = 6;
  Basin bx = kBasin, by = kBasin;
  by.along_x = false;
  const Oscillation x = run_first_mode(bx, kh, steps, periods);
  const Oscillation y = run_first_mode(by, kh, steps, periods);
  char line[200];
  std::snprintf(line, sizeof line,
                "kh = %.1f: model period %.6f s, along x %.6f s (%+.3f %%), along y %.6f s (%+.3f %%)",
                kh, x.model, x.period, 100.0 * (x.period / x.model - 1.0), y.period,
                100.0 * (y.period / y.model - 1.0));
  std::printf("%s\n", line);
  RecordProperty("periods", line);

  EXPECT_NEAR(x.period / x.model, 1.0, 0.02) << line;
  EXPECT_NEAR(y.period / y.model, 1.0, 0.02) << line;
  // Dispersion is what sets the period: without it the period is shorter by
  // 3 % at kh = 0.5 and by 15 % at kh = 1.
  EXPECT_GT(x.period / x.shallow, kh < 1.0 ? 1.02 : 1.1) << line;
  // The same wave laid along y is the same wave.
  EXPECT_NEAR(y.period / x.period, 1.0, 1e-4) << line;
  // Water is neither made nor lost.
  EXPECT_LT(x.volume_drift, 1e-12);
  EXPECT_LT(y.volume_drift, 1e-12);
  // A linear, undamped oscillation: the amplitude neither grows nor decays
  // much, and the crest stays straight across the basin.
  for (const Oscillation* o : {&x, &y}) {
    EXPECT_LT(o->peak, 1.01) << line;
    EXPECT_GT(o->peak, 0.95) << line;
    EXPECT_LT(o->spread, 1e-9) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Kh, StandingWave, ::testing::Values(0.5, 1.0, 2.0),
                         [](const auto& info) {
                           return "kh" + std::to_string(static_cast<int>(info.param * 10));
                         });

}  // namespace
}  // namespace wt
