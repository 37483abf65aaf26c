// Waves breaking on a plane beach of slope 1:40, through the whole
// half-step loop with the eddy-viscosity breaking model: a regular wave and,
// separately, a spectrum. The waves break in a band before the shore line;
// beyond the break point their height falls roughly with the depth and the
// mean level rises towards the shore (wave set-up). Without the breaking
// model the same waves keep growing until the run fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "model/state.hpp"
#include "support/model_run.hpp"

namespace wt {
namespace {

using test::run;
using test::set_up;

// A channel of four rows between land, cells of DX = 1/6 m: a west layer of
// 10 m and 5 m of flat bottom at 0.5 m depth, then the beach rising 1:40 to
// the shore line 20 m further east, land beyond it. Waves of period 3 s and
// height 0.1 m (kh = 0.5 offshore, 38 cells per wave length there and about
// 25 at the break point), 60 steps per period, RB = 0.5, no friction.
constexpr double kDX = 1.0 / 6.0, kH0 = 0.5, kSlope = 1.0 / 40.0, kPeriod = 3.0;
constexpr double kDT = kPeriod / 60.0;
constexpr int kWest = 60, kFlat = 30, kBeach = 120, kRow = 4;

struct Profile {
  std::vector<double> depth;     // still-water depth by column (index = column)
  std::vector<double> height;    // the model's wave height: HMEAN*RLG (regular), SIGMA*RLH (sea)
  std::vector<double> range;     // max - min of the surface over the sampled half steps
  std::vector<double> mean;      // mean level since the statistics start, SUM2/N2
  std::vector<double> breaking;  // share of the sampled half steps with IBFLAG = 1
  int I0 = 0, shore = 0;         // generation column, last wet column
  double end = 0;                // time the run reached
};

// Runs the beach for `periods` periods; the statistics start `sampled`
// periods before the end.
Profile run_beach(std::int32_t NS, std::int32_t IBRK, double periods, double sampled) {
  RunParams par;
  par.H13 = 0.1;
  par.T13 = kPeriod;
  par.NS = NS;
  par.Smax = 999.0;  // one direction
  par.TLIMIT = 1.0;  // no component shorter than 1 s
  par.FMAX = 1.0 / par.TLIMIT;
  par.H1 = kH0;
  par.HLIMIT2 = 0.02;
  par.IBRK = IBRK;
  par.RB = 0.5;
  par.HLIMIT3 = 0.02;
  par.FFHLM = 1.0;
  par.DT = kDT;
  par.TDEL = 1.0;
  par.TOUT = periods * kPeriod;
  par.TTIN = 2.0 * kPeriod;
  par.TSVE = (periods - sampled) * kPeriod;
  par.TEND = periods * kPeriod;
  par.IWTP = 1;

  IndexBlock ib;
  ib.IS = 2;
  ib.I0 = ib.IS + kWest;
  ib.I1 = ib.I0 + kFlat + kBeach + 4;  // the east layer lies on land: none
  ib.IE = ib.I1 + 4;
  ib.JS = ib.J0 = 3;
  ib.JE = ib.JS + 3;
  ib.J1 = ib.JE + 1;
  const int toe = ib.I0 + kFlat;
  auto sp = set_up(Capacity{ib.IE + 2, ib.JE + 2}, par, ib, kDX, [&](int i, int) {
    return i < toe ? kH0 : kH0 - kSlope * ((i - toe + 0.5) * kDX);
  });
  State& s = *sp;

  Profile p;
  p.I0 = ib.I0;
  const int n = s.IMAX + 1;
  p.depth.assign(n, 0.0);
  for (int i = 1; i <= s.IMAX; ++i) {
    p.depth[i] = s.depths.DEP(i, kRow);
    if (s.depths.DEP(i, kRow) > 0.0) p.shore = i;
  }
  std::vector<double> emax(n, -1e300), emin(n, 1e300), flags(n, 0.0);
  int samples = 0;
  p.end = run(s, IBRK == 1 ? par.TSVE : 0.0, [&](const State& st) {
    for (int i = 1; i <= st.IMAX; ++i) {
      emax[i] = std::max(emax[i], st.flow.ETA(i, kRow));
      emin[i] = std::min(emin[i], st.flow.ETA(i, kRow));
      flags[i] += st.breaking.IBFLAG(i, kRow);
    }
    ++samples;
  });
  p.height.assign(n, 0.0);
  p.range.assign(n, 0.0);
  p.mean.assign(n, 0.0);
  p.breaking.assign(n, 0.0);
  for (int i = 1; i <= s.IMAX; ++i) {
    p.height[i] = NS == 1 ? s.waves.HMEAN(i, kRow) * s.su.RLG : s.level.SIGMA(i, kRow) * s.su.RLH;
    p.range[i] = emax[i] - emin[i];
    p.mean[i] = s.lp.N2 > 0 ? s.level.SUM2(i, kRow) / s.lp.N2 : 0.0;
    p.breaking[i] = samples > 0 ? flags[i] / samples : 0.0;
  }
  return p;
}

// The figures of a breaking run. Break point: the offshore-most column that
// breaks in at least 2% of the sampled half steps. Inner surf zone: the
// columns beyond it with still-water depth between 0.3 and 0.7 of the
// break-point depth; there the wave height is compared with the local mean
// depth h + mean level, the depth the waves (and the breaking model) see, and
// for the record also with h alone. Set-down: the lowest mean level within a
// wave length of the break point; set-up: the mean level where the depth is
// 0.2 hb.
struct SurfZone {
  int ib = 0, i_half = 0, i_setdown = 0, i_setup = 0;
  double hb = 0, Hb = 0, H_half = 0;
  double ratio_lo = 1e300, ratio_hi = -1e300;    // H / (h + mean level)
  double still_lo = 1e300, still_hi = -1e300;    // H / h
  int inner_cells = 0;
  double setdown = 0, setup = 0, level_slope = 0;
  double offshore_breaking = 0;  // largest breaking share where the bottom is flat
};

int column_at_depth(const Profile& p, int from, double h) {
  int i = from;
  while (i < p.shore && p.depth[i] > h) ++i;
  return i;
}

SurfZone surf_zone(const Profile& p) {
  SurfZone z;
  for (int i = p.I0; i <= p.shore; ++i)
    if (p.depth[i] >= kH0) z.offshore_breaking = std::max(z.offshore_breaking, p.breaking[i]);
  for (int i = p.I0; i <= p.shore && z.ib == 0; ++i)
    if (p.breaking[i] >= 0.02) z.ib = i;
  if (z.ib == 0) return z;
  z.hb = p.depth[z.ib];
  z.Hb = p.height[z.ib];
  z.i_half = column_at_depth(p, z.ib, 0.5 * z.hb);
  z.H_half = p.height[z.i_half];
  for (int i = z.ib; i <= p.shore; ++i)
    if (p.depth[i] <= 0.7 * z.hb && p.depth[i] >= 0.3 * z.hb) {
      const double r = p.height[i] / (p.depth[i] + p.mean[i]);
      z.ratio_lo = std::min(z.ratio_lo, r);
      z.ratio_hi = std::max(z.ratio_hi, r);
      z.still_lo = std::min(z.still_lo, p.height[i] / p.depth[i]);
      z.still_hi = std::max(z.still_hi, p.height[i] / p.depth[i]);
      ++z.inner_cells;
    }
  const int reach = static_cast<int>(kPeriod * std::sqrt(9.8 * z.hb) / kDX);
  z.i_setdown = z.ib;
  for (int i = z.ib - reach; i <= z.ib + reach; ++i)
    if (p.mean[i] < p.mean[z.i_setdown]) z.i_setdown = i;
  z.setdown = p.mean[z.i_setdown];
  z.i_setup = column_at_depth(p, z.ib, 0.2 * z.hb);
  z.setup = p.mean[z.i_setup];
  // Least-squares slope of the mean level against distance from the set-down
  // to the set-up column.
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int i = z.i_setdown; i <= z.i_setup; ++i) {
    const double x = (i - z.i_setdown) * kDX;
    n += 1;
    sx += x;
    sy += p.mean[i];
    sxx += x * x;
    sxy += x * p.mean[i];
  }
  z.level_slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  return z;
}

void report(const char* name, const Profile& p, const SurfZone& z) {
  std::printf(
      "  %s: break point at column %d, %.2f m from the shore line, depth %.3f m, H %.4f m "
      "(H/h %.2f); H %.4f m where h = hb/2; inner surf zone (%d cells) H/(h + mean level) "
      "%.2f..%.2f, H/h %.2f..%.2f; mean level %+.4f m at the set-down, %+.4f m where h = "
      "0.2 hb (set-up %.4f m, slope %.5f), %+.4f m at the shore line\n",
      name, z.ib, (p.shore + 0.5 - z.ib) * kDX, z.hb, z.Hb, z.Hb / z.hb, z.H_half,
      z.inner_cells, z.ratio_lo, z.ratio_hi, z.still_lo, z.still_hi, z.setdown, z.setup,
      z.setup - z.setdown,
      z.level_slope, p.mean[p.shore]);
}

void expect_surf_zone(const Profile& p, const SurfZone& z) {
  ASSERT_GT(z.ib, 0) << "no breaking";
  EXPECT_EQ(z.offshore_breaking, 0.0);  // nothing breaks on the flat bottom
  EXPECT_LT(z.hb, 0.8 * kH0);           // but on the slope, before the shore line
  EXPECT_GT(p.depth[z.ib], 4.0 * 0.02);
  EXPECT_GT(z.inner_cells, 10);
  EXPECT_GE(z.ratio_lo, 0.3);           // a saturated surf zone
  EXPECT_LE(z.ratio_hi, 0.9);
  EXPECT_LT(z.H_half, 0.8 * z.Hb);      // the height falls with the depth
  EXPECT_GT(z.setup - z.setdown, 0.0);  // set-up
  EXPECT_GT(z.level_slope, 0.0);
}

// Without the breaking model the same waves keep growing towards the shore
// until the run fails.
void expect_no_decay(const Profile& off, const SurfZone& z, double tend) {
  std::printf(
      "  without breaking: the run fails at %.1f s; largest range of the surface %.4f m at "
      "the break point, %.4f m where h = hb/2 (range/h %.2f)\n",
      off.end, off.range[z.ib], off.range[z.i_half], off.range[z.i_half] / off.depth[z.i_half]);
  EXPECT_LT(off.end, tend);
  EXPECT_GT(off.range[z.i_half], off.range[z.ib]);
  EXPECT_GT(off.range[z.i_half] / off.depth[z.i_half], 0.9);
}

// 60 periods, the statistics over the last 20.
TEST(PhysicsBreaking, RegularWaveOnAPlaneBeach) {
  const Profile on = run_beach(1, 1, 60.0, 20.0);
  EXPECT_EQ(on.end, 60.0 * kPeriod);
  const SurfZone z = surf_zone(on);
  report("regular wave", on, z);
  expect_surf_zone(on, z);
  if (z.ib > 0) expect_no_decay(run_beach(1, 0, 60.0, 20.0), z, 60.0 * kPeriod);
}

// 50 components, 120 periods, the statistics over the last 100.
TEST(PhysicsBreaking, SpectrumOnAPlaneBeach) {
  const Profile on = run_beach(50, 1, 120.0, 100.0);
  EXPECT_EQ(on.end, 120.0 * kPeriod);
  const SurfZone z = surf_zone(on);
  report("spectrum", on, z);
  expect_surf_zone(on, z);
  if (z.ib > 0) expect_no_decay(run_beach(50, 0, 120.0, 100.0), z, 120.0 * kPeriod);
}

}  // namespace
}  // namespace wt
