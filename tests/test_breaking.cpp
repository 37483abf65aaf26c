// The eddy-viscosity breaking model on small synthetic fields: the breaking
// decision with onset and continuation, the viscosity of a breaking cell, the
// flux trackers, the spreading disc and the face viscosities.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/state.hpp"
#include "record/record.hpp"
#include "solver/breaking.hpp"

namespace wt {
namespace {

struct Lines final : rec::Sink {
  std::vector<std::string> lines;
  void record(std::string_view line) override { lines.emplace_back(line); }
};

// A 12 x 10 grid, block IS..IE = 2..10, JS..JE = 2..9, generation column
// I0 = 4, DX = DY = 1, still-water depth 1 everywhere, mean level 0. One x
// line in row 5 with faces 3..10 (cells 2..10); the face depth falls by 0.1
// per cell eastward, so an eastward flow runs up the slope. Uniform surface
// velocity 3 m/s on the line's faces against a celerity sqrt(9.8) = 3.13 and
// RB = 0.8: every inner cell of the line meets the speed criterion; the
// line's two end cells see half of it (their outer face is on no line). The
// surface is below the still-water level (no crest) unless a test raises it,
// and the running extremes never end a wave unless a test says so.
struct BrkFixture {
  std::unique_ptr<State> s = std::make_unique<State>(Capacity{12, 10});
  Lines out;
  static constexpr int ROW = 5;

  BrkFixture() {
    State& st = *s;
    INITAL(st);
    st.ib = IndexBlock{2, 4, 9, 10, 2, 3, 8, 9};
    st.mesh.DX = st.mesh.DY = 1.0;
    st.par.NS = 1;
    st.par.T13 = 1.0;  // disc radius INT(sqrt(9.8) * 1 / 1 + 0.5) = 3
    st.par.RB = 0.8;
    st.su.HDRY = 0.0;
    st.depths.DEP.fill(1.0);
    st.breaking.DTOT.fill(1.0);  // total depth of the previous call
    for (int i = 1; i <= st.IMAX; ++i) st.depths.DEPX(i, ROW) = 2.0 - 0.1 * i;
    st.lines.NLX = 1;
    st.lines.JLX(1) = ROW;
    st.lines.ISLX(1) = 3;
    st.lines.IELX(1) = 10;
    for (int i = 3; i <= 10; ++i) st.velocity.U(i, ROW) = 3.0;
    st.waves.EMAX.fill(0.0);
    st.waves.EMIN.fill(0.0);
    st.flow.ETA.fill(-0.1);
    st.flow.ETA0.fill(-0.1);
  }
  void crest(int i, double eta = 0.1) {
    s->flow.ETA(i, ROW) = eta;
    s->flow.ETA0(i, ROW) = eta;
  }
  // Previous-wave flux amplitude Qa at cell i.
  void previous_wave(int i, double qa) {
    s->breaking.PMAXO(i, ROW) = qa;
    s->breaking.PMINO(i, ROW) = -qa;
  }
  void call(std::int32_t nstep) {
    s->lp.NSTEP = nstep;
    CALBRK(s->breaking, out, s->flow, s->depths, s->waves, s->level, s->velocity, s->lines, s->ib,
           s->mesh, s->par, s->su.HDRY, nstep);
  }
  // The viscosity of a breaking cell with total depth X = 1 at the previous
  // call, surface speed 3 up the slope 0.1, previous flux amplitude qa.
  double expected_visb(double qa) const {
    const double X = 1.0, sp = 0.1, c0 = std::sqrt(9.8), Qr = c0 * 0.135 * X;
    const double sigma = 6.2831853 / s->par.T13;
    return (X * (2.5 * 9.8) * sp / (sigma * sigma)) *
           std::sqrt(((9.8 / X) * (qa - Qr)) / (c0 * 0.4 * X * (sp * 5.3 + 0.57) - Qr));
  }
};

TEST(Breaking, SurfaceVelocityCorrectsForCurvatureInsideTheLine) {
  BrkFixture f;
  State& s = *f.s;
  for (int i = 3; i <= 10; ++i) s.velocity.U(i, 5) = 0.01 * i * i;  // second difference 0.02
  for (int i = 2; i <= 10; ++i) s.flow.ETA0(i, 5) = 0.05;
  f.call(1);
  EXPECT_EQ(s.breaking.USURF(3, 5), s.velocity.U(3, 5));
  EXPECT_EQ(s.breaking.USURF(10, 5), s.velocity.U(10, 5));
  for (int c = 4; c <= 9; ++c) {
    const double h = s.depths.DEPX(c, 5), D = 0.05 + h;
    EXPECT_NEAR(s.breaking.USURF(c, 5), s.velocity.U(c, 5) - 0.02 * (0.5 * D * D - h * h / 6.0),
                1e-14);
  }
  EXPECT_EQ(s.breaking.USURF(2, 5), 0.0);  // faces on no line are not written
  EXPECT_EQ(s.breaking.USURF(11, 5), 0.0);
}

struct DecisionCase {
  const char* name;
  double u;        // surface velocity on the line's faces
  double eta;      // surface at the cell
  bool flat;       // no bottom slope under the cell
  int flag_before;
  int flag_after;
};

// The inner cell 6: onset needs the speed criterion, a crest and flow up
// the slope; continuation needs the last two and the flag; anything else
// resets the flag.
TEST(Breaking, DecisionByOnsetAndContinuation) {
  const DecisionCase cases[] = {
      {"onset", 3.0, 0.1, false, 0, 1},
      {"onset refused: flow towards deeper water", -3.0, 0.1, false, 1, 0},
      {"onset refused: no slope", 3.0, 0.1, true, 1, 0},
      {"onset refused: trough", 3.0, -0.1, false, 1, 0},
      {"onset refused: surface at still-water level", 3.0, 0.0, false, 1, 0},
      {"continuation below the speed criterion", 1.0, 0.1, false, 1, 1},
      {"no continuation without the flag", 1.0, 0.1, false, 0, 0},
      {"continuation ends on a trough", 1.0, -0.1, false, 1, 0},
      {"continuation ends with flow towards deeper water", -1.0, 0.1, false, 1, 0},
  };
  for (const DecisionCase& dc : cases) {
    SCOPED_TRACE(dc.name);
    BrkFixture f;
    State& s = *f.s;
    for (int i = 3; i <= 10; ++i) s.velocity.U(i, 5) = dc.u;
    if (dc.flat) s.depths.DEPX(7, 5) = s.depths.DEPX(6, 5);
    f.crest(6, dc.eta);
    f.previous_wave(6, 1.0);
    s.breaking.IBFLAG(6, 5) = dc.flag_before;
    s.breaking.VISB(6, 5) = 7.0;
    f.call(1);
    EXPECT_EQ(s.breaking.IBFLAG(6, 5), dc.flag_after);
    if (dc.flag_after == 0) {
      EXPECT_EQ(s.breaking.VISB(6, 5), 0.0);
    } else {
      EXPECT_GT(s.breaking.VISB(6, 5), 0.0);
    }
    EXPECT_EQ(s.breaking.IBFLAG(5, 5), 0);  // its neighbours have no crest
    EXPECT_EQ(s.breaking.IBFLAG(7, 5), 0);
  }
}

// A breaking cell keeps its flag and breaks again in the next half step;
// the first half step that fails resets it.
TEST(Breaking, BreakingPersistsUntilTheFirstFailingHalfStep) {
  BrkFixture f;
  State& s = *f.s;
  f.crest(6);
  f.previous_wave(6, 1.0);
  f.call(1);
  ASSERT_EQ(s.breaking.IBFLAG(6, 5), 1);
  for (int i = 3; i <= 10; ++i) s.velocity.U(i, 5) = 1.0;  // below the criterion
  f.call(2);
  EXPECT_EQ(s.breaking.IBFLAG(6, 5), 1);
  EXPECT_GT(s.breaking.VISB(6, 5), 0.0);
  f.crest(6, -0.05);
  f.call(3);
  EXPECT_EQ(s.breaking.IBFLAG(6, 5), 0);
  EXPECT_EQ(s.breaking.VISB(6, 5), 0.0);
  f.crest(6);
  f.call(4);
  EXPECT_EQ(s.breaking.IBFLAG(6, 5), 0);  // no onset below the criterion
}

struct ViscosityCase {
  const char* name;
  double qa;          // previous-wave flux amplitude
  double prev_total;  // total depth of the previous call
  bool positive;
};

TEST(Breaking, ViscosityOfABreakingCell) {
  const double Qr = std::sqrt(9.8) * 0.135;
  const ViscosityCase cases[] = {
      {"flux amplitude above the threshold", 1.0, 1.0, true},
      {"no previous wave", 0.0, 1.0, false},
      {"flux amplitude just below the threshold", 0.99 * Qr, 1.0, false},
      {"previous total depth at the limit", 1.0, 1e-5, false},
      {"previous total depth negative", 1.0, -0.3, false},
  };
  for (const ViscosityCase& vc : cases) {
    SCOPED_TRACE(vc.name);
    BrkFixture f;
    State& s = *f.s;
    f.crest(6);
    f.previous_wave(6, vc.qa);
    s.breaking.DTOT(6, 5) = vc.prev_total;
    f.call(1);
    EXPECT_EQ(s.breaking.IBFLAG(6, 5), 1);  // the flag does not depend on the viscosity
    EXPECT_EQ(s.breaking.DTOT(6, 5), 1.0);  // DEP + EAVG of this call
    if (vc.positive) {
      EXPECT_NEAR(s.breaking.VISB(6, 5), f.expected_visb(vc.qa), 1e-12);
      EXPECT_EQ(s.breaking.DTOTO(6, 5), vc.prev_total);
    } else {
      EXPECT_EQ(s.breaking.VISB(6, 5), 0.0);
      EXPECT_EQ(s.breaking.DTOTO(6, 5), vc.prev_total <= 1e-5 ? 0.0 : vc.prev_total);
    }
  }
}

// Total depth DEP + EAVG below zero: no celerity, so the speed criterion
// holds, and nothing becomes not-a-number.
TEST(Breaking, NegativeTotalDepthHasNoCelerity) {
  BrkFixture f;
  State& s = *f.s;
  for (int i = 3; i <= 10; ++i) s.velocity.U(i, 5) = 0.01;
  s.level.EAVG(6, 5) = -1.5;
  f.crest(6);
  f.previous_wave(6, 1.0);
  f.call(1);
  EXPECT_EQ(s.breaking.DTOT(6, 5), -0.5);
  EXPECT_EQ(s.breaking.IBFLAG(6, 5), 1);
  EXPECT_TRUE(std::isfinite(s.breaking.VISB(6, 5)));
  EXPECT_EQ(s.breaking.IBFLAG(7, 5), 0);  // celerity 3.13 there: 0.01 m/s is far below
}

// A zero up-crossing at a cell with a wave behind it moves the trackers to
// the previous-wave level and restarts them; the trackers then follow the
// flux of the half step's direction, keeping the mean over the cell's two
// faces when the flux at its west (south) face passes the extreme.
TEST(Breaking, FluxTrackersEndAWaveAndFollowTheFlux) {
  BrkFixture f;
  State& s = *f.s;
  s.flow.ETA0(6, 5) = -0.1;
  s.flow.ETA(6, 5) = 0.1;
  s.waves.EMAX(6, 5) = 0.3;
  s.waves.EMIN(6, 5) = -0.3;
  s.breaking.PMAX(6, 5) = 0.8;
  s.breaking.PMIN(6, 5) = -0.6;
  s.breaking.QMAX(6, 5) = 0.2;
  s.breaking.QMIN(6, 5) = -0.1;
  s.flow.P(6, 5) = 0.1;
  s.flow.P(7, 5) = 0.5;
  f.call(1);
  EXPECT_EQ(s.breaking.PMAXO(6, 5), 0.8);
  EXPECT_EQ(s.breaking.PMINO(6, 5), -0.6);
  EXPECT_EQ(s.breaking.QMAXO(6, 5), 0.2);
  EXPECT_EQ(s.breaking.QMINO(6, 5), -0.1);
  // Restarted at -10000 and +10000, then both passed by P(6) = 0.1: the mean 0.3.
  EXPECT_EQ(s.breaking.PMAX(6, 5), 0.3);
  EXPECT_EQ(s.breaking.PMIN(6, 5), 0.3);
  EXPECT_EQ(s.breaking.QMAX(6, 5), -10000.0);  // no y flux after an x half step
  EXPECT_EQ(s.breaking.QMIN(6, 5), 10000.0);

  // The tracker example: PMIN 0.2, P(c) = 0.1, P(c+1) = 0.5 gives the mean 0.3.
  BrkFixture g;
  State& t = *g.s;
  t.breaking.PMIN(6, 5) = 0.2;
  t.breaking.PMAX(6, 5) = 0.1;  // not exceeded: P(6) = 0.1 is not above it
  t.flow.P(6, 5) = 0.1;
  t.flow.P(7, 5) = 0.5;
  g.call(1);
  EXPECT_EQ(t.breaking.PMIN(6, 5), 0.3);
  EXPECT_EQ(t.breaking.PMAX(6, 5), 0.1);
  g.call(2);  // a y half step leaves the x trackers alone
  EXPECT_EQ(t.breaking.PMIN(6, 5), 0.3);

  // After a y half step the y lines' cells follow Q.
  BrkFixture h;
  State& u = *h.s;
  u.lines.NLY = 1;
  u.lines.ILY(1) = 6;
  u.lines.JSLY(1) = 4;
  u.lines.JELY(1) = 7;
  u.flow.Q(6, 5) = -0.4;
  u.flow.Q(6, 6) = -0.2;
  u.breaking.QMIN(6, 5) = -0.1;
  h.call(2);
  EXPECT_EQ(u.breaking.QMIN(6, 5), -0.30000000000000004);  // (-0.4 + -0.2) * 0.5
  EXPECT_EQ(u.breaking.QMAX(6, 5), 0.0);
}

// Radius INT(c0 T13 / DX + 0.5) cells with c0 = sqrt(9.8 X); the disc holds
// the offsets at a distance r < R with the value (1 - r/R) VISB, within the
// index block. A radius of three million cells (a 1e6 s period) covers the
// block at once: its squared distances exceed 32 bits, and a walk over every
// offset of the disc would take hours.
TEST(Breaking, SpreadingDiscByRadius) {
  struct RadiusCase {
    double T13;
    int R;
  };
  for (const RadiusCase rc : {RadiusCase{0.1, 0}, RadiusCase{0.3, 1}, RadiusCase{1.0, 3},
                              RadiusCase{1.0e6, 3130495}}) {
    SCOPED_TRACE(rc.R);
    BrkFixture f;
    State& s = *f.s;
    s.par.T13 = rc.T13;
    f.crest(6);
    f.previous_wave(6, 1.0);
    f.call(1);
    const double vb = s.breaking.VISB(6, 5);
    ASSERT_GT(vb, 0.0);
    for (int j = 1; j <= s.JMAX; ++j)
      for (int i = 1; i <= s.IMAX; ++i) {
        const double r = std::sqrt(double((i - 6) * (i - 6) + (j - 5) * (j - 5)));
        const bool block = i >= 2 && i <= 10 && j >= 2 && j <= 9;
        const double expect = block && r < rc.R ? (1.0 - r / rc.R) * vb : 0.0;
        EXPECT_EQ(s.breaking.VISC(i, j), expect) << i << "," << j;
      }
  }
}

// Targets outside IS..IE x JS..JE and dry cells get nothing; where two discs
// overlap the larger value stands.
TEST(Breaking, SpreadingSkipsOutsideAndDryAndKeepsTheLarger) {
  BrkFixture f;
  State& s = *f.s;
  s.ib.JE = 6;
  s.depths.DEP(8, 4) = 0.0;
  f.crest(6);
  f.crest(9);
  f.previous_wave(6, 1.0);
  f.previous_wave(9, 3.0);
  f.call(1);
  const double v6 = s.breaking.VISB(6, 5), v9 = s.breaking.VISB(9, 5);
  ASSERT_GT(v9, v6);
  auto disc = [](double v, int di, int dj) {
    const double r = std::sqrt(double(di * di + dj * dj));
    return r < 3 ? (1.0 - r / 3) * v : 0.0;
  };
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      double expect = std::max(disc(v6, i - 6, j - 5), disc(v9, i - 9, j - 5));
      if (i > 10 || j > 6 || (i == 8 && j == 4)) expect = 0.0;
      EXPECT_EQ(s.breaking.VISC(i, j), expect) << i << "," << j;
    }
}

// After a y half step the x faces of the lines get the face mean of the cell
// viscosity, from column I0 + 3 on; the line's last face takes its west cell.
TEST(Breaking, FaceViscositiesFromColumnI0Plus3) {
  BrkFixture f;
  State& s = *f.s;
  f.crest(5);
  f.previous_wave(5, 1.0);
  f.call(2);
  ASSERT_GT(s.breaking.VISC(4, 5), 0.0);  // the disc reaches the generation line
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(s.breaking.VISX(c, 5), 0.0) << c;
  for (int c = 7; c <= 9; ++c)
    EXPECT_EQ(s.breaking.VISX(c, 5), (s.breaking.VISC(c - 1, 5) + s.breaking.VISC(c, 5)) * 0.5);
  EXPECT_EQ(s.breaking.VISX(10, 5), s.breaking.VISC(9, 5));
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      if (j != 5) {
        EXPECT_EQ(s.breaking.VISX(i, j), 0.0);
      }
      EXPECT_EQ(s.breaking.VISY(i, j), 0.0);  // only after x half steps
    }
}

TEST(Breaking, FaceViscositiesOfSingleFaceAndYLines) {
  BrkFixture f;
  State& s = *f.s;
  s.lines.NLX = 2;  // a line of one face, 8, in row 6 (cells 7 and 8)
  s.lines.JLX(2) = 6;
  s.lines.ISLX(2) = 8;
  s.lines.IELX(2) = 8;
  s.lines.NLY = 3;  // columns 6 (below I0 + 3) and 7, faces 3..6; column 8 with one face 5
  s.lines.ILY(1) = 6;
  s.lines.JSLY(1) = 3;
  s.lines.JELY(1) = 6;
  s.lines.ILY(2) = 7;
  s.lines.JSLY(2) = 3;
  s.lines.JELY(2) = 6;
  s.lines.ILY(3) = 8;
  s.lines.JSLY(3) = 5;
  s.lines.JELY(3) = 5;
  f.crest(7);
  f.previous_wave(7, 1.0);
  f.call(1);
  ASSERT_GT(s.breaking.VISC(6, 4), 0.0);
  for (int c = 3; c <= 6; ++c) EXPECT_EQ(s.breaking.VISY(6, c), 0.0);
  EXPECT_EQ(s.breaking.VISY(7, 3), s.breaking.VISC(7, 3));
  EXPECT_EQ(s.breaking.VISY(7, 4), (s.breaking.VISC(7, 3) + s.breaking.VISC(7, 4)) * 0.5);
  EXPECT_EQ(s.breaking.VISY(7, 5), (s.breaking.VISC(7, 4) + s.breaking.VISC(7, 5)) * 0.5);
  EXPECT_EQ(s.breaking.VISY(7, 6), s.breaking.VISC(7, 5));
  EXPECT_EQ(s.breaking.VISY(8, 5), s.breaking.VISC(8, 5));
  f.call(2);
  EXPECT_EQ(s.breaking.VISX(8, 6), s.breaking.VISC(8, 6));  // the first-face rule comes first
  EXPECT_GT(s.breaking.VISX(8, 6), 0.0);
}

// Breaking viscosity at the line's first cell writes the diagnostic line.
TEST(Breaking, DiagnosticLineForTheFirstCellOfALine) {
  BrkFixture f;
  State& s = *f.s;
  f.crest(6);
  f.previous_wave(6, 1.0);
  f.call(7);
  EXPECT_TRUE(f.out.lines.empty());
  f.crest(2);
  f.previous_wave(2, 1.0);
  s.breaking.IBFLAG(2, 5) = 1;  // its speed criterion fails (one face off the line): continuation
  f.call(9);
  ASSERT_EQ(f.out.lines.size(), 1u);
  EXPECT_EQ(f.out.lines[0], " calbrk  nstep=         9    2   10    5");
}

TEST(Breaking, WholeGridCopyAndClear) {
  Field a(4, 3), b(4, 3);
  a.fill(2.5);
  COPY2D(0, 3, a, b);
  COPY2D(4, -1, a, b);
  EXPECT_EQ(b(1, 1), 0.0);
  COPY2D(4, 3, a, b);
  EXPECT_EQ(b(4, 3), 2.5);
  EXPECT_EQ(b(1, 1), 2.5);
  ZERO2D(-2, 3, b);
  EXPECT_EQ(b(2, 2), 2.5);
  ZERO2D(4, 3, b);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(b(i, j), 0.0);
}

}  // namespace
}  // namespace wt
