// y-momentum line system: the x row with the directions exchanged, the lines
// beside the generation line, and the solved line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "model/lanes.hpp"
#include "model/state.hpp"
#include "solver/coefdf.hpp"
#include "solver/momlnx.hpp"
#include "solver/momlny.hpp"
#include "solver/row_factors.hpp"
#include "solver/trisol.hpp"

namespace wt {
namespace {

// The y fixtures: NI columns, NJ rows, the line under test in column COL.
constexpr int NI = 10, NJ = 14;
constexpr int GEN = 5;        // generation column
constexpr int NOWHERE = -10;  // no generation line: the general row everywhere

std::unique_ptr<State> make_state(int imax, int jmax, double dx, double dy, int I0) {
  auto s = std::make_unique<State>(Capacity{imax, jmax});
  s->mesh.DX = dx;
  s->mesh.DY = dy;
  s->par.DT = 0.05;
  s->su.HDRY = 0.0;
  s->ib.I0 = I0;
  COEFDF(s->par.DT, s->mesh.DX, s->mesh.DY, s->mesh.COEF);
  return s;
}

MomentumYFields yfields(const State& s, int I0) {
  return momentum_y_fields(s.flow, s.incident, s.depths, s.breaking, s.mesh, s.su.HDRY, s.par.DT,
                           I0);
}

MomentumXFields xfields(State& s, int I0) {
  // The row factors from the depths as the test has laid them.
  form_row_factors(s.factors, s.depths, s.mesh, s.par.DT);
  return momentum_x_fields(s.flow, s.incident, s.depths, s.factors, s.breaking, s.mesh, s.su.HDRY,
                           s.par.DT, I0);
}

TriRow yrow(const State& s, int i, int j, int I0) {
  TriRow r;
  momlny_row(yfields(s, I0), i, j, r);
  return r;
}

bool same_row(const TriRow& x, const TriRow& y) {
  return x.A == y.A && x.B == y.B && x.C == y.C && x.D == y.D;
}

// Sloping bottom (deeper to the north and to the east), face and corner
// depths, friction, viscosity and damping, on a y fixture.
void lay_bottom(State& s) {
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) s.depths.DEP(i, j) = 1.5 + 0.08 * j - 0.03 * i;
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      s.depths.DEPY(i, j) = 0.5 * (s.depths.DEP(i, j - 1) + s.depths.DEP(i, j));
      s.depths.DEPC(i, j) = 1.5 + 0.08 * (j - 0.5) - 0.03 * (i - 0.5);
      s.depths.FRY(i, j) = 0.01;
      s.breaking.VISY(i, j) = 0.02 + 0.001 * j;
      s.depths.FDY(i, j) = 0.05 + 0.01 * i;
    }
}

// A smooth wave field at every level, x terms from the x-flux as the
// predictor forms them, and incident fields of their own.
void lay_flow(State& s) {
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      s.flow.ETA(i, j) = 0.05 * std::sin(0.7 * j + 0.3 * i) + 0.01 * std::cos(1.3 * j);
      s.flow.ETA0(i, j) = 0.045 * std::sin(0.7 * j + 0.3 * i - 0.2);
      s.flow.Q(i, j) = 0.1 * std::cos(0.5 * j - 0.2 * i);
      s.flow.P(i, j) = 0.05 * std::sin(0.4 * j + 0.6 * i);
      s.flow.POLD(i, j) = 0.04 * std::sin(0.4 * j + 0.6 * i - 0.1);
      s.incident.EINC(i, j) = 0.02 * std::cos(0.3 * i + 0.1 * j);
      s.incident.PINC(i, j) = 0.01 * std::sin(0.5 * i);
      s.incident.PINCO(i, j) = 0.009 * std::sin(0.5 * i - 0.1);
      s.incident.QINCO(i, j) = 0.027 * std::cos(0.2 * i - 0.1 * j - 0.1);
    }
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i < s.IMAX; ++i)
      s.flow.XTERM(i, j) = s.mesh.COEF[1] * ((s.flow.P(i + 1, j) - s.flow.P(i, j)) +
                                             (s.flow.POLD(i + 1, j) - s.flow.POLD(i, j)));
}

// Builds the transpose of a y fixture as an x fixture: cell (i,j) -> (j,i),
// the y-flux becomes the x-flux and back, DX and DY exchanged.
std::unique_ptr<State> transpose_to_x(const State& y) {
  auto x = make_state(y.JMAX, y.IMAX, y.mesh.DY, y.mesh.DX, NOWHERE);
  for (int j = 1; j <= y.JMAX; ++j)
    for (int i = 1; i <= y.IMAX; ++i) {
      x->flow.ETA(j, i) = y.flow.ETA(i, j);
      x->flow.ETA0(j, i) = y.flow.ETA0(i, j);
      x->flow.P(j, i) = y.flow.Q(i, j);
      x->flow.Q(j, i) = y.flow.P(i, j);
      x->flow.QOLD(j, i) = y.flow.POLD(i, j);
      x->depths.DEP(j, i) = y.depths.DEP(i, j);
      x->depths.DEPX(j, i) = y.depths.DEPY(i, j);
      x->depths.DEPC(j, i) = y.depths.DEPC(i, j);
      x->depths.FDX(j, i) = y.depths.FDY(i, j);
      x->breaking.VISX(j, i) = y.breaking.VISY(i, j);
      x->depths.FRX(j, i) = y.depths.FRY(i, j);
      x->flow.YTERM(j, i) = y.flow.XTERM(i, j);
    }
  return x;
}

TEST(Momlny, GeneralColumnIsTheTransposedXRow) {
  auto y = make_state(NI, NJ, 0.4, 0.5, NOWHERE);
  lay_bottom(*y);
  lay_flow(*y);
  // Dry cells of every kind around some of the faces of column 6: beside
  // the face (east, west, south-east, south-west), both beside it, two
  // below and one above.
  for (auto [i, j] : std::vector<std::pair<int, int>>{
           {7, 4}, {5, 5}, {7, 6}, {7, 7}, {5, 9}, {5, 10}, {6, 11}})
    y->depths.DEP(i, j) = 0.0;
  auto x = transpose_to_x(*y);
  const int col = 6;
  for (int j = 3; j <= NJ - 1; ++j) {
    if (y->depths.DEP(col, j) == 0.0 || y->depths.DEP(col, j - 1) == 0.0)
      continue;  // not a line face
    TriRow ry = yrow(*y, col, j, NOWHERE);
    TriRow rx;
    momlnx_row(xfields(*x, NOWHERE), j, col, rx);
    const double tol = 1e-12 * (std::fabs(rx.B) + std::fabs(rx.D));
    EXPECT_NEAR(ry.A, rx.A, tol) << "face " << j;
    EXPECT_NEAR(ry.B, rx.B, tol) << "face " << j;
    EXPECT_NEAR(ry.C, rx.C, tol) << "face " << j;
    EXPECT_NEAR(ry.D, rx.D, tol) << "face " << j;
    EXPECT_GT(std::fabs(ry.D), 1e-3) << "face " << j;
  }
}

// A smooth total wave field laid over the fixture; the split state holds
// total minus incident (here zero) in the columns west of the generation
// line and the wave itself in the incident fields at both levels.
void lay_total_wave(State& s, bool split) {
  lay_bottom(s);
  for (int j = 1; j <= NJ; ++j)
    for (int i = 1; i <= NI; ++i) {
      const double eta = 0.05 * std::sin(0.7 * j + 0.3 * i);
      const double eta0 = 0.048 * std::sin(0.7 * j + 0.3 * i - 0.15);
      const double q = 0.1 * std::cos(0.5 * j - 0.2 * i);
      const double p = 0.05 * std::sin(0.4 * j + 0.6 * i);
      const double pold = 0.04 * std::sin(0.4 * j + 0.6 * i - 0.1);
      const bool west = split && i < GEN;
      s.flow.ETA(i, j) = west ? 0.0 : eta;
      s.flow.ETA0(i, j) = west ? 0.0 : eta0;
      s.flow.Q(i, j) = west ? 0.0 : q;
      s.flow.P(i, j) = west ? 0.0 : p;
      s.flow.POLD(i, j) = west ? 0.0 : pold;
      if (split) {
        s.incident.EINC(i, j) = eta;
        s.incident.PINC(i, j) = p;
        s.incident.PINCO(i, j) = pold;
        s.incident.QINCO(i, j) = q;
      }
    }
  // The x term of the predictor: of the outgoing field in column GEN-1.
  for (int j = 1; j <= NJ; ++j)
    for (int i = 1; i < NI; ++i) {
      double pe = s.flow.P(i + 1, j), poe = s.flow.POLD(i + 1, j);
      if (split && i == GEN - 1) {
        pe = pe - s.incident.PINC(i + 1, j);
        poe = poe - s.incident.PINCO(i + 1, j);
      }
      s.flow.XTERM(i, j) = s.mesh.COEF[1] * ((pe - s.flow.P(i, j)) + (poe - s.flow.POLD(i, j)));
    }
  for (int j = 1; j <= NJ; ++j) {
    s.depths.FDY(GEN - 1, j) = 0.0;
    s.depths.FDY(GEN, j) = 0.0;
  }
}

TEST(Momlny, SplitBesideTheGenerationLineIsConsistentWithTheTotalField) {
  auto split = make_state(NI, NJ, 0.4, 0.5, GEN);
  auto total = make_state(NI, NJ, 0.4, 0.5, GEN);
  lay_total_wave(*split, true);
  lay_total_wave(*total, false);
  for (int j = 3; j <= NJ - 1; ++j) {
    // Column GEN: the general row of the total field.
    const TriRow s_on = yrow(*split, GEN, j, GEN), t_on = yrow(*total, GEN, j, NOWHERE);
    EXPECT_TRUE(same_row(s_on, t_on)) << "face " << j;
    EXPECT_GT(std::fabs(t_on.D), 1e-3) << "face " << j;
    // Column GEN-1: the outgoing field is zero, and so is the right-hand side.
    const TriRow s_west = yrow(*split, GEN - 1, j, GEN);
    EXPECT_EQ(s_west.D, 0.0) << "face " << j;
    EXPECT_NE(yrow(*total, GEN - 1, j, NOWHERE).D, 0.0) << "face " << j;
  }
}

// Beside the generation line each neighbour cell across it is converted
// only when it is wet; a dry one keeps the substitute of its own column.
// Reference: the general row on fields converted by hand, wet cells only.
struct SideCase {
  const char* name;
  bool south_dry, north_dry;  // the two neighbour cells across the line, rows j-1 and j
};

TEST(Momlny, LinesBesideTheGenerationLineConvertOnlyWetNeighbours) {
  const int j = 7;
  const std::vector<SideCase> cases = {
      {"both wet", false, false}, {"north dry", false, true},
      {"south dry", true, false}, {"both dry", true, true}};
  for (int col : {GEN - 1, GEN}) {
    const int nb = col == GEN - 1 ? GEN : GEN - 1;  // neighbour column across the line
    for (const SideCase& c : cases) {
      auto s = make_state(NI, NJ, 0.4, 0.5, GEN);
      lay_bottom(*s);
      lay_flow(*s);
      for (int jj = 1; jj <= NJ; ++jj) s->depths.FDY(col, jj) = 0.0;
      if (c.south_dry) s->depths.DEP(nb, j - 1) = 0.0;
      if (c.north_dry) s->depths.DEP(nb, j) = 0.0;
      const TriRow variant = yrow(*s, col, j, GEN);

      auto ref = make_state(NI, NJ, 0.4, 0.5, GEN);
      lay_bottom(*ref);
      lay_flow(*ref);
      for (int jj = 1; jj <= NJ; ++jj) ref->depths.FDY(col, jj) = 0.0;
      if (c.south_dry) ref->depths.DEP(nb, j - 1) = 0.0;
      if (c.north_dry) ref->depths.DEP(nb, j) = 0.0;
      const double sign = col == GEN - 1 ? -1.0 : 1.0;  // to outgoing, or to total
      if (!c.south_dry)
        ref->flow.ETA(nb, j - 1) = ref->flow.ETA(nb, j - 1) + sign * s->incident.EINC(nb, j - 1);
      if (!c.north_dry) {
        ref->flow.ETA(nb, j) = ref->flow.ETA(nb, j) + sign * s->incident.EINC(nb, j);
        ref->flow.Q(nb, j) = ref->flow.Q(nb, j) + sign * s->incident.QINCO(nb, j);
      }
      if (col == GEN - 1) {  // the x faces of column GEN, always
        for (int jj : {j - 1, j}) {
          ref->flow.P(GEN, jj) = ref->flow.P(GEN, jj) - s->incident.PINC(GEN, jj);
          ref->flow.POLD(GEN, jj) = ref->flow.POLD(GEN, jj) - s->incident.PINCO(GEN, jj);
        }
      }
      EXPECT_TRUE(same_row(variant, yrow(*ref, col, j, NOWHERE))) << "column " << col << ", " << c.name;

      // Incident values at dry cells are never read.
      if (c.north_dry) {
        s->incident.EINC(nb, j) += 0.3;
        s->incident.QINCO(nb, j) += 0.2;
        EXPECT_TRUE(same_row(variant, yrow(*s, col, j, GEN))) << "column " << col << ", " << c.name;
      }
    }
  }
}

TEST(Momlny, LinesBesideTheGenerationLineKeepOnlyLocalDamping) {
  const int j = 7;
  for (int col : {GEN - 1, GEN}) {
    auto s = make_state(NI, NJ, 0.4, 0.5, GEN);
    lay_bottom(*s);
    lay_flow(*s);
    const double mu = 0.3;
    s->depths.FDY(col, j) = 0.0;
    const TriRow undamped = yrow(*s, col, j, GEN);
    s->depths.FDY(col, j) = mu;
    const TriRow damped = yrow(*s, col, j, GEN);
    EXPECT_EQ(damped.A, undamped.A);
    EXPECT_EQ(damped.C, undamped.C);
    EXPECT_DOUBLE_EQ(damped.B, undamped.B + 0.5 * mu);
    EXPECT_NEAR(damped.D, undamped.D - 0.5 * mu * s->flow.Q(col, j), 1e-14 * std::fabs(undamped.D));
  }
}

TEST(Momlny, ColumnEastOfTheLineIsAnOrdinaryLine) {
  auto s = make_state(NI, NJ, 0.4, 0.5, GEN);
  lay_bottom(*s);
  lay_flow(*s);
  for (int j = 3; j <= NJ - 1; ++j)
    EXPECT_TRUE(same_row(yrow(*s, GEN + 1, j, GEN), yrow(*s, GEN + 1, j, NOWHERE))) << j;
}

TEST(Momlny, RowNeverReadsValuesHeldInDryNeighbours) {
  // Dry cells (offsets from the south face of cell (i,j): (0,-1) is the cell
  // south of the face, (0,0) the one north of it) and the values changed.
  struct DryCase {
    const char* name;
    std::vector<std::pair<int, int>> dry, eta_cells, q_faces;
  };
  const std::vector<DryCase> cases = {
      {"east", {{1, 0}}, {{1, 0}}, {}},
      {"west", {{-1, 0}}, {{-1, 0}}, {}},
      {"south-east", {{1, -1}}, {{1, -1}}, {}},
      {"south-west", {{-1, -1}}, {{-1, -1}}, {}},
      {"both east", {{1, -1}, {1, 0}}, {{1, -1}, {1, 0}}, {{1, 0}}},
      {"both west", {{-1, -1}, {-1, 0}}, {{-1, -1}, {-1, 0}}, {{-1, 0}}},
      {"second south", {{0, -2}}, {{0, -2}}, {}},
      {"north", {{0, 1}}, {{0, 1}}, {}},
  };
  const int j = 7;
  for (int col : {7, GEN - 1, GEN}) {
    for (const DryCase& c : cases) {
      auto perturb = [&](State& st) {
        for (auto [di, dj] : c.eta_cells) st.flow.ETA(col + di, j + dj) += 0.37;
        for (auto [di, dj] : c.q_faces) st.flow.Q(col + di, j + dj) += 0.5;
      };
      auto s = make_state(NI, NJ, 0.4, 0.5, GEN);
      lay_bottom(*s);
      lay_flow(*s);
      const TriRow wet = yrow(*s, col, j, GEN);
      perturb(*s);
      EXPECT_FALSE(same_row(wet, yrow(*s, col, j, GEN))) << c.name << " column " << col;

      auto t = make_state(NI, NJ, 0.4, 0.5, GEN);
      lay_bottom(*t);
      lay_flow(*t);
      for (auto [di, dj] : c.dry) t->depths.DEP(col + di, j + dj) = 0.0;
      const TriRow before = yrow(*t, col, j, GEN);
      perturb(*t);
      EXPECT_TRUE(same_row(before, yrow(*t, col, j, GEN))) << c.name << " column " << col;
    }
  }
}

TEST(Momlny, SolvedLineSatisfiesItsRowsAndWritesOnlyItsFaces) {
  auto s = make_state(NI, NJ, 0.4, 0.5, GEN);
  lay_bottom(*s);
  lay_flow(*s);
  s->depths.DEP(8, 6) = 0.0;
  s->depths.DEP(8, 7) = 0.0;
  s->depths.DEP(6, 3) = 0.0;
  const int col = 7, j1 = 2, j2 = 12;
  s->flow.QOLD.fill(7.0);
  const Field Q_before = s->flow.Q;
  MOMLNY(yfields(*s, GEN), col, j1, j2, s->flow.QOLD, s->flow.TRIY);
  for (int j = j1; j <= j2; ++j) {
    const TriRow r = yrow(*s, col, j, GEN);
    const double lhs = (j > j1 ? r.A * s->flow.QOLD(col, j - 1) : 0.0) +
                       r.B * s->flow.QOLD(col, j) + (j < j2 ? r.C * s->flow.QOLD(col, j + 1) : 0.0);
    EXPECT_NEAR(lhs, r.D, 1e-13 * (std::fabs(r.B * s->flow.QOLD(col, j)) + std::fabs(r.D))) << j;
  }
  for (int j = 1; j <= NJ; ++j)
    for (int i = 1; i <= NI; ++i) {
      ASSERT_EQ(s->flow.Q(i, j), Q_before(i, j));
      if (i != col || j < j1 || j > j2) {
        ASSERT_EQ(s->flow.QOLD(i, j), 7.0) << i << "," << j;
      }
    }
}

TEST(Momlny, OneFaceLineAndEmptyLine) {
  auto s = make_state(NI, NJ, 0.4, 0.5, GEN);
  lay_bottom(*s);
  lay_flow(*s);
  const TriRow r = yrow(*s, 7, 8, GEN);
  MOMLNY(yfields(*s, GEN), 7, 8, 8, s->flow.QOLD, s->flow.TRIY);
  EXPECT_EQ(s->flow.QOLD(7, 8), r.D / r.B);

  s->flow.QOLD.fill(3.0);
  testing::internal::CaptureStdout();
  MOMLNY(yfields(*s, GEN), 7, 8, 7, s->flow.QOLD, s->flow.TRIY);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(s->flow.QOLD(7, 7), 3.0);
  EXPECT_EQ(s->flow.QOLD(7, 8), 3.0);
}

TEST(Momlny, AbandonedSolveKeepsTheEntryLevel) {
  auto s = make_state(NI, NJ, 0.4, 0.5, GEN);
  lay_bottom(*s);
  lay_flow(*s);
  // The north flux enters the diagonal through the advection along y;
  // choose it so that the diagonal of a one-face line vanishes.
  const int i = 7, j = 8;
  s->flow.Q(i, j + 1) = 0.0;
  const double b0 = yrow(*s, i, j, GEN).B;
  const double Dcc = s->flow.ETA(i, j) + s->depths.DEP(i, j);
  s->flow.Q(i, j + 1) = -b0 * Dcc / s->mesh.COEF[10];
  ASSERT_LT(std::fabs(yrow(*s, i, j, GEN).B), 1e-7);
  s->flow.TRIY(j).X = 99.0;
  testing::internal::CaptureStdout();
  MOMLNY(yfields(*s, GEN), i, j, j, s->flow.QOLD, s->flow.TRIY);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  VERY SMALL\n");
  EXPECT_EQ(s->flow.QOLD(i, j), s->flow.Q(i, j));
}

// The rows of a group of lines built several columns at a time are
// momlny_row's rows to the last bit, with packs of four and of two: lines of
// neighbouring columns with different first and last faces (so that a pack
// has lanes outside their line), the columns beside the generation line,
// columns that do not follow each other, several packs built row by row
// together (two lines in one column among them), dry cells among the
// stencils.
TEST(Momlny, RowsBuiltSideBySideAreTheRowsOfEachFace) {
  auto s = make_state(NI, NJ, 0.5, 0.4, GEN);
  lay_bottom(*s);
  lay_flow(*s);
  for (auto [i, j] : {std::pair{3, 5}, {8, 9}, {7, 12}, {9, 4}, {2, 10}}) s->depths.DEP(i, j) = -0.1;
  const int groups[][kLanes] = {{2, 3, 4, 5, 6, 7, 8, 9},
                                {6, 7, 8, 9, 0, 0, 0, 0},
                                {7, 8, 9, 2, 3, 0, 0, 0},
                                {8, 7, 9, 0, 0, 0, 0, 0},
                                {9, 0, 0, 0, 0, 0, 0, 0},
                                {6, 7, 8, 9, 6, 7, 8, 9, 2, 3, 4}};
  const int sizes[] = {8, 4, 5, 3, 1, 11};
  const bool wide = lanes::wide_packs();
  for (bool four : {true, false}) {
    if (four && !__builtin_cpu_supports("avx2")) continue;  // packs of four need AVX2
    lanes::wide_packs() = four;
    for (int g = 0; g < 6; ++g) {
      const int n = sizes[g];
      int column[kLanes], first[kLanes], last[kLanes];
      for (int l = 0; l < n; ++l) {
        column[l] = groups[g][l];
        first[l] = 2 + (column[l] * 5 + g) % 4;
        last[l] = NJ - 1 - (column[l] + g) % 3;
      }
      Table<TriRow> block(NJ * kLanes);
      momlny_group_rows(yfields(*s, GEN), n, column, first, last, block);
      for (int l = 0; l < n; ++l)
        for (int j = first[l]; j <= last[l]; ++j)
          ASSERT_TRUE(same_row(block((j - first[l]) * kLanes + l + 1), yrow(*s, column[l], j, GEN)))
              << (four ? "packs of four" : "packs of two") << ", group " << g << ", column "
              << column[l] << ", face " << j;
    }
  }
  lanes::wide_packs() = wide;
}

}  // namespace
}  // namespace wt
