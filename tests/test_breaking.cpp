// The eddy-viscosity breaking model on small synthetic fields: the breaking
// decision with onset and continuation, the viscosity of a breaking cell, the
// flux trackers, the spreading disc and the face viscosities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/lanes.hpp"
#include "model/state.hpp"
#include "record/record.hpp"
#include "solver/breaking.hpp"
#include "support/paths.hpp"

namespace wt {
namespace {

struct ConsoleLines final : rec::Sink {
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
  ConsoleLines out;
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
  // The viscosity of a breaking cell with total depth X at the previous
  // call, surface speed 3 up the slope 0.1, previous flux amplitude qa.
  double expected_visb(double qa, double X = 1.0) const {
    const double sp = 0.1, c0 = std::sqrt(9.8 * X), Qr = c0 * 0.135 * X;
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
  double u = 3.0;     // surface velocity on the line's faces
  double eta = 0.1;   // surface at the cell
  double rise = -0.125;  // DEPX(7) - DEPX(6): the bottom under the cell rises eastward when < 0
  double dep = 1.0;   // still-water depth at the cell
  double eavg = 0.0;  // mean level at the cell
  double hdry = 0.0;
  int flag_before = 0;
  int flag_after = 1;
};

double below(double x) { return std::nextafter(x, -HUGE_VAL); }
double above(double x) { return std::nextafter(x, HUGE_VAL); }

// The inner cell 6: onset needs the speed criterion, a crest and flow up
// the slope; continuation needs the last two and the flag; anything else
// resets the flag. Each threshold with a row at it and rows one step of the
// last bit below and above: the speed against RB times the celerity (a
// uniform velocity u gives the speed |u| exactly, the celerity of a total
// depth of 1 is sqrt(9.8)), the surface against HDRY, the slope against 0,
// the still-water depth against 1e-5 and the total depth DEP + EAVG against
// 0 (no celerity at or below either: any speed reaches it).
TEST(Breaking, DecisionByOnsetAndContinuation) {
  const double RBc = std::sqrt(1.0 * 9.8) * 0.8;  // 2.5044...
  const DecisionCase cases[] = {
      {.name = "onset", .flag_before = 0},
      {.name = "onset refused: flow towards deeper water", .u = -3.0, .flag_before = 1,
       .flag_after = 0},
      {.name = "onset refused: no slope", .rise = 0.0, .flag_before = 1, .flag_after = 0},
      {.name = "onset refused: trough", .eta = -0.1, .flag_before = 1, .flag_after = 0},
      {.name = "onset refused: surface at still-water level", .eta = 0.0, .flag_before = 1,
       .flag_after = 0},
      {.name = "continuation below the speed criterion", .u = 1.0, .flag_before = 1},
      {.name = "no continuation without the flag", .u = 1.0, .flag_after = 0},
      {.name = "continuation ends on a trough", .u = 1.0, .eta = -0.1, .flag_before = 1,
       .flag_after = 0},
      {.name = "continuation ends with flow towards deeper water", .u = -1.0, .flag_before = 1,
       .flag_after = 0},
      // The speed criterion.
      {.name = "speed just below RB c: no onset", .u = below(RBc), .flag_after = 0},
      {.name = "speed at RB c: onset", .u = RBc},
      {.name = "speed just above RB c: onset", .u = above(RBc)},
      {.name = "speed just below RB c, flag set: continuation", .u = below(RBc), .flag_before = 1},
      {.name = "speed at RB c, flag set: breaking", .u = RBc, .flag_before = 1},
      // The crest.
      {.name = "surface just below HDRY", .eta = below(0.05), .hdry = 0.05, .flag_before = 1,
       .flag_after = 0},
      {.name = "surface at HDRY", .eta = 0.05, .hdry = 0.05, .flag_before = 1, .flag_after = 0},
      {.name = "surface just above HDRY", .eta = above(0.05), .hdry = 0.05},
      {.name = "surface just above HDRY, continuation", .u = 1.0, .eta = above(0.05), .hdry = 0.05,
       .flag_before = 1},
      // The slope (a bottom rise of 2^-40 m under a flow of 3 m/s).
      {.name = "slope just below 0: onset", .rise = -0x1p-40},
      {.name = "slope at 0, flag set", .rise = 0.0, .flag_before = 1, .flag_after = 0},
      {.name = "slope just above 0", .rise = 0x1p-40, .flag_before = 1, .flag_after = 0},
      {.name = "slope just below 0, continuation", .u = 1.0, .rise = -0x1p-40, .flag_before = 1},
      {.name = "slope at 0, continuation refused", .u = 1.0, .rise = 0.0, .flag_before = 1,
       .flag_after = 0},
      // The celerity: still-water depth at 1e-5 with a total depth of about 1.
      {.name = "depth just below 1e-5: no celerity", .u = 1.0, .dep = below(1e-5), .eavg = 1.0},
      {.name = "depth at 1e-5: no celerity", .u = 1.0, .dep = 1e-5, .eavg = 1.0},
      {.name = "depth just above 1e-5: celerity", .u = 1.0, .dep = above(1e-5), .eavg = 1.0,
       .flag_after = 0},
      // The celerity: total depth at 0 (a speed of 1e-9 against RB c = 2.6e-8
      // for the smallest positive total depth 2^-53 of these operands).
      {.name = "total depth just below 0: no celerity", .u = 1e-9, .eavg = -above(1.0)},
      {.name = "total depth at 0: no celerity", .u = 1e-9, .eavg = -1.0},
      {.name = "total depth just above 0: celerity", .u = 1e-9, .eavg = -below(1.0),
       .flag_after = 0},
  };
  // Cells 6 and 7: the first and the second of the pair of cells (6, 7),
  // decided as a pair and each on its own.
  for (const DecisionCase& dc : cases)
    for (int c : {6, 7})
      for (bool alone : {false, true}) {
        SCOPED_TRACE(std::string(dc.name) + ", cell " + std::to_string(c) +
                     (alone ? ", every cell on its own" : ""));
        test::Paths paths(lanes::wide_packs(), alone);
        BrkFixture f;
        State& s = *f.s;
        for (int i = 3; i <= 10; ++i) s.velocity.U(i, 5) = dc.u;
        s.depths.DEPX(c + 1, 5) = s.depths.DEPX(c, 5) + dc.rise;
        ASSERT_EQ(s.depths.DEPX(c + 1, 5) - s.depths.DEPX(c, 5), dc.rise);
        s.depths.DEP(c, 5) = dc.dep;
        s.level.EAVG(c, 5) = dc.eavg;
        s.su.HDRY = dc.hdry;
        f.crest(c, dc.eta);
        f.previous_wave(c, 1.0);
        s.breaking.IBFLAG(c, 5) = dc.flag_before;
        s.breaking.VISB(c, 5) = 7.0;
        f.call(1);
        ASSERT_EQ(s.breaking.SPEED(c, 5), std::fabs(dc.u));
        EXPECT_EQ(s.breaking.IBFLAG(c, 5), dc.flag_after);
        if (dc.flag_after == 0) {
          EXPECT_EQ(s.breaking.VISB(c, 5), 0.0);
        } else {
          EXPECT_GT(s.breaking.VISB(c, 5), 0.0);
        }
        EXPECT_EQ(s.breaking.IBFLAG(c - 1, 5), 0);  // its neighbours have no crest
        EXPECT_EQ(s.breaking.IBFLAG(c + 1, 5), 0);
      }
}

// A zero up-crossing ends the wave at the cell (its flux extremes become the
// previous wave's) when the start and end surface lie on either side of the
// mean level by the HDRY test, the end surface above it, and the wave so far
// spans more than 1e-4: each at its threshold, and one last bit on either
// side.
TEST(Breaking, WaveEndAtItsThresholds) {
  struct Case {
    const char* name;
    double eta0 = -0.1, eta = 0.1, eavg = 0.0, emax = 0.3, emin = -0.3, hdry = 0.0;
    bool ends = true;
  };
  const Case cases[] = {
      {.name = "an up-crossing"},
      {.name = "range just below 1e-4", .emax = below(1e-4), .emin = 0.0, .ends = false},
      {.name = "range at 1e-4", .emax = 1e-4, .emin = 0.0, .ends = false},
      {.name = "range just above 1e-4", .emax = above(1e-4), .emin = 0.0},
      // (eta0 - eavg)(eta - eavg) against HDRY = 0.01: 0.1 x 0.1 rounds above it.
      {.name = "product just below HDRY", .eta0 = 0.1, .eta = 0.1, .hdry = above(0.1 * 0.1)},
      {.name = "product at HDRY", .eta0 = 0.1, .eta = 0.1, .hdry = 0.1 * 0.1, .ends = false},
      {.name = "product just above HDRY", .eta0 = 0.1, .eta = 0.1, .hdry = below(0.1 * 0.1),
       .ends = false},
      {.name = "end surface just below the mean level", .eta0 = 0.0, .eta = below(0.02),
       .eavg = 0.02, .hdry = 1e-3, .ends = false},
      {.name = "end surface at the mean level", .eta0 = 0.0, .eta = 0.02, .eavg = 0.02,
       .hdry = 1e-3, .ends = false},
      {.name = "end surface just above the mean level", .eta0 = 0.0, .eta = above(0.02),
       .eavg = 0.02, .hdry = 1e-3},
  };
  for (const Case& k : cases)
    for (bool alone : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (alone ? ", every cell on its own" : ""));
      test::Paths paths(lanes::wide_packs(), alone);
      BrkFixture f;
      State& s = *f.s;
      s.su.HDRY = k.hdry;
      s.flow.ETA0(6, 5) = k.eta0;
      s.flow.ETA(6, 5) = k.eta;
      s.level.EAVG(6, 5) = k.eavg;
      s.waves.EMAX(6, 5) = k.emax;
      s.waves.EMIN(6, 5) = k.emin;
      s.breaking.PMAX(6, 5) = 0.8;
      s.breaking.PMIN(6, 5) = -0.6;
      s.breaking.QMAX(6, 5) = 0.2;
      s.breaking.QMIN(6, 5) = -0.1;
      f.call(2);  // a y half step: no x tracker follows the flux afterwards
      EXPECT_EQ(s.breaking.PMAXO(6, 5), k.ends ? 0.8 : 0.0);
      EXPECT_EQ(s.breaking.PMINO(6, 5), k.ends ? -0.6 : 0.0);
      EXPECT_EQ(s.breaking.QMAXO(6, 5), k.ends ? 0.2 : 0.0);
      EXPECT_EQ(s.breaking.QMINO(6, 5), k.ends ? -0.1 : 0.0);
      EXPECT_EQ(s.breaking.PMAX(6, 5), k.ends ? -10000.0 : 0.8);
      EXPECT_EQ(s.breaking.PMIN(6, 5), k.ends ? 10000.0 : -0.6);
      EXPECT_EQ(s.breaking.QMAX(6, 5), k.ends ? -10000.0 : 0.2);
      EXPECT_EQ(s.breaking.QMIN(6, 5), k.ends ? 10000.0 : -0.1);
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
      {"previous total depth just above the limit", 1.0, std::nextafter(1e-5, 1.0), true},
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
      EXPECT_NEAR(s.breaking.VISB(6, 5), f.expected_visb(vc.qa, vc.prev_total),
                  1e-12 * f.expected_visb(vc.qa, vc.prev_total));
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
// viscosity, from column I0 + 3 on; a line's first face takes its east cell,
// its last face its west cell. The disc of radius 6 about cell 8 of row 5
// gives the two cells of every end face different viscosities (5/6 and 4/6
// of the breaking cell's at the last face of row 5; 0.76 and 0.83, 0.76 and
// 0.63 at the ends of the line of row 6), so a face that took its other cell
// would be seen.
TEST(Breaking, FaceViscositiesFromColumnI0Plus3) {
  BrkFixture f;
  State& s = *f.s;
  s.par.T13 = 2.0;  // disc radius INT(sqrt(9.8) * 2 / 1 + 0.5) = 6
  s.lines.NLX = 2;  // and a line of three faces 8..10 in row 6 (cells 7..10), wholly from I0 + 3 on
  s.lines.JLX(2) = 6;
  s.lines.ISLX(2) = 8;
  s.lines.IELX(2) = 10;
  f.crest(8);
  f.previous_wave(8, 1.0);
  f.call(2);
  const double vb = s.breaking.VISB(8, 5);
  ASSERT_GT(vb, 0.0);
  // The disc by hand: (1 - r/6) vb within the radius.
  auto visc = [&](int i, int j) {
    const double r = std::sqrt(double((i - 8) * (i - 8) + (j - 5) * (j - 5)));
    return r < 6.0 ? (1.0 - r / 6.0) * vb : 0.0;
  };
  for (int i = 2; i <= 10; ++i) ASSERT_NEAR(s.breaking.VISC(i, 5), visc(i, 5), 1e-15) << i;
  ASSERT_GT(visc(5, 5), 0.0);  // the disc reaches west of I0 + 3: those faces stay 0 all the same
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(s.breaking.VISX(c, 5), 0.0) << c;
  for (int c = 7; c <= 9; ++c)
    EXPECT_NEAR(s.breaking.VISX(c, 5), 0.5 * (visc(c - 1, 5) + visc(c, 5)), 1e-15) << c;
  EXPECT_NEAR(s.breaking.VISX(10, 5), visc(9, 5), 1e-15);  // last face: its west cell
  EXPECT_NEAR(s.breaking.VISX(8, 6), visc(8, 6), 1e-15);   // first face: its east cell
  EXPECT_NEAR(s.breaking.VISX(9, 6), 0.5 * (visc(8, 6) + visc(9, 6)), 1e-15);
  EXPECT_NEAR(s.breaking.VISX(10, 6), visc(9, 6), 1e-15);
  // The two cells of every end face differ by more than the tolerance.
  for (auto [i, j] : {std::pair{10, 5}, {8, 6}, {10, 6}})
    ASSERT_GT(std::fabs(visc(i - 1, j) - visc(i, j)), 0.05 * vb) << i << "," << j;
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      if (j != 5 && j != 6) {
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
  // The disc of radius 3 about (7,5) gives the two cells of every end face
  // different viscosities: a face that took its other cell would be seen.
  const Field& VISC = s.breaking.VISC;
  ASSERT_NE(VISC(7, 3), VISC(7, 2));  // first face of column 7
  ASSERT_NE(VISC(7, 5), VISC(7, 6));  // its last face
  ASSERT_NE(VISC(8, 5), VISC(8, 4));  // the one face of column 8
  for (int c = 3; c <= 6; ++c) EXPECT_EQ(s.breaking.VISY(6, c), 0.0);
  EXPECT_EQ(s.breaking.VISY(7, 3), s.breaking.VISC(7, 3));
  EXPECT_EQ(s.breaking.VISY(7, 4), (s.breaking.VISC(7, 3) + s.breaking.VISC(7, 4)) * 0.5);
  EXPECT_EQ(s.breaking.VISY(7, 5), (s.breaking.VISC(7, 4) + s.breaking.VISC(7, 5)) * 0.5);
  EXPECT_EQ(s.breaking.VISY(7, 6), s.breaking.VISC(7, 5));
  EXPECT_EQ(s.breaking.VISY(8, 5), s.breaking.VISC(8, 5));
  f.call(2);
  ASSERT_NE(VISC(8, 6), VISC(7, 6));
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

// A random breaking state: 44 x 28 cells, x lines in every inner row (two
// or three a row, of every length from one cell up, starting on odd and even
// columns, one entry passed over), y lines in neighbouring columns (two in
// some columns, single faces among them), and many cells at the thresholds
// of the decision: surfaces at HDRY and one last bit either side, flat and
// nearly flat bottoms under the cell, still-water depths at 1e-5, total
// depths at 0, wave ranges at 1e-4, surfaces at the mean level, previous
// total depths at 1e-5, flags set and clear.
std::unique_ptr<State> random_breaking_state(unsigned seed) {
  auto sp = std::make_unique<State>(Capacity{44, 28});
  State& s = *sp;
  INITAL(s);
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(gen) < p; };
  auto pick = [&](std::initializer_list<double> v) {
    return *(v.begin() + std::uniform_int_distribution<int>(0, int(v.size()) - 1)(gen));
  };
  const double HDRY = 0.01;
  s.su.HDRY = HDRY;
  s.ib = IndexBlock{2, 5, 38, 42, 2, 4, 24, 26};
  s.mesh.DX = s.mesh.DY = 1.0;
  s.par.NS = 20;
  s.par.T13 = 1.2;  // discs of 2 to 5 cells
  s.par.RB = 0.4;
  // Lines.
  int n = 0;
  for (int j = 2; j <= 27; ++j) {
    int a = 2 + std::uniform_int_distribution<int>(0, 3)(gen);
    while (a <= 42) {
      const int b = std::min(42, a - 1 + std::uniform_int_distribution<int>(0, 14)(gen));
      ++n;
      s.lines.JLX(n) = j;
      s.lines.ISLX(n) = a;
      s.lines.IELX(n) = b;
      a = b + 2 + std::uniform_int_distribution<int>(0, 3)(gen);
    }
  }
  ++n;  // an entry with no cell
  s.lines.JLX(n) = 27;
  s.lines.ISLX(n) = 30;
  s.lines.IELX(n) = 20;
  s.lines.NLX = n;
  n = 0;
  for (int i = 2; i <= 42; ++i) {
    int a = 2 + std::uniform_int_distribution<int>(0, 4)(gen);
    while (a <= 26) {
      const int b = std::min(26, a + std::uniform_int_distribution<int>(0, 16)(gen));
      ++n;
      s.lines.ILY(n) = i;
      s.lines.JSLY(n) = a;
      s.lines.JELY(n) = b;
      a = b + 2 + std::uniform_int_distribution<int>(0, 10)(gen);
    }
  }
  s.lines.NLY = n;
  // Fields.
  Breaking& b = s.breaking;
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      s.depths.DEP(i, j) = chance(0.05) ? pick({below(1e-5), 1e-5, above(1e-5)})
                           : chance(0.03) ? -0.5
                                          : 1.0 + 0.5 * u(gen);
      s.depths.DEPX(i, j) = 1.0 + 0.4 * u(gen);
      s.depths.DEPY(i, j) = 1.0 + 0.4 * u(gen);
      s.level.EAVG(i, j) = 0.05 * u(gen);
      s.flow.ETA0(i, j) = 0.3 * u(gen);
      s.flow.ETA(i, j) = 0.3 * u(gen);
      s.flow.P(i, j) = u(gen);
      s.flow.Q(i, j) = u(gen);
      s.velocity.U(i, j) = 1.5 * u(gen);
      s.velocity.V(i, j) = 1.0 * u(gen);
      s.waves.EMIN(i, j) = 0.2 * u(gen);
      s.waves.EMAX(i, j) = s.waves.EMIN(i, j) + (chance(0.3) ? 1e-4 : 0.3 * (1.0 + u(gen)));
      if (chance(0.1)) {
        s.waves.EMIN(i, j) = 0.0;
        s.waves.EMAX(i, j) = pick({below(1e-4), 1e-4, above(1e-4)});
      }
      for (Field* f : {&b.PMAX, &b.PMAXO, &b.QMAX, &b.QMAXO}) (*f)(i, j) = u(gen) + 0.5;
      for (Field* f : {&b.PMIN, &b.PMINO, &b.QMIN, &b.QMINO}) (*f)(i, j) = u(gen) - 0.5;
      b.DTOT(i, j) = chance(0.05) ? pick({below(1e-5), 1e-5, above(1e-5)}) : 1.0 + 0.9 * u(gen);
      b.IBFLAG(i, j) = chance(0.5) ? 1 : 0;
    }
  for (int j = 1; j <= s.JMAX - 1; ++j)
    for (int i = 1; i <= s.IMAX - 1; ++i) {
      if (chance(0.15)) {  // a flat bottom under the cell: no slope at all
        s.depths.DEPX(i + 1, j) = s.depths.DEPX(i, j);
        s.depths.DEPY(i, j + 1) = s.depths.DEPY(i, j);
      } else if (chance(0.1)) {  // nearly flat across, flat along the other way
        s.depths.DEPX(i + 1, j) = s.depths.DEPX(i, j) + pick({-0x1p-40, 0x1p-40});
        s.depths.DEPY(i, j + 1) = s.depths.DEPY(i, j);
      }
      if (chance(0.15)) s.flow.ETA(i, j) = pick({below(HDRY), HDRY, above(HDRY)});
      if (chance(0.05)) s.flow.ETA(i, j) = s.level.EAVG(i, j);
      if (chance(0.05))
        s.level.EAVG(i, j) = -s.depths.DEP(i, j) * pick({below(1.0), 1.0, above(1.0)});
    }
  // The surface speed of every line cell, as the decision forms it (it
  // depends on the velocities, the start surface and the face depths
  // alone), then for every other cell a mean level that puts RB times the
  // celerity within a few last bits of that speed.
  {
    auto probe = std::make_unique<State>(Capacity{44, 28});
    INITAL(*probe);
    probe->ib = s.ib;
    probe->mesh = s.mesh;
    probe->par = s.par;
    probe->lines = s.lines;
    probe->flow.ETA0.assign(s.flow.ETA0);
    probe->velocity.U.assign(s.velocity.U);
    probe->velocity.V.assign(s.velocity.V);
    probe->depths.DEPX.assign(s.depths.DEPX);
    probe->depths.DEPY.assign(s.depths.DEPY);
    probe->depths.DEP.assign(s.depths.DEP);
    ConsoleLines quiet;
    {
      test::Paths one(false, true);
      CALBRK(probe->breaking, quiet, probe->flow, probe->depths, probe->waves, probe->level,
             probe->velocity, probe->lines, probe->ib, probe->mesh, probe->par, HDRY, 1);
    }
    for (int k = 1; k <= s.lines.NLX; ++k)
      for (int i = s.lines.ISLX(k) - 1; i <= s.lines.IELX(k); ++i) {
        const int j = s.lines.JLX(k);
        if (!chance(0.5) || !(s.depths.DEP(i, j) > 1e-5)) continue;
        const double c = probe->breaking.SPEED(i, j) / s.par.RB;
        double eavg = c * c / 9.8 - s.depths.DEP(i, j);
        for (int m = std::uniform_int_distribution<int>(-3, 3)(gen); m != 0; m += m > 0 ? -1 : 1)
          eavg = std::nextafter(eavg, m > 0 ? HUGE_VAL : -HUGE_VAL);
        s.level.EAVG(i, j) = eavg;
      }
  }
  return sp;
}

// Every cell of the lines on its own: the breaking model with its pair
// pre-filter of the decision and its pairs of faces and cells, on packs of
// either width, leaves the bits of every grid and writes the console lines
// that it leaves and writes with every face and cell taken alone, line
// after line, over ten half steps of changing surfaces (the flags of one
// half step carry to the next, and some cells are flagged anew) on random
// states with many cells at the thresholds of the decision.
TEST(CALBRK, EveryCellOnItsOwn) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    int near_speed = 0, mixed_pairs = 0, breaking = 0, wave_ends = 0;
    int continued[2] = {0, 0};  // continuations of the first and the second cell of a pair
    auto run = [&](State& s) {
      ConsoleLines console;
      std::mt19937 gen(seed + 100);
      std::uniform_real_distribution<double> u(-1.0, 1.0);
      const bool count = lanes::one_by_one();
      for (int nstep = 1; nstep <= 10; ++nstep) {
        // A new surface for each half step, the mean level and the flow that
        // give the speeds unchanged; some cells flagged anew.
        for (int j = 1; j <= s.JMAX; ++j)
          for (int i = 1; i <= s.IMAX; ++i) {
            const double r = u(gen);
            if (r < -0.8) s.flow.ETA(i, j) = below(s.su.HDRY);
            else if (r < -0.6) s.flow.ETA(i, j) = s.su.HDRY;
            else if (r < -0.4) s.flow.ETA(i, j) = above(s.su.HDRY);
            else if (r < 0.4) s.flow.ETA(i, j) = 0.3 * u(gen) + 0.1;
            if (u(gen) < -0.5) s.breaking.IBFLAG(i, j) = 1;
          }
        const Field pmaxo = s.breaking.PMAXO;
        const IField flag = s.breaking.IBFLAG;
        CALBRK(s.breaking, console, s.flow, s.depths, s.waves, s.level, s.velocity, s.lines, s.ib,
               s.mesh, s.par, s.su.HDRY, nstep);
        if (!count) continue;
        for (int k = 1; k <= s.lines.NLX; ++k)
          for (int i = s.lines.ISLX(k) - 1; i <= s.lines.IELX(k); ++i) {
            const int j = s.lines.JLX(k);
            const Breaking& b = s.breaking;
            const double cw = std::sqrt(b.DTOT(i, j) * 9.8) * s.par.RB;
            if (s.depths.DEP(i, j) > 1e-5 && std::fabs(b.SPEED(i, j) - cw) <= 4e-16 * cw)
              ++near_speed;
            breaking += b.IBFLAG(i, j);
            wave_ends += b.PMAXO(i, j) != pmaxo(i, j);
            if (i + 1 <= s.lines.IELX(k)) mixed_pairs += b.IBFLAG(i, j) != b.IBFLAG(i + 1, j);
            // A pair of the decision whose one cell goes on breaking below the
            // speed criterion while the other stays calm.
            const int q = (i - (s.lines.ISLX(k) - 1)) % 2, other = q == 0 ? i + 1 : i - 1;
            if (i + 1 - q <= s.lines.IELX(k) && flag(i, j) == 1 && b.IBFLAG(i, j) == 1 &&
                b.SPEED(i, j) < cw && flag(other, j) == 0 && b.IBFLAG(other, j) == 0)
              ++continued[q];
          }
      }
      std::string text;
      for (const std::string& l : console.lines) text += l + "\n";
      return text;
    };
    const auto alone = test::expect_paths_agree([&] { return random_breaking_state(seed); }, run);
    // The cases were met, many times over.
    EXPECT_GT(near_speed, 1000);
    EXPECT_GT(breaking, 800);
    EXPECT_GT(mixed_pairs, 1000);
    EXPECT_GT(wave_ends, 500);
    EXPECT_GT(continued[0], 50);
    EXPECT_GT(continued[1], 50);
    std::printf("seed %u: %d cells within four last bits of RB c, %d breaking, %d pairs of a "
                "breaking and a calm cell, %d + %d continuations of the first and the second "
                "cell of a pair beside a calm one, %d wave ends\n",
                seed, near_speed, breaking, mixed_pairs, continued[0], continued[1], wave_ends);
  }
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
