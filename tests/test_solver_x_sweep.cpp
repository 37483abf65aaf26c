// x half-step sweep: a run without a last face, the momentum step on the
// predicted surface, the grid edge, the dry-neighbour zeroing, the
// generation line, and a standing wave against the model's dispersion (end
// faces, the selector, conservation and still water of both sweeps:
// test_solver_sweeps.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/state.hpp"
#include "solver/momlnx.hpp"
#include "solver/row_factors.hpp"
#include "solver/sweepx.hpp"
#include "support/sweep_basin.hpp"
#include "support/sweep_state.hpp"

namespace wt {
namespace {

using test::build_x_lines;
using test::closed_x_basin;
using test::disturb_x_basin;
using test::prepare_x_faces;
using test::sweep_state;
using test::sweep_x;
using test::wet;

TEST(Sweepx, RunWithoutLastFaceIsPassedOverButClosed) {
  auto s = sweep_state(16, 6, 0.5, 0.05);
  s->ib.IS = 1;
  for (int i = 5; i <= 16; ++i) s->depths.DEP(i, 3) = 1.0;
  prepare_x_faces(*s, 0.0, 0.0, 0.0);
  build_x_lines(*s);
  ASSERT_EQ(s->lines.NLX, 1);
  ASSERT_EQ(s->lines.IELX(1), 0);  // the run reaches the end of the row
  for (int i = 5; i <= 16; ++i) s->flow.ETA(i, 3) = 0.01 * i;
  s->flow.P(5, 3) = s->flow.POLD(5, 3) = 7.0;
  const Field eta = s->flow.ETA;
  sweep_x(*s);
  EXPECT_EQ(s->flow.P(5, 3), 0.0);
  EXPECT_EQ(s->flow.POLD(5, 3), 0.0);
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(s->flow.ETA(i, 3), eta(i, 3)) << i;
}

std::unique_ptr<State> swept(int ismth) {
  auto s = test::generation_x_basin();
  s->su.ISMTH = ismth;
  sweep_x(*s);
  return s;
}

// The surface that the continuity predictor of a sweep gave, rebuilt from
// the state on entry and the start surface, y terms and y-fluxes it left:
// the start surface, smoothed over its wet neighbours (converted across the
// generation line) when ISMTH asks for it, minus the y term and the x term
// of the entry flux.
Field predicted_surface(const State& e, const State& s, int ismth) {
  const int I0 = e.ib.I0;
  const Field& E0 = s.flow.ETA0;
  Field eta = e.flow.ETA;
  for (int k = 1; k <= e.lines.NLX; ++k) {
    const int j = e.lines.JLX(k);
    for (int i = e.lines.ISLX(k) - 1; i <= e.lines.IELX(k); ++i) {
      const double c = E0(i, j);
      auto nb = [&](int ii, int jj) { return wet(e, ii, jj) ? E0(ii, jj) : c; };
      double W = nb(i - 1, j), E = nb(i + 1, j);
      if (i == I0 - 1 && wet(e, I0, j)) E = E0(I0, j) - e.incident.EINCO(I0, j);
      if (i == I0 && wet(e, I0 - 1, j)) W = E0(I0 - 1, j) + e.incident.EINCO(I0 - 1, j);
      const double start = ismth == 2 ? 0.5 * (c + 0.25 * (W + E + nb(i, j - 1) + nb(i, j + 1))) : c;
      const double east =
          i == I0 - 1 ? e.flow.P(I0, j) - e.incident.PINCO(I0, j) : e.flow.P(i + 1, j);
      eta(i, j) =
          start - s.flow.YTERM(i, j) - 0.5 * (e.par.DT / e.mesh.DX) * (east - e.flow.P(i, j));
    }
  }
  return eta;
}

// The new flux of a sweep equals the momentum solve on the predicted surface.
TEST(Sweepx, MomentumSeesThePredictedSurface) {
  for (int ismth : {0, 2}) {
    const auto entry = test::generation_x_basin();
    const auto s = swept(ismth);
    const State& e = *entry;
    const int I0 = e.ib.I0;
    const Field eta = predicted_surface(e, *s, ismth);
    Field pnew = e.flow.POLD;
    Table<TriRow> tri(NLMAX);
    RowFactors rf(e.cap);
    form_row_factors(rf, e.depths, e.mesh, e.par.DT);
    const MomentumXFields f{eta,
                            s->flow.ETA0,
                            e.flow.P,
                            s->flow.Q,
                            s->flow.QOLD,
                            e.incident.EINC,
                            e.incident.EINCO,
                            e.incident.PINC,
                            e.incident.PINCO,
                            e.incident.QINC,
                            e.incident.QINCO,
                            e.depths.FDX,
                            e.breaking.VISX,
                            e.depths.DEP,
                            e.depths.DEPX,
                            e.depths.DEPC,
                            s->flow.YTERM,
                            e.depths.FRX,
                            rf,
                            e.su.HDRY,
                            e.mesh.DX,
                            e.mesh.DY,
                            e.par.DT,
                            e.mesh.COEF,
                            I0};
    for (int k = 1; k <= e.lines.NLX; ++k)
      MOMLNX(f, e.lines.JLX(k), e.lines.ISLX(k), e.lines.IELX(k), pnew, tri);
    for (int k = 1; k <= e.lines.NLX; ++k)
      for (int i = e.lines.ISLX(k); i <= e.lines.IELX(k); ++i) {
        ASSERT_EQ(s->flow.P(i, e.lines.JLX(k)), pnew(i, e.lines.JLX(k)))
            << "ISMTH " << ismth << " face " << i;
        ASSERT_EQ(s->flow.POLD(i, e.lines.JLX(k)), e.flow.P(i, e.lines.JLX(k)));
      }
  }
}

// Out-of-grid cells are dry land: a basin whose line starts at face 2
// (cell 1 wet, cell 0 outside the grid) evolves exactly as the same basin
// moved one column east behind a dry column 1.
TEST(Sweepx, CellsOutsideTheGridActAsDryLand) {
  auto fill = [](State& s, int shift) {
    s.ib = IndexBlock{0 + shift, 5 + shift, 10 + shift, 12 + shift, 1, 3, 6, 8};
    for (int j = 2; j <= 7; ++j)
      for (int i = 1; i <= 9; ++i) {
        const int c = i + shift;
        s.depths.DEP(c, j) = 1.0 + 0.07 * i + 0.02 * j;
        s.flow.ETA(c, j) = 0.02 * std::sin(0.8 * i + 0.5 * j);
        s.incident.EINC(c, j) = s.incident.EINCO(c, j) = 0.01 * std::cos(0.3 * j);
        s.incident.PINC(c, j) = s.incident.PINCO(c, j) = 0.02 * std::cos(0.4 * j);
        if (i >= 2 && i <= 9) s.flow.P(c, j) = 0.01 * std::cos(0.6 * i - 0.2 * j);
        if (j >= 3) s.flow.Q(c, j) = s.flow.QOLD(c, j) = 0.01 * std::sin(0.3 * i + 0.4 * j);
      }
    for (int j = 1; j <= s.JMAX; ++j)
      for (int i = 1 + shift; i <= s.IMAX; ++i) {
        const int w = i - 1;
        const bool wet = s.depths.DEP(w, j) > 0 && s.depths.DEP(i, j) > 0;
        s.depths.DEPX(i, j) = wet ? 0.5 * (s.depths.DEP(w, j) + s.depths.DEP(i, j)) : 0.0;
        s.depths.DEPC(i, j) = 1.0 + 0.07 * (i - shift - 0.5) + 0.02 * (j - 0.5);
        s.depths.FRX(i, j) = wet ? 0.01 : 0.0;
        s.breaking.VISX(i, j) = wet ? 0.01 : 0.0;
        s.depths.FDX(i, j) = wet ? 0.02 : 0.0;
      }
    build_x_lines(s);
  };
  auto edge = sweep_state(14, 10, 0.5, 0.05);
  auto moved = sweep_state(15, 10, 0.5, 0.05);
  fill(*edge, 0);
  fill(*moved, 1);
  ASSERT_EQ(edge->lines.ISLX(1), 2);
  ASSERT_EQ(moved->lines.ISLX(1), 3);
  for (int n = 0; n < 3; ++n) {
    sweep_x(*edge);
    sweep_x(*moved);
  }
  for (int j = 1; j <= 10; ++j)
    for (int i = 1; i <= 14; ++i) {
      ASSERT_EQ(edge->flow.ETA(i, j), moved->flow.ETA(i + 1, j)) << i << "," << j;
      ASSERT_EQ(edge->flow.P(i, j), moved->flow.P(i + 1, j)) << i << "," << j;
      ASSERT_EQ(edge->flow.POLD(i, j), moved->flow.POLD(i + 1, j)) << i << "," << j;
    }
}

// The y-flux next to a cell that is dry by its total depth ETA + DEP is
// zeroed at both levels, in the rows strictly between JS and JE only.
TEST(Sweepx, YFluxNextToDryCellsIsZeroedInsideTheRowsJSToJE) {
  struct Case {
    int row;
    double dep_north, eta_north;
    bool zeroed;
  };
  // JS = 2, JE = 7.
  const Case cases[] = {
      {3, 0.0, 0.0, true},    // dry land
      {6, 0.5, -0.5, true},   // fallen dry: ETA + DEP = 0
      {6, 0.0, 0.1, false},   // flooded land: ETA + DEP > 0
      {2, 0.0, 0.0, false},   // row JS
      {7, 0.0, 0.0, false},   // row JE
  };
  for (const Case& c : cases) {
    auto s = sweep_state(12, 9, 0.5, 0.05);
    s->ib.JS = 2;
    s->ib.JE = 7;
    for (int i = 3; i <= 8; ++i) s->depths.DEP(i, c.row) = 1.0;
    prepare_x_faces(*s, 0.0, 0.0, 0.0);
    build_x_lines(*s);
    ASSERT_EQ(s->lines.NLX, 1);
    s->depths.DEP(5, c.row + 1) = c.dep_north;
    s->flow.ETA(5, c.row + 1) = c.eta_north;
    s->flow.Q(5, c.row + 1) = 0.01;
    s->flow.QOLD(5, c.row + 1) = 0.02;
    sweep_x(*s);
    EXPECT_EQ(s->flow.Q(5, c.row + 1), c.zeroed ? 0.0 : 0.01) << "row " << c.row;
    EXPECT_EQ(s->flow.QOLD(5, c.row + 1), c.zeroed ? 0.0 : 0.02) << "row " << c.row;
  }
}

// A wave that is wholly incident crosses the generation line unseen: with
// its entry fields as EINCO, PINCO, QINC, QINCO, its predicted surface as
// EINC and its new x-flux as PINC, the split state (outgoing part, zero, west
// of I0; total field east of it) sweeps into the total field's own sweep,
// and the outgoing field stays zero. The wave runs obliquely across the
// line, with y-fluxes, over a sloping bottom with an island and a notch.
TEST(Sweepx, WhollyIncidentWaveCrossesTheGenerationLineUnseen) {
  const int I0 = 5;
  auto prepare = [&](State& s, int gen_column) {
    s.ib.I0 = gen_column;
    for (int j = 1; j <= s.JMAX; ++j)
      for (int i = I0 - 1; i <= I0 + 1; ++i) s.depths.FDX(i, j) = 0.0;  // local damping only there
  };
  auto total = closed_x_basin();
  prepare(*total, -10);  // no generation line
  disturb_x_basin(*total);
  auto entry = closed_x_basin();
  prepare(*entry, -10);
  disturb_x_basin(*entry);
  sweep_x(*total);
  const Field provisional = predicted_surface(*entry, *total, 2);

  auto split = closed_x_basin();
  prepare(*split, I0);
  const State& e = *entry;
  for (int j = 1; j <= e.JMAX; ++j)
    for (int i = 1; i <= e.IMAX; ++i) {
      const bool east = i >= I0;
      split->flow.ETA(i, j) = east ? e.flow.ETA(i, j) : 0.0;
      split->flow.P(i, j) = east ? e.flow.P(i, j) : 0.0;
      split->flow.POLD(i, j) = east ? e.flow.POLD(i, j) : 0.0;
      split->flow.Q(i, j) = east ? e.flow.Q(i, j) : 0.0;
      split->flow.QOLD(i, j) = east ? e.flow.QOLD(i, j) : 0.0;
      split->incident.EINCO(i, j) = e.flow.ETA(i, j);
      split->incident.EINC(i, j) = provisional(i, j);
      split->incident.PINCO(i, j) = e.flow.P(i, j);
      split->incident.PINC(i, j) = total->flow.P(i, j);
      split->incident.QINC(i, j) = e.flow.Q(i, j);
      split->incident.QINCO(i, j) = e.flow.QOLD(i, j);
    }
  sweep_x(*split);

  double west = 0.0, east_diff = 0.0, crossing = 0.0;
  for (int j = 1; j <= e.JMAX; ++j)
    for (int i = 1; i <= e.IMAX; ++i) {
      if (i < I0) {
        west = std::max({west, std::fabs(split->flow.ETA(i, j)), std::fabs(split->flow.P(i, j)),
                         std::fabs(split->flow.POLD(i, j))});
        crossing = std::max(crossing, std::fabs(total->flow.ETA(i, j)));
      } else {
        east_diff = std::max({east_diff, std::fabs(split->flow.ETA(i, j) - total->flow.ETA(i, j)),
                              std::fabs(split->flow.P(i, j) - total->flow.P(i, j)),
                              std::fabs(split->flow.POLD(i, j) - total->flow.POLD(i, j))});
      }
    }
  EXPECT_GT(crossing, 0.01);
  EXPECT_LT(west, 1e-15);
  EXPECT_LT(east_diff, 1e-15);
}

// The y half step of a channel one cell wide: no y-flux, the surface takes
// the x divergence of both flux levels.
void y_half_step_of_channel(State& s) {
  for (int k = 1; k <= s.lines.NLX; ++k) {
    const int j = s.lines.JLX(k);
    for (int i = s.lines.ISLX(k) - 1; i <= s.lines.IELX(k); ++i)
      s.flow.ETA(i, j) =
          s.flow.ETA(i, j) - s.mesh.COEF[1] * ((s.flow.P(i + 1, j) - s.flow.P(i, j)) +
                                               (s.flow.POLD(i + 1, j) - s.flow.POLD(i, j)));
  }
}

// First mode of a closed channel 3.2 m long and 1 m deep (kh = 0.98): its
// period is that of the model's dispersion relation
//   w^2 = g h k^2 (1 + B (kh)^2) / (1 + (B + 1/3) (kh)^2),  B = 1/15,
// about 13 % longer than the non-dispersive 2L / sqrt(gh).
TEST(Sweepx, StandingWavePeriodFollowsTheModelDispersion) {
  const int ncell = 64;
  const double DX = 0.05, DT = 0.01, h = 1.0, A = 0.001;
  auto s = sweep_state(ncell + 6, 5, DX, DT);
  for (int i = 2; i <= ncell + 1; ++i) s->depths.DEP(i, 3) = h;
  prepare_x_faces(*s, 0.0, 0.0, 0.0);
  for (int i = 1; i <= s->IMAX; ++i) s->depths.DEPC(i, 3) = s->depths.DEPC(i, 4) = h;
  build_x_lines(*s);
  ASSERT_EQ(s->lines.NLX, 1);
  const double L = ncell * DX, k = 3.14159265 / L;
  for (int i = 2; i <= ncell + 1; ++i) s->flow.ETA(i, 3) = A * std::cos(k * (i - 1.5) * DX);

  std::vector<double> crossings;
  double prev = s->flow.ETA(2, 3), peak = 0.0;
  for (int n = 1; n <= 800; ++n) {
    sweep_x(*s);
    y_half_step_of_channel(*s);
    const double now = s->flow.ETA(2, 3);
    if ((prev > 0) != (now > 0)) crossings.push_back(DT * (n - 1 + prev / (prev - now)));
    if (!crossings.empty()) peak = std::max(peak, std::fabs(now));
    prev = now;
  }
  ASSERT_GE(crossings.size(), 5u);
  const double T = 2.0 * (crossings.back() - crossings.front()) / (crossings.size() - 1);
  const double B = 1.0 / 15.0, kh = k * h;
  const double w = std::sqrt(9.8 * h * k * k * (1 + B * kh * kh) / (1 + (B + 1.0 / 3.0) * kh * kh));
  const double T_model = 6.2831853 / w;
  const double T_shallow = 2.0 * L / std::sqrt(9.8 * h);
  RecordProperty("period", std::to_string(T));
  RecordProperty("period_model", std::to_string(T_model));
  RecordProperty("period_shallow", std::to_string(T_shallow));
  RecordProperty("peak_over_amplitude", std::to_string(peak / A));
  EXPECT_NEAR(T / T_model, 1.0, 1e-3) << "T = " << T << "  model " << T_model << "  shallow " << T_shallow;
  EXPECT_GT(T / T_shallow, 1.1);
  // Neither growing nor strongly damped over three periods.
  EXPECT_LT(peak, 1.01 * A);
  EXPECT_GT(peak, 0.95 * A * std::cos(k * 0.5 * DX));
}

}  // namespace
}  // namespace wt
