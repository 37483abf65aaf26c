// A regular wave generated at the generation line crosses a flat basin with
// absorbing layers, through the whole half-step loop.
//
// Flat bottom h = 5 m, period 5 s (kh about 1), H/L = 0.005, no friction, no
// breaking, 24 cells per wave length and 40 steps per period. Linear theory
// of the model equations says: the height is H13 everywhere in the inner
// area, crests are WAVLEN(h, T) apart along the direction of propagation, and
// nothing but the small reflections from the east layer and from the
// generation line itself reaches the cells west of I0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "dispersion/wavelength.hpp"
#include "model/state.hpp"
#include "support/model_run.hpp"

namespace wt {
namespace {

using test::run;
using test::set_up;

// Per cell: the range of the surface and its complex amplitude at the wave
// frequency, the sum of ETA exp(i omega t), over the sampled half steps.
struct Record {
  Field emax, emin, re, im;
  double omega;
  Record(const State& s, double T)
      : emax(s.IMAX, s.JMAX), emin(s.IMAX, s.JMAX), re(s.IMAX, s.JMAX), im(s.IMAX, s.JMAX),
        omega(6.2831853 / T) {
    emax.fill(-1e300);
    emin.fill(1e300);
  }
  void operator()(const State& s) {
    const double c = std::cos(omega * s.lp.TIME), sn = std::sin(omega * s.lp.TIME);
    for (int j = 1; j <= s.JMAX; ++j)
      for (int i = 1; i <= s.IMAX; ++i) {
        const double e = s.flow.ETA(i, j);
        emax(i, j) = std::max(emax(i, j), e);
        emin(i, j) = std::min(emin(i, j), e);
        re(i, j) += e * c;
        im(i, j) += e * sn;
      }
  }
  double height(int i, int j) const { return emax(i, j) - emin(i, j); }
  double phase(int i, int j) const { return std::atan2(im(i, j), re(i, j)); }
};

// Wave number along a line of cells: the least-squares slope of the
// unwrapped phase of the complex amplitude against distance.
double phase_slope(const Record& rec, int i0, int j0, int di, int dj, int n, double spacing) {
  double prev = 0.0, offset = 0.0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int k = 0; k < n; ++k) {
    double p = rec.phase(i0 + k * di, j0 + k * dj);
    if (k > 0) {
      while (p + offset - prev > 3.14159265) offset -= 6.2831853;
      while (p + offset - prev < -3.14159265) offset += 6.2831853;
    }
    prev = p + offset;
    const double x = k * spacing;
    sx += x;
    sy += prev;
    sxx += x * x;
    sxy += x * prev;
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

constexpr double kDepth = 5.0, kPeriod = 5.0, kDX = 1.25, kDT = kPeriod / 40.0;

struct Basin {
  double theta;               // degrees
  int west, inner_x, east;    // columns of the west layer, the inner area, the east layer
  int south, inner_y, north;  // rows of the side layers and the inner area; no side
                              // layers: a closed channel
  double periods;             // length of the run
};

struct Figures {
  double L = 0;                    // WAVLEN(h, T)
  double hmin = 0, hmax = 0;       // (a) height / H13 over the inner cells >= L from the layers
  int cells = 0;
  double wavelength = 0;           // (b) 2 pi / |k|
  double direction = 0;            // degrees, from the phase gradient
  double modulation = 0;           // (c) of the height along the centre row
  double west = 0;                 // (d) max |ETA| west of I0, rows >= L from the side layers, / (H13/2)
  double west_all = 0;             // the same over every row
  double end = 0;                  // time the run reached
};

Figures run_basin(const Basin& b) {
  const double L = wavlen(kDepth, kPeriod);
  RunParams par;
  par.H13 = 0.005 * L;
  par.T13 = kPeriod;
  par.THETA = b.theta;
  par.NS = 1;
  par.Smax = 999.0;
  par.FMAX = INFINITY;  // TLIMIT = 0
  par.H1 = kDepth;
  par.HLIMIT2 = 0.1;
  par.IBRK = 0;
  par.HLIMIT3 = 0.1;
  par.FFHLM = 1.0;
  par.DT = kDT;
  par.TDEL = 1.0;
  par.TOUT = b.periods * kPeriod;
  par.TTIN = 2.0 * kPeriod;
  par.TSVE = 0.0;
  par.TEND = b.periods * kPeriod;
  par.IWTP = 1;

  // Land, west layer IS..I0-1, inner area I0..I1-1, east layer I1..IE, land;
  // rows likewise, or a channel JS..JE between land.
  const bool channel = b.south == 0;
  IndexBlock ib;
  ib.IS = 2;
  ib.I0 = ib.IS + b.west;
  ib.I1 = ib.I0 + b.inner_x;
  ib.IE = ib.I1 + b.east;
  ib.JS = 3;
  ib.J0 = ib.JS + b.south;
  ib.J1 = ib.J0 + b.inner_y;
  ib.JE = channel ? ib.J1 - 1 : ib.J1 + b.north;
  auto sp = set_up(Capacity{ib.IE + 2, ib.JE + 2}, par, ib, kDX, [](int, int) { return kDepth; });
  State& s = *sp;

  Record rec(s, kPeriod);
  Figures f;
  f.end = run(s, par.TEND - 2.0 * kPeriod, [&](const State& st) { rec(st); });
  f.L = L;

  const int margin = static_cast<int>(std::ceil(L / kDX));
  const int i_lo = ib.I0 + margin, i_hi = ib.I1 - 1 - margin;
  const int j_lo = channel ? ib.JS : ib.J0 + margin, j_hi = channel ? ib.JE : ib.J1 - 1 - margin;
  f.hmin = 1e300;
  f.hmax = -1e300;
  for (int j = j_lo; j <= j_hi; ++j)
    for (int i = i_lo; i <= i_hi; ++i) {
      const double r = rec.height(i, j) / par.H13;
      f.hmin = std::min(f.hmin, r);
      f.hmax = std::max(f.hmax, r);
      ++f.cells;
    }

  const int jc = (j_lo + j_hi) / 2, ic = (i_lo + i_hi) / 2;
  const double kx = phase_slope(rec, i_lo, jc, 1, 0, i_hi - i_lo + 1, kDX);
  const double ky = channel ? 0.0 : phase_slope(rec, ic, j_lo, 0, 1, j_hi - j_lo + 1, kDX);
  f.wavelength = 6.2831853 / std::hypot(kx, ky);
  f.direction = std::atan2(ky, kx) * 180.0 / 3.14159265;

  double hlo = 1e300, hhi = -1e300, hsum = 0;
  for (int i = ib.I0; i <= ib.I1 - 1; ++i) {
    const double h = rec.height(i, jc);
    hlo = std::min(hlo, h);
    hhi = std::max(hhi, h);
    hsum += h;
  }
  f.modulation = 0.5 * (hhi - hlo) / (hsum / (ib.I1 - ib.I0));

  for (int j = ib.JS; j <= ib.JE; ++j)
    for (int i = ib.IS; i <= ib.I0 - 1; ++i) {
      const double e = std::max(rec.emax(i, j), -rec.emin(i, j)) / (0.5 * par.H13);
      f.west_all = std::max(f.west_all, e);
      if (j >= j_lo && j <= j_hi) f.west = std::max(f.west, e);
    }

  std::printf(
      "  THETA %4.1f: (a) height/H13 %.4f..%.4f over %d cells; (b) wave length %.3f m, "
      "WAVLEN %.3f m (%+.2f%%), direction %.2f deg; (c) modulation %.4f; (d) west of I0 "
      "%.4f of H13/2 (%.4f over every row)\n",
      b.theta, f.hmin, f.hmax, f.cells, f.wavelength, L,
      100.0 * (f.wavelength / L - 1.0), f.direction, f.modulation, f.west, f.west_all);
  return f;
}

int cells_per_wave_length() { return static_cast<int>(wavlen(kDepth, kPeriod) / kDX); }

TEST(PhysicsPropagation, ResolutionOfTheCase) {
  EXPECT_GE(cells_per_wave_length(), 20);
  EXPECT_GE(kPeriod / kDT, 40.0);
  const double L = wavlen(kDepth, kPeriod);
  EXPECT_NEAR(6.2831853 / L * kDepth, 1.0, 0.05);  // kh
}

// A closed channel of four rows: one and a half wave lengths of layer at
// either end, four wave lengths of inner area, 24 periods.
TEST(PhysicsPropagation, RegularWaveAlongXCrossesTheBasin) {
  const int n = cells_per_wave_length();
  const Figures f = run_basin({0.0, 3 * n / 2, 4 * n, 3 * n / 2, 0, 4, 0, 24.0});
  EXPECT_EQ(f.end, 24.0 * kPeriod);
  EXPECT_GT(f.cells, 0);
  EXPECT_GE(f.hmin, 0.95);                     // (a)
  EXPECT_LE(f.hmax, 1.05);
  EXPECT_NEAR(f.wavelength / f.L, 1.0, 0.02);  // (b)
  EXPECT_LT(f.modulation, 0.05);               // (c)
  EXPECT_LT(f.west, 0.05);                     // (d)
}

// An oblique wave in an open basin: layers of one wave length on three sides
// and one and a half on the east, an inner area of three by four wave
// lengths, 20 periods. The generation line runs on through the north and
// south layers, where the incident wave is damped, so east of the line the
// inner area carries a beam of finite width whose edges diffract: diffraction
// fringes from the beam's south edge cross the whole inner area (the same
// happens at THETA = 0 in this basin, while the closed channel keeps the
// height within 0.5%). The height therefore varies by some 10 to 15% over
// the inner cells a wave length or more from the layers, and this case does
// not hold it within 5%; it still bounds it, and checks what the oblique
// generation fixes exactly: the direction and wave length of the generated
// wave (from the phase gradient along x and y) and the quiet region west of
// the generation line in the rows a wave length or more from the side layers
// (in the rows of the side layers the damped total field leaves an outgoing
// remainder there).
TEST(PhysicsPropagation, ObliqueWaveAt20Degrees) {
  const int n = cells_per_wave_length();
  const Figures f = run_basin({20.0, n, 3 * n, 3 * n / 2, n, 4 * n, n, 20.0});
  EXPECT_EQ(f.end, 20.0 * kPeriod);
  EXPECT_NEAR(f.direction, 20.0, 0.5);
  EXPECT_NEAR(f.wavelength / f.L, 1.0, 0.02);  // (b) along the direction
  EXPECT_GE(f.hmin, 0.80);                     // (a), diffraction
  EXPECT_LE(f.hmax, 1.20);
  EXPECT_LT(f.west, 0.05);                     // (d)
}

}  // namespace
}  // namespace wt
