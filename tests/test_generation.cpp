// Incident-wave generation at the generation line: point sums, positions,
// wet tests, level copies and the start-up ramp, on a small synthetic state.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "incident/generation.hpp"
#include "model/state.hpp"
#include "support/paths.hpp"

namespace wt {
namespace {

constexpr double TWO_PI = 6.2831853;

// A 12 x 10 grid, generation column I0 = 4, rows JS..JE = 3..8, all wet,
// with one regular component along x in the filled rows 3..JMAX-2.
struct GenFixture {
  std::unique_ptr<State> s = std::make_unique<State>(Capacity{12, 10});
  double DT = 0.2, TTIN = 0.0;
  std::int32_t NS = 1;

  GenFixture() {
    s->ib = IndexBlock{2, 4, 9, 10, 3, 4, 7, 8};
    s->mesh.DX = s->mesh.DY = 2.0;
    s->depths.DEP.fill(5.0);
    s->components.FRN(1) = 0.125;
    for (int j = 3; j <= s->JMAX - 2; ++j) {
      s->components.AMPB(1, j) = 0.5;
      s->components.WKB(1, j) = 0.3;
    }
  }
  // Half step NSTEP = k, with TIME = NSTEP * (DT/2) and the generation of its
  // direction, as the loop runs it.
  void step(int k) {
    const double TIME = k * (0.5 * DT);
    s->par.DT = DT;
    s->par.TTIN = TTIN;
    s->par.NS = NS;
    if (k % 2 == 1)
      WAVGN2(s->incident, s->components, s->depths, s->ib, s->mesh, s->par, 0.0, TIME);
    else
      WAVGN1(s->incident, s->components, s->depths, s->ib, s->mesh, s->par, 0.0, TIME);
  }
  void run_to(int n) {
    for (int k = 1; k <= n; ++k) step(k);
  }
  // Every grid point outside the generated set (cells I0-2..I0+1, x faces
  // I0-1..I0, y faces of I0-1..I0) is untouched in all six fields.
  void expect_zero_outside() const {
    const IndexBlock& ib = s->ib;
    for (int j = 1; j <= s->JMAX; ++j)
      for (int i = 1; i <= s->IMAX; ++i) {
        const bool rows = j >= ib.JS && j <= ib.JE;
        if (!(rows && i >= ib.I0 - 2 && i <= ib.I0 + 1)) {
          EXPECT_EQ(s->incident.EINC(i, j), 0.0) << i << "," << j;
          EXPECT_EQ(s->incident.EINCO(i, j), 0.0) << i << "," << j;
        }
        if (!(rows && i >= ib.I0 - 1 && i <= ib.I0)) {
          EXPECT_EQ(s->incident.PINC(i, j), 0.0) << i << "," << j;
          EXPECT_EQ(s->incident.PINCO(i, j), 0.0) << i << "," << j;
        }
        if (!(j >= ib.JS + 1 && j <= ib.JE && i >= ib.I0 - 1 && i <= ib.I0)) {
          EXPECT_EQ(s->incident.QINC(i, j), 0.0) << i << "," << j;
          EXPECT_EQ(s->incident.QINCO(i, j), 0.0) << i << "," << j;
        }
      }
  }
};

TEST(Generation, NoComponentsLeavesEveryIncidentFieldZero) {
  GenFixture f;
  f.NS = 0;
  f.run_to(6);
  for (const Field* g : {&f.s->incident.EINC, &f.s->incident.EINCO, &f.s->incident.PINC,
                         &f.s->incident.PINCO, &f.s->incident.QINC, &f.s->incident.QINCO})
    for (int j = 1; j <= f.s->JMAX; ++j)
      for (int i = 1; i <= f.s->IMAX; ++i) EXPECT_EQ((*g)(i, j), 0.0);
}

// One regular wave along x: the closed forms of the elevation at cell I0 and
// the flux at face I0, no y-flux anywhere, nothing outside the six points.
TEST(Generation, RegularWaveAlongXMatchesClosedForm) {
  GenFixture f;
  f.run_to(3);  // NSTEP = 3: an x half step, TIME = 0.3
  const State& s = *f.s;
  const double TIME = 3 * (0.5 * f.DT);
  for (int j = 3; j <= 8; ++j) {
    EXPECT_EQ(s.incident.EINC(4, j),
              0.5 * std::sin(0.3 * (0.5 * s.mesh.DX) - 0.125 * (TWO_PI * TIME)));
    EXPECT_EQ(s.incident.PINC(4, j),
              0.5 * (TWO_PI * 0.125 / 0.3) * std::sin(-0.125 * (TWO_PI * (TIME + f.DT / 2))));
    EXPECT_EQ(s.incident.QINC(3, j), 0.0);
    EXPECT_EQ(s.incident.QINC(4, j), 0.0);
  }
  f.expect_zero_outside();
}

// Positions of the six points, with an oblique component and a row phase:
// cells at x = -1.5, -0.5, 0.5, 1.5 DX and 0.5 DY north of the row's south
// face; x faces at x = -DX, 0; y faces at x = -0.5, 0.5 DX on the south face.
TEST(Generation, PointsSitAtTheirPositions) {
  GenFixture f;
  State& s = *f.s;
  const double th = 0.4, phn = 0.7;
  s.components.THN(1) = th;
  s.components.PHN(1) = phn;
  for (int j = 3; j <= 8; ++j) s.components.PHY(1, j) = 0.05 * j;
  f.run_to(2);  // x half step at TIME = 0.1, y half step at TIME = 0.2
  const double k = 0.3, a = 0.5, fr = 0.125, c = TWO_PI * fr / k, DX = s.mesh.DX, DY = s.mesh.DY;
  auto wave = [&](double x, double y, int j, double t) {
    return std::sin(k * (x * std::cos(th) + y * std::sin(th)) + 0.05 * j - TWO_PI * fr * t + phn);
  };
  const double cell_x[4] = {-1.5 * DX, -0.5 * DX, 0.5 * DX, 1.5 * DX};
  for (int j = 3; j <= 8; ++j) {
    for (int m = 0; m < 4; ++m) {
      EXPECT_NEAR(s.incident.EINC(2 + m, j), a * wave(cell_x[m], 0.5 * DY, j, 0.2), 1e-13);
      EXPECT_NEAR(s.incident.EINCO(2 + m, j), a * wave(cell_x[m], 0.5 * DY, j, 0.1), 1e-13);
    }
    EXPECT_NEAR(s.incident.PINC(3, j), a * c * std::cos(th) * wave(-DX, 0.5 * DY, j, 0.2), 1e-13);
    EXPECT_NEAR(s.incident.PINC(4, j), a * c * std::cos(th) * wave(0.0, 0.5 * DY, j, 0.2), 1e-13);
    if (j >= 4) {  // QINC starts at row JS + 1
      EXPECT_NEAR(s.incident.QINC(3, j), a * c * std::sin(th) * wave(-0.5 * DX, 0.0, j, 0.3),
                  1e-13);
      EXPECT_NEAR(s.incident.QINC(4, j), a * c * std::sin(th) * wave(0.5 * DX, 0.0, j, 0.3), 1e-13);
    } else {
      EXPECT_EQ(s.incident.QINC(3, j), 0.0);
      EXPECT_EQ(s.incident.QINC(4, j), 0.0);
    }
  }
  f.expect_zero_outside();
}

// The generated values are the point sums ETACMP, FLXCMX and FLXCMY to the
// last bit: several oblique components (one of them against the x axis),
// amplitudes, wave numbers and phase offsets varying along the line, one row
// without a wave number for one component, times past the ramp, and
// directions changed between two half steps (the factors of the terms follow
// the components at every call). Rows whose points are all wet form their
// sines together, rows with a dry cell point by point: both, and every row
// taken point by point (lanes::one_by_one), give the point sums.
TEST(Generation, ValuesAreThePointSumsExactly) {
  for (bool one_by_one : {false, true}) {
    SCOPED_TRACE(one_by_one ? "every point on its own" : "all-wet rows together");
    test::Paths paths(false, one_by_one);
    GenFixture f;
    Components& c = f.s->components;
    const Incident& inc = f.s->incident;
    const Depths& dep = f.s->depths;
    f.NS = 5;
    const double th[5] = {0.0, 0.35, -0.6, 1.2, 2.9};
    for (int n = 1; n <= 5; ++n) {
      c.THN(n) = th[n - 1];
      c.FRN(n) = 0.08 + 0.03 * n;
      c.PHN(n) = 0.9 * n - 2.0;
      for (int j = 3; j <= f.s->JMAX - 2; ++j) {
        c.AMPB(n, j) = 0.1 + 0.02 * n + 0.003 * j;
        c.WKB(n, j) = 0.2 + 0.05 * n - 0.004 * j;
        c.PHY(n, j) = 0.11 * n * (j - 5);
      }
    }
    c.WKB(3, 6) = 0.0;
    // Dry cells: I0-2 of row 5 (its cells and its west x face), I0+1 of row
    // 7 (its cells), I0-1 of row 6 (cells, both x faces, the y faces of rows 6
    // and 7 in column I0-1).
    f.s->depths.DEP(2, 5) = 0.0;
    f.s->depths.DEP(5, 7) = -1.0;
    f.s->depths.DEP(3, 6) = 0.0;
    const IndexBlock& ib = f.s->ib;
    const Mesh& mesh = f.s->mesh;
    auto wet = [&](int i, int j) { return dep.DEP(i, j) > 0.0; };
    for (int k = 1; k <= 40; ++k) {
      if (k == 21)
        for (int n = 1; n <= 5; ++n) c.THN(n) = -0.5 * th[n - 1] + 0.1;
      f.step(k);
      const double TIME = k * (0.5 * f.DT), t = TIME + 0.5 * f.DT;
      for (int j = ib.JS; j <= ib.JE; ++j) {
        for (int i = ib.I0 - 2; i <= ib.I0 + 1; ++i) {
          if (wet(i, j)) {
            ASSERT_EQ(inc.EINC(i, j), ETACMP(c, mesh, i, j, ib.I0, TIME, 0.5, 0.5, f.NS))
                << k << " " << i << "," << j;
          }
        }
        for (int i = ib.I0 - 1; i <= ib.I0; ++i) {
          if (k % 2 == 1) {
            if (wet(i - 1, j) && wet(i, j)) {
              ASSERT_EQ(inc.PINC(i, j), FLXCMX(c, mesh, i, j, ib.I0, t, 0.0, 0.5, f.NS))
                  << k << " " << i << "," << j;
            }
          } else if (j > ib.JS && wet(i, j - 1) && wet(i, j)) {
            ASSERT_EQ(inc.QINC(i, j), FLXCMY(c, mesh, i, j, ib.I0, t, 0.5, 0.0, f.NS))
                << k << " " << i << "," << j;
          }
        }
      }
    }
  }
}

// A dry cell keeps both levels at 0; faces with one dry cell are never
// generated; the wet neighbours still are.
TEST(Generation, DryCellsAndFacesAreNeverGenerated) {
  GenFixture f;
  State& s = *f.s;
  s.components.THN(1) = 0.4;
  s.depths.DEP(3, 5) = 0.0;  // cell I0-1 of row 5: faces I0-1, I0 of row 5, y faces of (3,5), (3,6)
  s.depths.DEP(5, 6) = -1.0;  // cell I0+1 of row 6: only the cell itself
  f.run_to(4);
  for (const Field* g : {&s.incident.EINC, &s.incident.EINCO}) {
    EXPECT_EQ((*g)(3, 5), 0.0);
    EXPECT_EQ((*g)(5, 6), 0.0);
    EXPECT_NE((*g)(4, 5), 0.0);
    EXPECT_NE((*g)(5, 5), 0.0);
  }
  for (const Field* g : {&s.incident.PINC, &s.incident.PINCO}) {
    EXPECT_EQ((*g)(3, 5), 0.0);
    EXPECT_EQ((*g)(4, 5), 0.0);
    EXPECT_NE((*g)(4, 6), 0.0);
  }
  for (const Field* g : {&s.incident.QINC, &s.incident.QINCO}) {
    EXPECT_EQ((*g)(3, 5), 0.0);
    EXPECT_EQ((*g)(3, 6), 0.0);
    EXPECT_NE((*g)(4, 5), 0.0);
    EXPECT_NE((*g)(4, 6), 0.0);
  }
}

// EINC moves to EINCO in every half step; PINC and QINC only in their own
// direction's half step, so their old level is one full step old.
TEST(Generation, OldLevelsFollowTheirOwnHalfSteps) {
  GenFixture f;
  State& s = *f.s;
  s.components.THN(1) = 0.4;
  f.step(1);
  const double e1 = s.incident.EINC(4, 5), p1 = s.incident.PINC(4, 5);
  EXPECT_EQ(s.incident.EINCO(4, 5), 0.0);
  EXPECT_EQ(s.incident.PINCO(4, 5), 0.0);
  f.step(2);
  EXPECT_EQ(s.incident.EINCO(4, 5), e1);
  EXPECT_EQ(s.incident.PINC(4, 5), p1);  // untouched by the y half step
  EXPECT_EQ(s.incident.PINCO(4, 5), 0.0);
  EXPECT_EQ(s.incident.QINCO(4, 5), 0.0);
  const double e2 = s.incident.EINC(4, 5), q2 = s.incident.QINC(4, 5);
  f.step(3);
  EXPECT_EQ(s.incident.EINCO(4, 5), e2);
  EXPECT_EQ(s.incident.PINCO(4, 5), p1);
  EXPECT_EQ(s.incident.QINC(4, 5), q2);  // untouched by the x half step
  f.step(4);
  EXPECT_EQ(s.incident.QINCO(4, 5), q2);
}

struct RampCase {
  const char* name;
  double TTIN;
  int nstep;
  double eta_factor;   // EINC / unramped value
  double flux_factor;  // PINC / unramped value
};

// The unramped values come from a run with TTIN = 0 (no scaling ever).
TEST(Generation, RampScalesTheStartOfTheRun) {
  const double DT = 0.2;
  const RampCase cases[] = {
      {"inside the ramp", 1.0, 3, 0.3 / 1.0, 0.4 / 1.0},
      // TIME = 0.5 < TTIN = 0.55 < TIME + DT/2 = 0.6: elevation below 1, flux above 1
      {"ramp ends within the half step", 0.55, 5, 0.5 / 0.55, 0.6 / 0.55},
      {"first half step past the ramp", 0.55, 7, 1.0, 1.0},
      {"ramp time exactly TIME", 0.5, 5, 1.0, 1.0},
      {"ramp no longer than DT/2", 0.1, 1, 1.0, 1.0},
      {"zero ramp", 0.0, 1, 1.0, 1.0},
      {"negative ramp", -1.0, 3, 1.0, 1.0},
  };
  for (const RampCase& rc : cases) {
    SCOPED_TRACE(rc.name);
    GenFixture ref;
    ref.DT = DT;
    ref.run_to(rc.nstep);
    GenFixture f;
    f.DT = DT;
    f.TTIN = rc.TTIN;
    f.run_to(rc.nstep);
    const double TIME = rc.nstep * (0.5 * DT), t = TIME + 0.5 * DT;
    for (int i = 2; i <= 5; ++i) {
      const double S = ref.s->incident.EINC(i, 5);
      EXPECT_EQ(f.s->incident.EINC(i, 5), rc.eta_factor == 1.0 ? S : (S * TIME) / rc.TTIN);
      EXPECT_NEAR(f.s->incident.EINC(i, 5), rc.eta_factor * S, 1e-15);
    }
    for (int i = 3; i <= 4; ++i) {
      const double S = ref.s->incident.PINC(i, 5);
      EXPECT_EQ(f.s->incident.PINC(i, 5), rc.flux_factor == 1.0 ? S : (S * t) / rc.TTIN);
      EXPECT_NEAR(f.s->incident.PINC(i, 5), rc.flux_factor * S, 1e-14);
    }
  }
}

// Generation rows below 3 lie outside the filled rows of the component
// tables: no elevation, no flux, nothing that is not a number.
TEST(Generation, RowsOutsideTheTablesGenerateNothing) {
  GenFixture f;
  State& s = *f.s;
  s.ib.JS = 1;
  s.components.THN(1) = 0.4;
  f.run_to(4);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      EXPECT_EQ(s.incident.EINC(i, j), 0.0);
      EXPECT_EQ(s.incident.PINC(i, j), 0.0);
      EXPECT_EQ(s.incident.QINC(i, j), 0.0);
    }
  EXPECT_NE(s.incident.EINC(4, 3), 0.0);
  EXPECT_NE(s.incident.QINC(4, 3), 0.0);  // row 3 is now JS + 2
}

}  // namespace
}  // namespace wt
