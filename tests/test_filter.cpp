// Nonlinear flux filter along the computation lines (x and y).
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "model/grid.hpp"
#include "model/state.hpp"
#include "solver/filter.hpp"

namespace wt {
namespace {

constexpr int NI = 10, NJ = 8;

// A small grid with its line tables, laid out so that the same fixture
// serves both directions: x lines along rows 2..NJ-1 over faces 3..NI-1,
// y lines along columns 2..NI-1 over faces 3..NJ-1. Every flux point is wet
// unless a test dries it. The flux F, its incident part INC, the depth DEPF
// at the flux points and the line table go into the parts the filter of a
// direction reads (P, PINC, DEPX, x lines or Q, QINC, DEPY, y lines), and
// the filtered flux comes back into F.
struct Fixture {
  Field F{NI, NJ}, INC{NI, NJ}, DEPF{NI, NJ};
  Table<std::int32_t> L{64}, S{64}, E{64};
  int n = 0;
  Flow flow{Capacity{NI, NJ}};
  Incident inc{Capacity{NI, NJ}};
  Depths dep{Capacity{NI, NJ}};
  Lines lines{64};
  Fixture() { DEPF.fill(1.0); }
  void line(int at, int first, int last) {
    ++n;
    L(n) = at;
    S(n) = first;
    E(n) = last;
  }
  void x_lines() {
    for (int j = 2; j <= NJ - 1; ++j) line(j, 3, NI - 1);
  }
  void y_lines() {
    for (int i = 2; i <= NI - 1; ++i) line(i, 3, NJ - 1);
  }
  void filter_x(int I0) {
    flow.P = F;
    inc.PINC = INC;
    dep.DEPX = DEPF;
    lines.NLX = n;
    lines.JLX = L;
    lines.ISLX = S;
    lines.IELX = E;
    FILTR1(flow, inc, dep, lines, 0.0, I0);
    F = flow.P;
  }
  void filter_y(int I0) {
    flow.Q = F;
    inc.QINC = INC;
    dep.DEPY = DEPF;
    lines.NLY = n;
    lines.ILY = L;
    lines.JSLY = S;
    lines.JELY = E;
    FILTR2(flow, inc, dep, lines, 0.0, I0);
    F = flow.Q;
  }
};

enum class Dir { X, Y };

class FilterBothDirections : public ::testing::TestWithParam<Dir> {
 protected:
  void build(Fixture& f) const { GetParam() == Dir::X ? f.x_lines() : f.y_lines(); }
  void run(Fixture& f, int I0) const { GetParam() == Dir::X ? f.filter_x(I0) : f.filter_y(I0); }
};

TEST_P(FilterBothDirections, LinearFluxIsUnchanged) {
  Fixture f;
  build(f);
  for (int j = 1; j <= NJ; ++j)
    for (int i = 1; i <= NI; ++i) f.F(i, j) = 0.75 + 0.25 * i - 0.125 * j;
  const Field before = f.F;
  run(f, 1000);
  for (int j = 1; j <= NJ; ++j)
    for (int i = 1; i <= NI; ++i) EXPECT_EQ(f.F(i, j), before(i, j)) << i << "," << j;
}

TEST_P(FilterBothDirections, WorkedExampleOfALoneSpike) {
  // A = 1 with zero neighbours along the line and dry flux points across it
  // (which stand in with A itself): L = -2, S = 2, 1 - 2 (2e-5 / 2).
  Fixture f;
  build(f);
  const bool x = GetParam() == Dir::X;
  const int i = 5, j = 5;
  f.F(i, j) = 1.0;
  if (x) {
    f.DEPF(i, j + 1) = 0.0;
    f.DEPF(i, j - 1) = 0.0;
    f.F(i, j + 1) = 123.0;  // held at dry flux points: never read
    f.F(i, j - 1) = -7.0;
  } else {
    f.DEPF(i + 1, j) = 0.0;
    f.DEPF(i - 1, j) = 0.0;
    f.F(i + 1, j) = 123.0;
    f.F(i - 1, j) = -7.0;
  }
  run(f, 1000);
  EXPECT_DOUBLE_EQ(f.F(i, j), 0.99998);
}

TEST_P(FilterBothDirections, SmallLocalSumAddsNothing) {
  // Along: L = 0.004 - 0.003 - 0.002 != 0 but S = |0.004 + 0.002 - 0.003| <= 0.01.
  Fixture f;
  build(f);
  const bool x = GetParam() == Dir::X;
  const int i = 5, j = 5;
  f.F(i, j) = 0.001;
  (x ? f.F(i - 1, j) : f.F(i, j - 1)) = -0.003;
  (x ? f.F(i + 1, j) : f.F(i, j + 1)) = 0.004;
  // Across: both neighbours equal to A, L = 0.
  (x ? f.F(i, j - 1) : f.F(i - 1, j)) = 0.001;
  (x ? f.F(i, j + 1) : f.F(i + 1, j)) = 0.001;
  run(f, 1000);
  EXPECT_EQ(f.F(i, j), 0.001);
}

TEST_P(FilterBothDirections, EachFaceIsFilteredFromUnfilteredNeighbours) {
  // A rough field: filtering all lines at once must give, face by face, what
  // filtering that one face alone on the original field gives.
  Fixture all;
  build(all);
  for (int j = 1; j <= NJ; ++j)
    for (int i = 1; i <= NI; ++i) all.F(i, j) = ((i * 7 + j * 3) % 5) - 1.7 + 0.1 * i * j;
  const Field original = all.F;
  run(all, 1000);
  const bool x = GetParam() == Dir::X;
  int changed = 0;
  for (int k = 1; k <= all.n; ++k)
    for (int c = all.S(k); c <= all.E(k); ++c) {
      Fixture one;
      one.F = original;
      one.line(all.L(k), c, c);
      run(one, 1000);
      const int i = x ? c : all.L(k), j = x ? all.L(k) : c;
      EXPECT_EQ(all.F(i, j), one.F(i, j)) << i << "," << j;
      changed += all.F(i, j) != original(i, j);
    }
  EXPECT_GT(changed, 10);
}

INSTANTIATE_TEST_SUITE_P(Filter, FilterBothDirections, ::testing::Values(Dir::X, Dir::Y),
                         [](const auto& info) { return info.param == Dir::X ? "x" : "y"; });

// Faces west of the generation line (x) and columns west of it (y) hold the
// outgoing part of the flux, the others the total. A linear total flux with a
// linear incident part has a linear outgoing part, so a filter that converts
// the neighbours across the line correctly leaves it unchanged.
TEST(FilterGenerationLine, SplitLinearFluxIsUnchangedInBothDirections) {
  const int I0 = 5;
  for (Dir dir : {Dir::X, Dir::Y}) {
    Fixture f;
    dir == Dir::X ? f.x_lines() : f.y_lines();
    for (int j = 1; j <= NJ; ++j)
      for (int i = 1; i <= NI; ++i) {
        f.INC(i, j) = 0.5 - 0.25 * i + 0.375 * j;
        const double total = 1.25 + 0.5 * i + 0.25 * j;
        f.F(i, j) = i < I0 ? total - f.INC(i, j) : total;
      }
    const Field before = f.F;
    dir == Dir::X ? f.filter_x(I0) : f.filter_y(I0);
    for (int j = 2; j <= NJ - 1; ++j)
      for (int i = 2; i <= NI - 1; ++i)
        EXPECT_DOUBLE_EQ(f.F(i, j), before(i, j)) << (dir == Dir::X ? "x " : "y ") << i << "," << j;
  }
}

// The y filter converts a wet neighbour across the generation line only;
// a dry one stands in with the face's own value.
TEST(FilterGenerationLine, DryNeighbourAcrossTheLineIsTheFaceValue) {
  const int I0 = 5, c = 4;
  Fixture f;
  f.line(I0 - 1, 3, NJ - 1);
  f.F(I0 - 1, c) = 1.0;
  f.F(I0, c) = 50.0;
  f.INC(I0, c) = 50.0;  // wet: the east neighbour is 50 - 50 = 0
  f.F(I0 - 2, c) = 0.0;
  f.filter_y(I0);
  // Along: neighbours 0 and 0 (L = -2, S = 2); across: 0 and 0 as well.
  EXPECT_DOUBLE_EQ(f.F(I0 - 1, c), 1.0 - 2.0 * 2e-5);

  Fixture g;
  g.line(I0 - 1, 3, NJ - 1);
  g.F(I0 - 1, c) = 1.0;
  g.F(I0, c) = 50.0;
  g.INC(I0, c) = 50.0;
  g.DEPF(I0, c) = 0.0;  // dry: the east neighbour is A, whatever is stored
  g.DEPF(I0 - 2, c) = 0.0;
  g.filter_y(I0);
  EXPECT_DOUBLE_EQ(g.F(I0 - 1, c), 0.99998);
}

}  // namespace
}  // namespace wt
