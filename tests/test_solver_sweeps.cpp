// Both half-step sweeps: a closed basin keeps its volume, a still surface
// stays exactly still, one end face of each line is closed, the selector
// switches smoothing and filter, and the fast paths of each sweep (predictor and
// corrector on pairs of cells, rows built on packs, lines solved side by
// side, y lines visited row by row) give the bits of every cell on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "model/state.hpp"
#include "solver/filter.hpp"
#include "support/paths.hpp"
#include "support/sweep_basin.hpp"
#include "support/sweep_state.hpp"

namespace wt {
namespace {

// The two sweeps, each on its own closed basin.
struct Direction {
  const char* name;
  std::unique_ptr<State> (*basin)();
  void (*disturb)(State&);
  void (*sweep)(State&);
};
const Direction kDirections[] = {
    {"x", test::closed_x_basin, test::disturb_x_basin, test::sweep_x},
    {"y", test::closed_y_basin, test::disturb_y_basin, test::sweep_y},
};

TEST(Sweeps, ClosedBasinKeepsItsVolume) {
  for (const Direction& d : kDirections) {
    SCOPED_TRACE(d.name);
    auto s = d.basin();
    d.disturb(*s);
    const double start = test::wet_sum(*s);
    const Field eta_start = s->flow.ETA;
    for (int n = 0; n < 20; ++n) {
      d.sweep(*s);
      EXPECT_NEAR(test::wet_sum(*s), start, 1e-13) << "sweep " << n + 1;
    }
    double moved = 0.0;
    for (int j = 1; j <= s->JMAX; ++j)
      for (int i = 1; i <= s->IMAX; ++i) moved += std::fabs(s->flow.ETA(i, j) - eta_start(i, j));
    EXPECT_GT(moved, 0.01);
  }
}

// With and without the smoothing of the predictor and the filter of the new
// flux, no surface and neither flux of either level moves anywhere, the halo
// included.
TEST(Sweeps, StillSurfaceStaysExactlyStill) {
  for (const Direction& d : kDirections)
    for (int ismth : {0, 1, 2, 3}) {
      SCOPED_TRACE(std::string(d.name) + " sweep, ISMTH " + std::to_string(ismth));
      auto s = d.basin();
      s->su.ISMTH = ismth;
      for (int n = 0; n < 5; ++n) d.sweep(*s);
      for (int j = 0; j <= s->JMAX + 1; ++j)
        for (int i = 0; i <= s->IMAX + 1; ++i)
          for (const Field* f : {&s->flow.ETA, &s->flow.P, &s->flow.POLD, &s->flow.Q,
                                 &s->flow.QOLD})
            ASSERT_EQ((*f)(i, j), 0.0) << i << "," << j;
    }
}

// One line along row 3 of a 16 x 6 grid (x) or along column 3 of a 6 x 16
// grid (y): faces a..b, cells a-1..b wet, the block from `first` to `last`
// along the line (IS..IE or JS..JE). Its end faces hold stray values of
// their own at both levels before the sweep, and the surface differs from
// cell to cell; the sweep closes exactly one end face, the first one when
// the line starts past first + 1, else the last one when it ends before
// `last`, else none.
TEST(Sweeps, OneEndFaceOfEachLineIsClosed) {
  struct Case {
    int a, b, first, last;
    bool first_closed, last_closed;
  };
  const Case cases[] = {
      {5, 10, 1, 14, true, false},   // starts past first + 1: that end, whatever b
      {5, 10, 3, 9, true, false},
      {5, 10, 4, 14, false, true},   // starts at first + 1, ends before last: the other end
      {5, 10, 6, 14, false, true},
      {5, 10, 4, 10, false, false},  // ends at last: neither
      {5, 10, 4, 9, false, false},
      {6, 6, 1, 14, true, false},    // one face: cells 5 and 6
  };
  for (bool x : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(x ? "x" : "y") + " line, faces " + std::to_string(c.a) + ".." +
                   std::to_string(c.b) + ", block " + std::to_string(c.first) + ".." +
                   std::to_string(c.last));
      // Cell or face k along the line.
      auto at = [&](Field& g, int k) -> double& { return x ? g(k, 3) : g(3, k); };
      auto s = x ? test::sweep_state(16, 6, 0.5, 0.05) : test::sweep_state(6, 16, 0.5, 0.05, 1000);
      (x ? s->ib.IS : s->ib.JS) = c.first;
      (x ? s->ib.IE : s->ib.JE) = c.last;
      for (int k = c.a - 1; k <= c.b; ++k) at(s->depths.DEP, k) = 1.0;
      if (x) {
        test::prepare_x_faces(*s, 0.0, 0.0, 0.0);
        test::build_x_lines(*s);
      } else {
        test::prepare_y_faces(*s, 0.0, 0.0, 0.0);
        test::build_y_lines(*s);
      }
      ASSERT_EQ(x ? s->lines.NLX : s->lines.NLY, 1);
      ASSERT_EQ(x ? s->lines.ISLX(1) : s->lines.JSLY(1), c.a);
      ASSERT_EQ(x ? s->lines.IELX(1) : s->lines.JELY(1), c.b);
      Field& F = x ? s->flow.P : s->flow.Q;
      Field& FOLD = x ? s->flow.POLD : s->flow.QOLD;
      for (int k = c.a - 1; k <= c.b; ++k) at(s->flow.ETA, k) = 0.01 * (k - c.a);
      at(F, c.a - 1) = 7.0;
      at(FOLD, c.a - 1) = 6.0;
      at(F, c.b + 1) = 5.0;
      at(FOLD, c.b + 1) = 4.0;
      x ? test::sweep_x(*s) : test::sweep_y(*s);
      EXPECT_EQ(at(F, c.a - 1), c.first_closed ? 0.0 : 7.0);
      EXPECT_EQ(at(FOLD, c.a - 1), c.first_closed ? 0.0 : 6.0);
      EXPECT_EQ(at(F, c.b + 1), c.last_closed ? 0.0 : 5.0);
      EXPECT_EQ(at(FOLD, c.b + 1), c.last_closed ? 0.0 : 4.0);
    }
}

// The selector's two bits in both sweeps, with a generation line across
// (x) or beside (y) the lines: the bit of value 2 smooths the predictor, the
// bit of value 1 filters the new flux, exactly for 0..3; any other value
// switches both off. The filter acts on the new level after the exchange and
// before the corrector: the filtered sweep holds the filter of the
// unfiltered one's new flux, the same entry level, and a surface of its own.
TEST(Sweeps, SelectorBitsSwitchSmoothingAndFilterExactly) {
  using Filter = void (*)(Flow&, const Incident&, const Depths&, const Lines&, double, int);
  const struct {
    const char* name;
    std::unique_ptr<State> (*basin)();
    void (*sweep)(State&);
    Field Flow::*F;     // the solved flux
    Field Flow::*FOLD;  // its previous level
    Filter filter;
  } sweeps[] = {
      {"x", test::generation_x_basin, test::sweep_x, &Flow::P, &Flow::POLD, FILTR1},
      {"y", test::generation_y_basin, test::sweep_y, &Flow::Q, &Flow::QOLD, FILTR2},
  };
  for (const auto& d : sweeps) {
    SCOPED_TRACE(std::string(d.name) + " sweep");
    auto swept = [&](int ismth) {
      auto s = d.basin();
      s->su.ISMTH = ismth;
      d.sweep(*s);
      return s;
    };
    const auto plain = swept(0);
    const auto smooth = swept(2);
    EXPECT_FALSE(test::same_fields(plain->flow.*d.F, smooth->flow.*d.F));
    for (int off : {-1, 4, 5, 6, 7, 8}) {
      const auto r = swept(off);
      EXPECT_TRUE(test::same_fields(r->flow.*d.F, plain->flow.*d.F)) << "ISMTH " << off;
      EXPECT_TRUE(test::same_fields(r->flow.ETA, plain->flow.ETA)) << "ISMTH " << off;
    }
    for (auto [with_filter, base] : {std::pair{1, plain.get()}, {3, smooth.get()}}) {
      const auto r = swept(with_filter);
      Flow filtered = base->flow;
      d.filter(filtered, r->incident, r->depths, r->lines, r->su.HDRY, r->ib.I0);
      const Field& expected = filtered.*d.F;
      EXPECT_FALSE(test::same_fields(expected, base->flow.*d.F));
      EXPECT_TRUE(test::same_fields(r->flow.*d.F, expected)) << "ISMTH " << with_filter;
      EXPECT_TRUE(test::same_fields(r->flow.*d.FOLD, base->flow.*d.FOLD))
          << "ISMTH " << with_filter;
      EXPECT_FALSE(test::same_fields(r->flow.ETA, base->flow.ETA)) << "ISMTH " << with_filter;
    }
  }
}

double below(double x) { return std::nextafter(x, -HUGE_VAL); }
double above(double x) { return std::nextafter(x, HUGE_VAL); }

// A random basin of 44 x 30 cells with islands, a generation line at I0 = 7
// with incident fields at both levels, friction, eddy viscosity and damping
// at the faces, and cells at the thresholds of the fast paths: shallow cells
// beside the lines whose total depth ETA + DEP is 0, or one last bit above
// or below it (the predictors close the faces next to a dry cell), cells of
// still-water depth 0 or just either side of it (the dry-neighbour
// substitutions of the rows and the smoothing), and shallow line cells with
// an outflow that drains them within the predictor.
std::unique_ptr<State> random_sweep_state(unsigned seed, int ismth) {
  auto sp = test::sweep_state(44, 30, 0.5, 0.04, 7);
  State& s = *sp;
  s.su.ISMTH = ismth;
  s.ib.IS = 2;
  s.ib.JS = 2;
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(gen) < p; };
  for (int j = 2; j <= s.JMAX - 1; ++j)
    for (int i = 2; i <= s.IMAX - 1; ++i) {
      double& dep = s.depths.DEP(i, j);
      dep = 0.8 + 0.4 * u(gen);
      if (chance(0.06)) dep = -0.5;                           // islands
      if (chance(0.04)) dep = chance(0.5) ? 0.0 : (chance(0.5) ? -1e-300 : 1e-300);
      if (chance(0.04)) dep = 0.005;                          // off the lines, drying
      if (chance(0.01)) dep = 0.01;                           // on the lines, to be drained
      s.flow.ETA(i, j) = dep > 0.009 ? 0.05 * u(gen) : 0.0;
      if (dep == 0.005) {
        const int k = std::uniform_int_distribution<int>(0, 2)(gen);
        s.flow.ETA(i, j) = -(k == 0 ? 0.005 : k == 1 ? below(0.005) : above(0.005));
      }
    }
  test::prepare_x_faces(s, 0.0, 0.0, 0.0);
  test::prepare_y_faces(s, 0.0, 0.0, 0.0);
  // Lines over the cells deeper than 0.009 m.
  test::build_lines(s, [&](int i, int j) { return s.depths.DEP(i, j) > 0.009; });
  auto line_face = [&](int i, int j) {
    return s.depths.DEP(i, j) > 0.009 && s.depths.DEP(i - 1, j) > 0.009;
  };
  auto line_yface = [&](int i, int j) {
    return s.depths.DEP(i, j) > 0.009 && s.depths.DEP(i, j - 1) > 0.009;
  };
  // Both flux levels, friction, some viscosity and, west of the generation
  // line, damping at a face of the lines.
  auto lay_face = [&](Field& F, Field& FOLD, Field& FR, Field& VIS, Field& FD, int i, int j) {
    F(i, j) = 0.05 * u(gen);
    FOLD(i, j) = 0.05 * u(gen);
    FR(i, j) = 0.01;
    VIS(i, j) = chance(0.3) ? 0.02 * (1.0 + u(gen)) : 0.0;
    FD(i, j) = i < 7 ? 0.3 * (1.0 + u(gen)) : 0.0;
  };
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      if (line_face(i, j))
        lay_face(s.flow.P, s.flow.POLD, s.depths.FRX, s.breaking.VISX, s.depths.FDX, i, j);
      if (line_yface(i, j))
        lay_face(s.flow.Q, s.flow.QOLD, s.depths.FRY, s.breaking.VISY, s.depths.FDY, i, j);
      // A flux through the faces between the drying cells and their wet
      // neighbours, for the predictors to close.
      const bool drying = s.depths.DEP(i, j) == 0.005;
      if (drying != (s.depths.DEP(i - 1, j) == 0.005) && s.depths.DEP(i, j) > 0.0 &&
          s.depths.DEP(i - 1, j) > 0.0)
        s.flow.P(i, j) = s.flow.POLD(i, j) = 0.01 * u(gen);
      if (drying != (s.depths.DEP(i, j - 1) == 0.005) && s.depths.DEP(i, j) > 0.0 &&
          s.depths.DEP(i, j - 1) > 0.0)
        s.flow.Q(i, j) = s.flow.QOLD(i, j) = 0.01 * u(gen);
      s.flow.ETA0(i, j) = s.flow.ETA(i, j);
      if (i >= 5 && i <= 8 && s.depths.DEP(i, j) > 0.009)
        for (Field* f : {&s.incident.EINC, &s.incident.EINCO, &s.incident.PINC,
                         &s.incident.PINCO, &s.incident.QINC, &s.incident.QINCO})
          (*f)(i, j) = 0.03 * u(gen);
    }
  // The shallow line cells lose water through all their faces.
  for (int j = 2; j <= s.JMAX - 1; ++j)
    for (int i = 2; i <= s.IMAX - 1; ++i)
      if (s.depths.DEP(i, j) == 0.01) {
        s.flow.ETA(i, j) = s.flow.ETA0(i, j) = 0.0;
        if (line_face(i + 1, j)) s.flow.P(i + 1, j) = s.flow.POLD(i + 1, j) = 0.1;
        if (line_face(i, j)) s.flow.P(i, j) = s.flow.POLD(i, j) = -0.1;
        if (line_yface(i, j + 1)) s.flow.Q(i, j + 1) = s.flow.QOLD(i, j + 1) = 0.1;
        if (line_yface(i, j)) s.flow.Q(i, j) = s.flow.QOLD(i, j) = -0.1;
      }
  return sp;
}

// Every cell on its own: each sweep, and two time steps of both, give with
// their fast paths on packs of either width the bits of every grid that
// they give with every face and cell taken alone, line after line, with
// and without smoothing and filter, over random basins with many cells at
// the thresholds.
TEST(Sweeps, EveryCellOnItsOwn) {
  const struct {
    const char* name;
    const char* steps;  // x or y for each half step
  } runs[] = {{"x sweep", "x"}, {"y sweep", "y"}, {"two time steps", "xyxy"}};
  for (unsigned seed : {11u, 12u})
    for (int ismth : {0, 1, 2, 3})
      for (const auto& r : runs) {
        SCOPED_TRACE(std::string(r.name) + ", seed " + std::to_string(seed) + ", ISMTH " +
                     std::to_string(ismth));
        int near_dry = 0, drained = 0;
        auto run = [&](State& s) {
          const bool count = lanes::one_by_one();
          for (const char* c = r.steps; *c; ++c) {
            if (count)
              for (int j = 2; j < s.JMAX; ++j)
                for (int i = 2; i < s.IMAX; ++i) {
                  const double total = s.flow.ETA(i, j) + s.depths.DEP(i, j);
                  near_dry += s.depths.DEP(i, j) == 0.005 && std::fabs(total) < 1e-17;
                }
            if (*c == 'x')
              test::sweep_x(s);
            else
              test::sweep_y(s);
            if (count)
              for (int j = 2; j < s.JMAX; ++j)
                for (int i = 2; i < s.IMAX; ++i)
                  drained += s.depths.DEP(i, j) == 0.01 && s.flow.ETA(i, j) + 0.01 <= 0.0;
          }
          return std::string();
        };
        const auto alone =
            test::expect_paths_agree([&] { return random_sweep_state(seed, ismth); }, run);
        EXPECT_GT(near_dry, 20);
        EXPECT_GT(drained, 0);
        // A flow of finite values to compare (the drained cells reach a
        // metre at most), not one blown up into infinities.
        double largest = 0.0;
        for (int j = 1; j <= alone->JMAX; ++j)
          for (int i = 1; i <= alone->IMAX; ++i)
            largest = std::fmax(largest, std::fabs(alone->flow.ETA(i, j)));
        EXPECT_LT(largest, 2.0);
      }
}

}  // namespace
}  // namespace wt
