// Face velocities along the computation lines and the cell velocity
// statistics (sums and running window regression).
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/lanes.hpp"
#include "model/state.hpp"
#include "stats/velocity.hpp"
#include "support/paths.hpp"

namespace wt {
namespace {

constexpr int kI0 = 4;

struct Line {
  int row_or_col, first, last;
};
// x lines: an ordinary one; a single face; one starting at the generation
// face I0 (its first cell is I0-1); one spanning I0 (cell I0-1 inside); an
// entry left open by the scan (last before first).
const Line kXLines[] = {{3, 3, 6}, {4, 5, 5}, {5, kI0, 8}, {6, 2, 7}, {7, 9, 0}};
// y lines: an ordinary one, a single face, one from face 2 (first cell row 1).
const Line kYLines[] = {{3, 3, 6}, {8, 4, 4}, {5, 2, 8}};

std::unique_ptr<State> line_state(int nave, int nsve) {
  auto s = std::make_unique<State>(Capacity{12, 10});
  INITAL(*s);
  s->ib.I0 = kI0;
  s->su.NAVE = nave;
  s->su.NSVE = nsve;
  int k = 0;
  for (const Line& l : kXLines) {
    ++k;
    s->lines.JLX(k) = l.row_or_col;
    s->lines.ISLX(k) = l.first;
    s->lines.IELX(k) = l.last;
  }
  s->lines.NLX = k;
  k = 0;
  for (const Line& l : kYLines) {
    ++k;
    s->lines.ILY(k) = l.row_or_col;
    s->lines.JSLY(k) = l.first;
    s->lines.JELY(k) = l.last;
  }
  s->lines.NLY = k;
  return s;
}

bool on_x_line(int i, int j) {
  for (const Line& l : kXLines)
    if (l.row_or_col == j && i >= l.first && i <= l.last) return true;
  return false;
}
bool on_y_line(int i, int j) {
  for (const Line& l : kYLines)
    if (l.row_or_col == i && j >= l.first && j <= l.last) return true;
  return false;
}

void calvel(State& s) { CALVEL(s.velocity, s.flow, s.depths, s.lines, s.lp.NSTEP); }
void caluva(State& s) { CALUVA(s.velocity, s.lp, s.flow, s.lines, s.su.NSVE, s.su.NAVE, s.ib.I0); }

// Distinct non-zero values everywhere, so that a wrong face, level or depth
// shows.
void fill_fluxes(State& s) {
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      s.flow.P(i, j) = 0.5 + 0.01 * i + 0.001 * j;
      s.flow.POLD(i, j) = -0.3 + 0.02 * i;
      s.flow.Q(i, j) = 0.2 - 0.005 * i + 0.03 * j;
      s.flow.QOLD(i, j) = 0.7 - 0.01 * j;
      s.flow.ETA0(i, j) = 0.05 * ((i + 2 * j) % 5) - 0.1;
      s.depths.DEPX(i, j) = 1.0 + 0.1 * i;
      s.depths.DEPY(i, j) = 2.0 + 0.1 * j;
    }
}

TEST(CALVEL, ParityOfFluxLevelsAndLineFacesOnly) {
  for (int nstep : {7, 8}) {
    auto s = line_state(8, 0);
    fill_fluxes(*s);
    s->lp.NSTEP = nstep;
    calvel(*s);
    const bool odd = nstep % 2 != 0;
    for (int j = 1; j <= s->JMAX; ++j)
      for (int i = 1; i <= s->IMAX; ++i) {
        const double hx =
            (s->flow.ETA0(i - 1, j) + s->flow.ETA0(i, j)) * 0.5 + s->depths.DEPX(i, j);
        const double hy =
            (s->flow.ETA0(i, j - 1) + s->flow.ETA0(i, j)) * 0.5 + s->depths.DEPY(i, j);
        const double u =
            odd ? ((s->flow.P(i, j) + s->flow.POLD(i, j)) * 0.5) / hx : s->flow.P(i, j) / hx;
        const double v =
            odd ? s->flow.Q(i, j) / hy : ((s->flow.Q(i, j) + s->flow.QOLD(i, j)) * 0.5) / hy;
        EXPECT_EQ(s->velocity.U(i, j), on_x_line(i, j) ? u : 0.0)
            << nstep << " U " << i << "," << j;
        EXPECT_EQ(s->velocity.V(i, j), on_y_line(i, j) ? v : 0.0)
            << nstep << " V " << i << "," << j;
      }
  }
}

TEST(CALVEL, FaceWithoutWaterDepthGetsZero) {
  auto s = line_state(8, 0);
  fill_fluxes(*s);
  // Face 5 of row 3: total depth exactly 0; face 4: negative; face 6 wet.
  s->flow.ETA0(3, 3) = -1.0;
  s->flow.ETA0(4, 3) = -1.0;
  s->flow.ETA0(5, 3) = -1.0;
  s->depths.DEPX(5, 3) = 1.0;
  s->depths.DEPX(4, 3) = 0.5;
  s->velocity.U(4, 3) = s->velocity.U(5, 3) = 7.0;  // a previous half step's values
  s->lp.NSTEP = 3;
  calvel(*s);
  EXPECT_EQ(s->velocity.U(5, 3), 0.0);
  EXPECT_EQ(s->velocity.U(4, 3), 0.0);
  EXPECT_GT(s->velocity.U(6, 3), 0.0);
}

// Sets U at the x-line faces and V at the y-line faces, as CALVEL leaves
// them; every other face is 0.
void set_line_velocities(State& s, double scale) {
  s.velocity.U.fill(0.0);
  s.velocity.V.fill(0.0);
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      if (on_x_line(i, j)) s.velocity.U(i, j) = scale * (i + 0.1 * j);
      if (on_y_line(i, j)) s.velocity.V(i, j) = -scale * (j + 0.1 * i);
    }
}

TEST(CALUVA, CellVelocitiesOfTheLines) {
  auto s = line_state(8, 0);
  set_line_velocities(*s, 1.0);
  s->lp.NSTEP = 1;
  caluva(*s);
  const State& r = *s;
  // Expected first-sample u (= USUM = UAVG) of every cell; others stay 0.
  auto u = [&](int i, int j) { return (r.velocity.U(i, j) + r.velocity.U(i + 1, j)) * 0.5; };
  std::set<std::pair<int, int>> treated;
  auto expect_u = [&](int i, int j, double value) {
    treated.insert({i, j});
    EXPECT_EQ(r.velocity.USUM(i, j), value) << i << "," << j;
    EXPECT_EQ(r.velocity.UAVG(i, j), value) << i << "," << j;
  };
  // Row 3, faces 3..6: the end cells get half their one line face; cell
  // I0-1 takes its west face alone.
  expect_u(2, 3, r.velocity.U(3, 3) * 0.5);
  expect_u(kI0 - 1, 3, r.velocity.U(kI0 - 1, 3));
  for (int i = kI0; i <= 5; ++i) expect_u(i, 3, u(i, 3));
  expect_u(6, 3, r.velocity.U(6, 3) * 0.5);
  // Row 5 starts at face I0: cell I0-1 sees only its west face, which is 0.
  expect_u(kI0 - 1, 5, 0.0);
  for (int i = kI0; i <= 8; ++i) expect_u(i, 5, u(i, 5));
  // Row 6 spans I0: cell I0-1 takes its west face alone.
  expect_u(1, 6, r.velocity.U(2, 6) * 0.5);
  expect_u(2, 6, u(2, 6));
  expect_u(kI0 - 1, 6, r.velocity.U(kI0 - 1, 6));
  for (int i = kI0; i <= 7; ++i) expect_u(i, 6, u(i, 6));
  // The single-face line of row 4 and the open entry of row 7 have none.
  for (int j = 1; j <= r.JMAX; ++j)
    for (int i = 1; i <= r.IMAX; ++i) {
      if (!treated.count({i, j})) {
        EXPECT_EQ(r.velocity.USUM(i, j), 0.0) << i << "," << j;
        EXPECT_EQ(r.velocity.UAVG(i, j), 0.0) << i << "," << j;
      }
      // An x half step leaves every y statistic alone.
      EXPECT_EQ(r.velocity.VSUM(i, j), 0.0);
      EXPECT_EQ(r.velocity.VAVG(i, j), 0.0);
    }
  EXPECT_EQ(r.lp.NCU, 1);
  EXPECT_EQ(r.lp.NCV, 0);

  // The y half step: v in every cell of the y lines, no exception at any
  // row; the x statistics keep their values.
  const Field usum_before = r.velocity.USUM;
  s->lp.NSTEP = 2;
  caluva(*s);
  auto v = [&](int i, int j) { return (r.velocity.V(i, j) + r.velocity.V(i, j + 1)) * 0.5; };
  std::set<std::pair<int, int>> ytreated;
  for (const auto& [i, first, last] : {std::tuple{3, 3, 6}, std::tuple{5, 2, 8}})
    for (int j = first - 1; j <= last; ++j) {
      ytreated.insert({i, j});
      EXPECT_EQ(r.velocity.VSUM(i, j), v(i, j)) << i << "," << j;
      EXPECT_EQ(r.velocity.VAVG(i, j), v(i, j)) << i << "," << j;
    }
  EXPECT_EQ(r.velocity.VSUM(3, 2), r.velocity.V(3, 3) * 0.5);  // end cells: half the one line face
  EXPECT_EQ(r.velocity.VSUM(3, 6), r.velocity.V(3, 6) * 0.5);
  for (int j = 1; j <= r.JMAX; ++j)
    for (int i = 1; i <= r.IMAX; ++i) {
      if (!ytreated.count({i, j})) {
        EXPECT_EQ(r.velocity.VSUM(i, j), 0.0) << i << "," << j;
      }
      EXPECT_EQ(r.velocity.USUM(i, j), usum_before(i, j));
    }
  EXPECT_EQ(r.lp.NCU, 1);
  EXPECT_EQ(r.lp.NCV, 1);
}

TEST(CALUVA, CountersAndSumsFromStatisticsStart) {
  auto s = line_state(8, 4);
  set_line_velocities(*s, 0.1);
  s->flow.ETA0.fill(0.25);
  for (int nstep = 1; nstep <= 7; ++nstep) {
    s->lp.NSTEP = nstep;
    caluva(*s);
  }
  const LoopState& lp = s->lp;
  EXPECT_EQ(lp.NCU, 4);  // half steps 1, 3, 5, 7
  EXPECT_EQ(lp.NCV, 3);  // 2, 4, 6
  EXPECT_EQ(lp.NU, 2);   // 5, 7
  EXPECT_EQ(lp.NV, 2);   // 4, 6
  const double u = (s->velocity.U(4, 3) + s->velocity.U(5, 3)) * 0.5;
  const double v = (s->velocity.V(3, 4) + s->velocity.V(3, 5)) * 0.5;
  EXPECT_NEAR(s->velocity.USUM(4, 3), 4 * u, 1e-15);
  EXPECT_NEAR(s->velocity.U2SUM(4, 3), 2 * u, 1e-15);
  EXPECT_NEAR(s->velocity.SUMU2(4, 3), 2 * 0.25 * u, 1e-15);
  EXPECT_NEAR(s->velocity.VSUM(3, 4), 3 * v, 1e-15);
  EXPECT_NEAR(s->velocity.V2SUM(3, 4), 2 * v, 1e-15);
  EXPECT_NEAR(s->velocity.SUMV2(3, 4), 2 * 0.25 * v, 1e-15);

  auto t = line_state(8, 4);
  set_line_velocities(*t, 0.1);
  for (int nstep = 1; nstep <= 3; ++nstep) {
    t->lp.NSTEP = nstep;
    caluva(*t);
  }
  EXPECT_EQ(t->lp.NU, 0);
  EXPECT_EQ(t->lp.NV, 0);
  for (const Field* f :
       {&t->velocity.U2SUM, &t->velocity.V2SUM, &t->velocity.SUMU2, &t->velocity.SUMV2})
    for (int j = 1; j <= t->JMAX; ++j)
      for (int i = 1; i <= t->IMAX; ++i) EXPECT_EQ((*f)(i, j), 0.0);
}

// The velocity regressions are the surface regression with one sample per
// full step: with NAVE = 8 half steps their window is 4 samples, and a step
// of the mean velocity from 0 to 1 after four samples gives the same sequence
// as the surface with a window of four.
TEST(CALUVA, RegressionWindowIsHalfTheSurfaceWindow) {
  auto s = line_state(8, 0);
  const double expected[12] = {0, 0, 0, 0, 0, 0.8, 0.8, 0.96, 0.96, 0.992, 0.992, 0.9984};
  for (int sample = 1; sample <= 12; ++sample) {
    const double level = sample <= 4 ? 0.0 : 1.0;
    s->velocity.U.fill(0.0);
    s->velocity.V.fill(0.0);
    s->velocity.U(4, 3) = s->velocity.U(5, 3) = level;  // cell 4 of row 3
    s->velocity.V(3, 4) = s->velocity.V(3, 5) = level;  // cell 4 of column 3
    s->lp.NSTEP = 2 * sample - 1;
    caluva(*s);
    EXPECT_NEAR(s->velocity.UAVG(4, 3), expected[sample - 1], 1e-12) << sample;
    s->lp.NSTEP = 2 * sample;
    caluva(*s);
    EXPECT_NEAR(s->velocity.VAVG(3, 4), expected[sample - 1], 1e-12) << sample;
    if (sample <= 4) {
      EXPECT_NEAR(s->velocity.UAVG(3, 3), s->velocity.USUM(3, 3) / s->lp.NCU, 1e-15);
    }
  }
  EXPECT_EQ(s->lp.UWN, 4.0);
  EXPECT_EQ(s->lp.VWN, 4.0);
  EXPECT_EQ(s->lp.UWST2, 30.0);
  EXPECT_EQ(s->lp.VWST2, 30.0);
}

// Every line keeps its own velocities and statistics, whichever lines it is
// updated with: y lines in neighbouring columns (different first and last
// faces, one of a single face) give what each gives alone, and an x line
// moved one column east with its fields gives the same values one column
// east, over odd and even half steps through the filling and the full window.
TEST(CALUVA, EveryLineOnItsOwn) {
  const Line ylines[] = {{3, 3, 6}, {4, 2, 8}, {5, 4, 4}, {6, 3, 8}, {7, 2, 5}, {8, 5, 7}};
  auto make = [](int nlines, const Line* y, int x_first, int x_last) {
    auto s = std::make_unique<State>(Capacity{14, 10});
    INITAL(*s);
    s->ib.I0 = 13;  // the generation column out of the way
    s->su.NAVE = 8;
    s->su.NSVE = 6;
    s->lines.NLY = nlines;
    for (int k = 1; k <= nlines; ++k) {
      s->lines.ILY(k) = y[k - 1].row_or_col;
      s->lines.JSLY(k) = y[k - 1].first;
      s->lines.JELY(k) = y[k - 1].last;
    }
    s->lines.NLX = 1;
    s->lines.JLX(1) = 9;  // clear of the y lines and of the start surface they read
    s->lines.ISLX(1) = x_first;
    s->lines.IELX(1) = x_last;
    return s;
  };
  std::vector<std::unique_ptr<State>> states;
  states.push_back(make(6, ylines, 3, 9));  // all together, x line cells 2..9
  for (int n = 0; n < 6; ++n) states.push_back(make(1, ylines + n, 4, 10));  // alone, x moved
  for (int k = 1; k <= 24; ++k)
    for (auto& sp : states) {
      State& s = *sp;
      const int shift = &sp == &states[0] ? 0 : 1;
      for (int j = 1; j <= s.JMAX; ++j)
        for (int i = 1; i + 1 <= s.IMAX; ++i) {
          const int ix = i + shift;  // x fields move with the x line
          s.flow.P(ix, j) = 0.5 * std::sin(0.3 * k + 0.7 * i + 0.2 * j);
          s.flow.POLD(ix, j) = 0.4 * std::cos(0.3 * k + 0.5 * i);
          s.depths.DEPX(ix, j) = 1.0 + 0.1 * i;
          s.flow.Q(i, j) = 0.3 * std::cos(0.2 * k + 0.6 * j + 0.4 * i);
          s.flow.QOLD(i, j) = 0.2 * std::sin(0.25 * k + 0.5 * j);
          s.depths.DEPY(i, j) = 2.0 + 0.1 * j;
        }
      for (int j = 1; j <= s.JMAX; ++j)
        for (int i = 1; i + 1 <= s.IMAX; ++i)
          s.flow.ETA0(j == 9 ? i + shift : i, j) = 0.05 * std::sin(0.2 * k + i + 2 * j);
      s.lp.NSTEP = k;
      calvel(s);
      caluva(s);
    }
  const State& all = *states[0];
  const auto yfields = {&VelocityStats::V,      &VelocityStats::VSUM,   &VelocityStats::V2SUM,
                        &VelocityStats::SUMV2,  &VelocityStats::VAVG,   &VelocityStats::VSUMW1,
                        &VelocityStats::VSUMW2, &VelocityStats::VCOEF1, &VelocityStats::VCOEF2};
  for (int n = 0; n < 6; ++n) {
    const State& alone = *states[n + 1];
    const Line& l = ylines[n];
    for (int j = l.first - 1; j <= l.last + 1; ++j)
      for (auto f : yfields)
        ASSERT_EQ((alone.velocity.*f)(l.row_or_col, j), (all.velocity.*f)(l.row_or_col, j))
            << "column " << l.row_or_col << " row " << j;
  }
  const State& moved = *states[1];
  for (int i = 2; i <= 9; ++i)
    for (auto f : {&VelocityStats::U, &VelocityStats::USUM, &VelocityStats::U2SUM,
                   &VelocityStats::SUMU2, &VelocityStats::UAVG, &VelocityStats::USUMW1,
                   &VelocityStats::USUMW2, &VelocityStats::UCOEF1, &VelocityStats::UCOEF2})
      ASSERT_EQ((moved.velocity.*f)(i + 1, 9), (all.velocity.*f)(i, 9)) << "x line cell " << i;
}

// The faces and cells taken two at a time along the x lines and across the
// y lines row by row, on packs of either width, give the bits of every face
// and cell taken alone, line after line, for the face velocities of CALVEL
// and the statistics of CALUVA: random lines (single faces, lines through
// the generation column, y lines in neighbouring columns with different
// ends, two in one column), random flows with many faces whose total depth
// is 0 or a last bit either side of it, over twenty-four half steps through
// the filling and the full window and the start of the statistics.
TEST(CALUVA, FastPathsGiveTheOneCellBits) {
  int no_depth = 0;
  auto make = [] {
    auto s = std::make_unique<State>(Capacity{30, 20});
    INITAL(*s);
    s->ib.I0 = 7;
    s->su.NAVE = 8;
    s->su.NSVE = 6;
    std::mt19937 gen(21);
    auto len = [&](int top) { return std::uniform_int_distribution<int>(0, top)(gen); };
    int n = 0;
    for (int j = 2; j <= 19; ++j)
      for (int a = 2 + len(3); a <= 29; ) {
        const int b = std::min(29, a - 1 + len(9));
        ++n;
        s->lines.JLX(n) = j;
        s->lines.ISLX(n) = a;
        s->lines.IELX(n) = b;
        a = b + 2 + len(3);
      }
    s->lines.NLX = n;
    n = 0;
    for (int i = 2; i <= 29; ++i)
      for (int a = 2 + len(4); a <= 19; ) {
        const int b = std::min(19, a + len(10));
        ++n;
        s->lines.ILY(n) = i;
        s->lines.JSLY(n) = a;
        s->lines.JELY(n) = b;
        a = b + 2 + len(6);
      }
    s->lines.NLY = n;
    return s;
  };
  auto run = [&](State& s) {
    std::mt19937 gen(22);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    auto near = [&](double x) {
      const int k = std::uniform_int_distribution<int>(-1, 1)(gen);
      return k == 0 ? x : std::nextafter(x, k * HUGE_VAL);
    };
    for (int k = 1; k <= 24; ++k) {
      for (int j = 1; j <= s.JMAX; ++j)
        for (int i = 1; i <= s.IMAX; ++i) {
          for (Field* f : {&s.flow.P, &s.flow.POLD, &s.flow.Q, &s.flow.QOLD}) (*f)(i, j) = u(gen);
          s.flow.ETA0(i, j) = 0.2 * u(gen);
        }
      for (int j = 1; j <= s.JMAX; ++j)
        for (int i = 1; i <= s.IMAX; ++i) {
          const bool dryx = u(gen) < -0.8, dryy = u(gen) < -0.8;
          s.depths.DEPX(i, j) =
              dryx ? near(-(s.flow.ETA0(i - 1, j) + s.flow.ETA0(i, j)) * 0.5) : 1.0 + 0.5 * u(gen);
          s.depths.DEPY(i, j) =
              dryy ? near(-(s.flow.ETA0(i, j - 1) + s.flow.ETA0(i, j)) * 0.5) : 1.0 + 0.5 * u(gen);
          if (lanes::one_by_one()) no_depth += dryx + dryy;
        }
      s.lp.NSTEP = k;
      calvel(s);
      caluva(s);
    }
    return std::string();
  };
  test::expect_paths_agree(make, run);
  EXPECT_GT(no_depth, 500);
}

}  // namespace
}  // namespace wt
