// y half-step sweep: a run without a last face, the four line kinds, the
// dry-neighbour zeroing and the lines beside the generation line (end
// faces, the selector, conservation and still water of both sweeps:
// test_solver_sweeps.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "model/state.hpp"
#include "solver/sweepy.hpp"
#include "support/sweep_basin.hpp"
#include "support/sweep_state.hpp"

namespace wt {
namespace {

using test::build_y_lines;
using test::prepare_y_faces;
using test::same_fields;
using test::sweep_state;
using test::sweep_y;
using test::wet;

constexpr int FAR = 1000;  // a generation column outside the grid: no generation line

TEST(Sweepy, RunWithoutLastFaceIsPassedOverButClosed) {
  auto s = sweep_state(6, 16, 0.5, 0.05, FAR);
  for (int j = 5; j <= 16; ++j) s->depths.DEP(3, j) = 1.0;
  prepare_y_faces(*s, 0.0, 0.0, 0.0);
  build_y_lines(*s);
  ASSERT_EQ(s->lines.NLY, 1);
  ASSERT_EQ(s->lines.JELY(1), 0);  // the run reaches the end of the column
  for (int j = 5; j <= 16; ++j) s->flow.ETA(3, j) = 0.01 * j;
  s->flow.Q(3, 5) = s->flow.QOLD(3, 5) = 7.0;
  const Field eta = s->flow.ETA;
  sweep_y(*s);
  EXPECT_EQ(s->flow.Q(3, 5), 0.0);
  EXPECT_EQ(s->flow.QOLD(3, 5), 0.0);
  for (int j = 1; j <= 16; ++j) EXPECT_EQ(s->flow.ETA(3, j), eta(3, j)) << j;
}

// A y line in a given column of a 9 x 8 grid beside dry cells east and west
// of it in row 4; the x-flux at the faces of those cells holds a stray value.
// Edge lines (column IS or IE exactly) keep it; every other line, also one
// west of IS or east of IE, zeroes both levels.
TEST(Sweepy, OnlyEdgeLinesKeepTheXFluxNextToDryCells) {
  struct Case {
    int col, IS, IE;
    bool zeroed;
  };
  const Case cases[] = {
      {4, 4, 7, false},  // column IS
      {4, 2, 4, false},  // column IE
      {4, 5, 7, true},   // west of IS
      {4, 1, 3, true},   // east of IE
      {4, 2, 7, true},   // interior
  };
  for (const Case& c : cases) {
    auto s = sweep_state(9, 8, 0.5, 0.05, FAR);
    s->ib.IS = c.IS;
    s->ib.IE = c.IE;
    for (int j = 2; j <= 6; ++j)
      for (int i = 2; i <= 7; ++i) s->depths.DEP(i, j) = 1.0;
    s->depths.DEP(c.col - 1, 4) = 0.0;
    s->depths.DEP(c.col + 1, 4) = 0.0;
    prepare_y_faces(*s, 0.0, 0.0, 0.0);
    build_y_lines(*s);
    s->flow.P(c.col, 4) = s->flow.POLD(c.col, 4) = 0.3;
    s->flow.P(c.col + 1, 4) = s->flow.POLD(c.col + 1, 4) = -0.2;
    sweep_y(*s);
    const double west = c.zeroed ? 0.0 : 0.3, east = c.zeroed ? 0.0 : -0.2;
    EXPECT_EQ(s->flow.P(c.col, 4), west) << "IS " << c.IS << " IE " << c.IE;
    EXPECT_EQ(s->flow.POLD(c.col, 4), west) << "IS " << c.IS << " IE " << c.IE;
    EXPECT_EQ(s->flow.P(c.col + 1, 4), east) << "IS " << c.IS << " IE " << c.IE;
    EXPECT_EQ(s->flow.POLD(c.col + 1, 4), east) << "IS " << c.IS << " IE " << c.IE;
  }
}

// A shallow cell that its own predictor drains dry closes the face to the
// line of the next column within the same half step: that line's
// dry-neighbour test reads the new surface, while the drained cell's own x
// term still used the face's flux. A cell that keeps water closes nothing.
TEST(Sweepy, CellDrainedByThePredictorClosesTheFaceToTheNextColumn) {
  for (int c : {4, 5})
    for (bool drained : {true, false}) {
      auto s = sweep_state(9, 8, 0.5, 0.05, FAR);
      for (int j = 2; j <= 6; ++j)
        for (int i = 2; i <= 7; ++i) s->depths.DEP(i, j) = 1.0;
      s->depths.DEP(c, 4) = 0.01;
      prepare_y_faces(*s, 0.0, 0.0, 0.0);
      build_y_lines(*s);
      ASSERT_EQ(s->lines.NLY, 6);                // one line in each of the columns 2..7
      const double out = drained ? 0.2 : 0.001;  // out of cell (c,4) through both x faces
      s->flow.P(c + 1, 4) = s->flow.POLD(c + 1, 4) = out;
      s->flow.P(c, 4) = s->flow.POLD(c, 4) = -out;
      const double XT = s->mesh.COEF[1] * ((out - -out) + (out - -out));
      sweep_y(*s);
      EXPECT_EQ(s->flow.XTERM(c, 4), XT) << c;
      EXPECT_EQ(s->flow.P(c + 1, 4), drained ? 0.0 : out) << c;
      EXPECT_EQ(s->flow.POLD(c + 1, 4), drained ? 0.0 : out) << c;
      EXPECT_EQ(s->flow.P(c, 4), -out) << c;  // the line to the west came first: its cell was wet
    }
}

// A wet 10 x 12 basin (dry border) with smooth fields everywhere and a single
// y line in one column; the neighbour column is on no y line, so the sweep
// reads it exactly as it is given.
constexpr int GEN = 5;
std::unique_ptr<State> one_line_basin(int col) {
  auto s = sweep_state(10, 12, 0.5, 0.05, FAR);
  for (int j = 2; j <= 10; ++j)
    for (int i = 2; i <= 8; ++i) s->depths.DEP(i, j) = 1.0 + 0.05 * j + 0.03 * i;
  prepare_y_faces(*s, 0.01, 0.02, 0.0);
  for (int j = 1; j <= s->JMAX; ++j)
    for (int i = 1; i <= s->IMAX; ++i) {
      if (wet(*s, i, j)) {
        s->flow.ETA(i, j) = 0.04 * std::sin(0.5 * j + 0.7 * i);
        s->flow.ETA0(i, j) = 0.035 * std::sin(0.5 * j + 0.7 * i - 0.2);
      }
      if (wet(*s, i - 1, j) && wet(*s, i, j)) {
        s->flow.P(i, j) = 0.02 * std::cos(0.4 * j - 0.3 * i);
        s->flow.POLD(i, j) = 0.017 * std::cos(0.4 * j - 0.3 * i - 0.1);
      }
      if (wet(*s, i, j - 1) && wet(*s, i, j)) {
        s->flow.Q(i, j) = 0.03 * std::sin(0.6 * j - 0.2 * i);
        s->flow.QOLD(i, j) = 0.026 * std::sin(0.6 * j - 0.2 * i - 0.1);
      }
    }
  s->lines.NLY = 1;
  s->lines.ILY(1) = col;
  s->lines.JSLY(1) = 3;
  s->lines.JELY(1) = 10;
  return s;
}

// Column `from` converted between outgoing and total: surfaces at both
// levels, the y-flux at the level of Q and, for column GEN, the x-flux of
// face GEN at both levels.
void convert_column(State& s, int from, double sign) {
  for (int j = 1; j <= s.JMAX; ++j) {
    if (!wet(s, from, j)) continue;
    s.flow.ETA(from, j) = s.flow.ETA(from, j) + sign * s.incident.EINC(from, j);
    s.flow.ETA0(from, j) = s.flow.ETA0(from, j) + sign * s.incident.EINCO(from, j);
    if (wet(s, from, j - 1))
      s.flow.Q(from, j) = s.flow.Q(from, j) + sign * s.incident.QINCO(from, j);
    if (from == GEN && wet(s, GEN - 1, j)) {
      s.flow.P(GEN, j) = s.flow.P(GEN, j) + sign * s.incident.PINC(GEN, j);
      s.flow.POLD(GEN, j) = s.flow.POLD(GEN, j) + sign * s.incident.PINCO(GEN, j);
    }
  }
}

void expect_column_near(const State& a, const State& b, int col, const char* what) {
  for (int j = 1; j <= a.JMAX; ++j) {
    EXPECT_NEAR(a.flow.ETA(col, j), b.flow.ETA(col, j), 1e-14) << what << " ETA row " << j;
    EXPECT_NEAR(a.flow.Q(col, j), b.flow.Q(col, j), 1e-14) << what << " Q row " << j;
    EXPECT_NEAR(a.flow.QOLD(col, j), b.flow.QOLD(col, j), 1e-14) << what << " QOLD row " << j;
    EXPECT_NEAR(a.flow.XTERM(col, j), b.flow.XTERM(col, j), 1e-14) << what << " XTERM row " << j;
  }
}

// The line of column I0-1 holds the outgoing field: given a column I0 that
// carries the total field (reference values plus the incident ones), it must
// evolve exactly as it does beside the reference values with no generation
// line at all. Likewise the line of column I0 beside an outgoing column I0-1.
TEST(Sweepy, LinesBesideTheGenerationLineSeeTheirOwnFieldAcrossIt) {
  for (int ismth : {0, 2}) {
    for (int col : {GEN - 1, GEN}) {
      auto ref = one_line_basin(col);
      ref->su.ISMTH = ismth;
      test::lay_incident_beside(*ref, GEN);  // present, but read by no line
      auto gen = one_line_basin(col);
      gen->su.ISMTH = ismth;
      gen->ib.I0 = GEN;
      test::lay_incident_beside(*gen, GEN);
      if (col == GEN - 1) {
        convert_column(*gen, GEN, +1.0);  // total east of the line
      } else {
        convert_column(*gen, GEN - 1, -1.0);  // outgoing west of the line
      }
      sweep_y(*ref);
      sweep_y(*gen);
      expect_column_near(*gen, *ref, col, col == GEN - 1 ? "column I0-1" : "column I0");
      double moved = 0.0;
      for (int j = 3; j <= 10; ++j)
        moved += std::fabs(gen->flow.Q(col, j) - gen->flow.QOLD(col, j));
      EXPECT_GT(moved, 1e-3);
    }
  }
}

// An edge line in column I0-1 (I0-1 = IS) takes the plain x difference and
// the plain smoothing: the incident x-flux and the incident start surface
// take no part in its predictor, while an interior line there reads them.
TEST(Sweepy, EdgeLineInColumnI0MinusOneHasNoIncidentTermsInItsPredictor) {
  auto swept = [](bool edge, double pinc_shift, double einco_shift) {
    auto s = one_line_basin(GEN - 1);
    s->ib.I0 = GEN;
    if (edge) s->ib.IS = GEN - 1;
    test::lay_incident_beside(*s, GEN);
    for (int j = 1; j <= s->JMAX; ++j) {
      s->incident.PINC(GEN, j) += pinc_shift;
      s->incident.PINCO(GEN, j) += pinc_shift;
      s->incident.EINCO(GEN, j) += einco_shift;
    }
    sweep_y(*s);
    return s;
  };
  const auto edge = swept(true, 0.0, 0.0);
  for (int j = 2; j <= 10; ++j) {
    const double plain =
        edge->mesh.COEF[1] * ((edge->flow.P(GEN, j) - edge->flow.P(GEN - 1, j)) +
                              (edge->flow.POLD(GEN, j) - edge->flow.POLD(GEN - 1, j)));
    EXPECT_EQ(edge->flow.XTERM(GEN - 1, j), plain) << j;
  }
  // EINCO enters only the predictor's smoothing.
  EXPECT_TRUE(same_fields(swept(true, 0.0, 0.05)->flow.QOLD, edge->flow.QOLD));
  EXPECT_TRUE(same_fields(swept(true, 0.0, 0.05)->flow.ETA, edge->flow.ETA));
  const auto interior = swept(false, 0.0, 0.0);
  EXPECT_FALSE(same_fields(swept(false, 0.0, 0.05)->flow.Q, interior->flow.Q));
  EXPECT_FALSE(same_fields(swept(false, 0.01, 0.0)->flow.XTERM, interior->flow.XTERM));
}

}  // namespace
}  // namespace wt
