// Mean water level (running window regression), surface sums and SIGMA.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/lanes.hpp"
#include "model/state.hpp"
#include "stats/level.hpp"
#include "support/paths.hpp"

namespace wt {
namespace {

std::unique_ptr<State> small_state(int nave, int nsve) {
  auto s = std::make_unique<State>(Capacity{12, 10});
  INITAL(*s);
  s->su.NAVE = nave;
  s->su.NSVE = nsve;
  return s;
}

// One half step's CALETA on the state, with NSTEP advanced first.
void step(State& s) {
  ++s.lp.NSTEP;
  CALETA(s.level, s.lp, s.flow, s.su.NSVE, s.su.NAVE);
}

void expect_cell_zero(const State& s, int i, int j) {
  for (const Field* f :
       {&s.level.EAVG, &s.level.SUM1, &s.level.SUM2, &s.level.ESQ, &s.level.ERMS, &s.level.SIGMA,
        &s.level.ECOEF1, &s.level.ECOEF2, &s.level.ESUMW1, &s.level.ESUMW2})
    EXPECT_EQ((*f)(i, j), 0.0);
}

TEST(CALETA, StepOfLevelWithWindowOfFour) {
  auto s = small_state(4, 0);
  const double expected[12] = {0, 0, 0, 0, 0, 0.8, 0.8, 0.96, 0.96, 0.992, 0.992, 0.9984};
  for (int k = 1; k <= 12; ++k) {
    s->flow.ETA(5, 4) = k <= 4 ? 0.0 : 1.0;
    step(*s);
    EXPECT_NEAR(s->level.EAVG(5, 4), expected[k - 1], 1e-12) << "call " << k;
    if (k == 5) {
      // The new sample enters through Q1 and the slope; the level follows.
      EXPECT_NEAR(s->level.ESUMW1(5, 4), 0.0, 1e-15);
      EXPECT_NEAR(s->level.ESUMW2(5, 4), 4.0, 1e-15);
      EXPECT_NEAR(s->level.ECOEF2(5, 4), 0.8, 1e-15);
    }
    if (k % 2 == 0) update_sigma(s->level, s->su.HDRY);
  }
  EXPECT_EQ(s->lp.EWN, 4.0);
  EXPECT_EQ(s->lp.EWST, 10.0);
  EXPECT_EQ(s->lp.EWST2, 30.0);
  // Every other cell is still: all its statistics stay 0 in both phases.
  for (int j = 1; j <= s->JMAX; ++j)
    for (int i = 1; i <= s->IMAX; ++i)
      if (i != 5 || j != 4) expect_cell_zero(*s, i, j);
}

TEST(CALETA, RisingSamplesWithWindowOfThree) {
  auto s = small_state(3, 0);
  for (int k = 1; k <= 40; ++k) {
    s->flow.ETA(2, 2) = k;
    step(*s);
    const double expected = k == 1 ? 1.0 : k == 2 ? 1.5 : k == 3 ? 2.0 : k - 1.0;
    EXPECT_NEAR(s->level.EAVG(2, 2), expected, 1e-9) << "call " << k;
  }
}

TEST(CALETA, FirstCallAndFillingPhaseArePlainMeans) {
  auto s = small_state(50, 0);
  unsigned seed = 12345u;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) % 20001u) / 10000.0 - 1.0;
  };
  for (int k = 1; k <= 50; ++k) {
    for (int j = 1; j <= s->JMAX; ++j)
      for (int i = 1; i <= s->IMAX; ++i) s->flow.ETA(i, j) = next() * (1.0 + 0.1 * i);
    step(*s);
    for (int j = 1; j <= s->JMAX; ++j)
      for (int i = 1; i <= s->IMAX; ++i) {
        if (k == 1) {
          EXPECT_EQ(s->level.EAVG(i, j), s->flow.ETA(i, j));
          EXPECT_EQ(s->level.ECOEF1(i, j), s->flow.ETA(i, j));
          EXPECT_EQ(s->level.ECOEF2(i, j), 0.0);
        }
        EXPECT_NEAR(s->level.EAVG(i, j), s->level.SUM1(i, j) / s->lp.N1, 1e-12);
      }
  }
}

// A constant or linear surface is tracked exactly through the full phase:
// the line is the series itself and the level is the mean of the last n
// samples.
TEST(CALETA, ConstantAndLinearSeriesReproduced) {
  struct Case {
    double c, slope;
  };
  const Case cases[] = {{0.37, 0.0}, {1.0, 0.25}, {-0.5, -0.125}};
  for (const Case& cs : cases) {
    const int n = 6;
    auto s = small_state(n, 0);
    for (int k = 1; k <= 200; ++k) {
      s->flow.ETA(7, 3) = cs.c + cs.slope * k;
      step(*s);
      const double mean = k <= n ? cs.c + cs.slope * (k + 1) / 2.0
                                 : cs.c + cs.slope * (k - (n - 1) / 2.0);
      ASSERT_NEAR(s->level.EAVG(7, 3), mean, 1e-9) << "c " << cs.c << " call " << k;
      if (k >= 2) {
        ASSERT_NEAR(s->level.ECOEF2(7, 3), cs.slope, 1e-9);
        const double newest_position = k <= n ? k : n;
        ASSERT_NEAR(s->level.ECOEF1(7, 3) + s->level.ECOEF2(7, 3) * newest_position,
                    s->flow.ETA(7, 3), 1e-9);
      }
    }
  }
}

TEST(CALETA, SumsSinceStatisticsStart) {
  auto s = small_state(4, 6);
  const double samples[8] = {0.1, -0.2, 0.3, 0.05, -0.4, -0.3, 0.2, 0.6};
  double sum1 = 0.0;
  for (int k = 1; k <= 8; ++k) {
    s->flow.ETA(3, 3) = samples[k - 1];
    step(*s);
    sum1 += samples[k - 1];
    EXPECT_EQ(s->lp.N1, k);
    EXPECT_NEAR(s->level.SUM1(3, 3), sum1, 1e-15);
    if (k < 6) {
      EXPECT_EQ(s->lp.N2, 0);
      EXPECT_EQ(s->level.SUM2(3, 3), 0.0);
      EXPECT_EQ(s->level.ESQ(3, 3), 0.0);
      EXPECT_EQ(s->level.ERMS(3, 3), 0.0);
    }
  }
  EXPECT_EQ(s->lp.N2, 3);
  EXPECT_NEAR(s->level.SUM2(3, 3), -0.3 + 0.2 + 0.6, 1e-15);
  EXPECT_NEAR(s->level.ERMS(3, 3), std::sqrt((0.09 + 0.04 + 0.36) / 3.0), 1e-15);

  auto t = small_state(4, 6);
  for (int k = 1; k <= 6; ++k) {
    t->flow.ETA(3, 3) = samples[k - 1];
    step(*t);
  }
  EXPECT_EQ(t->lp.N2, 1);
  EXPECT_EQ(t->level.ERMS(3, 3), 0.3);  // |ETA| of the first statistics call
}

TEST(SIGMA, SetWhereMeanSquareExceedsSquaredLevel) {
  struct Case {
    double erms, eavg, before, after;
  };
  const Case cases[] = {
      {0.5, 0.3, 9.0, std::sqrt(0.5 * 0.5 - 0.3 * 0.3)},
      {0.5, -0.3, 9.0, std::sqrt(0.5 * 0.5 - 0.3 * 0.3)},
      {0.5, 0.5, 9.0, 0.0},   // X = 0: set to 0, not left
      {0.3, -0.5, 9.0, 0.0},  // X < 0
      {0.0, 0.2, 9.0, 9.0},   // no statistics yet: kept
  };
  auto s = small_state(4, 0);
  int i = 1;
  for (const Case& c : cases) {
    s->level.ERMS(i, 2) = c.erms;
    s->level.EAVG(i, 2) = c.eavg;
    s->level.SIGMA(i, 2) = c.before;
    ++i;
  }
  update_sigma(s->level, 0.0);
  i = 1;
  for (const Case& c : cases) {
    EXPECT_EQ(s->level.SIGMA(i, 2), c.after) << "case " << i;
    ++i;
  }
}

// A regular wave about a raised mean level: the regression level settles on
// the mean level and SIGMA on the amplitude over sqrt(2), i.e. H/(2 sqrt 2).
TEST(SIGMA, RegularWaveAboutMeanLevel) {
  const int nper = 40;  // half steps per wave period
  const double level = 0.2, amp = 0.5;
  auto s = small_state(30 * nper, 0);
  for (int k = 1; k <= 200 * nper; ++k) {
    s->flow.ETA(6, 5) = level + amp * std::sin(6.2831853 * k / nper + 0.3);
    step(*s);
    if (k % 2 == 0) update_sigma(s->level, 0.0);
  }
  EXPECT_NEAR(s->level.EAVG(6, 5), level, 5e-4);
  // The mean square since the start includes the level: level^2 + amp^2/2.
  EXPECT_NEAR(s->level.SIGMA(6, 5), amp / std::sqrt(2.0), 5e-4);
  EXPECT_EQ(s->level.SIGMA(5, 5), 0.0);
}

// Every cell keeps its own statistics, whichever neighbours it is updated
// with: the same surface series moved one column east (so that each cell
// changes its place among the cells updated together) gives the same values
// one column east, through the filling and the full window and the start of
// the statistics.
TEST(CALETA, EveryCellOnItsOwn) {
  auto a = std::make_unique<State>(Capacity{11, 5});
  auto b = std::make_unique<State>(Capacity{11, 5});
  for (State* s : {a.get(), b.get()}) {
    INITAL(*s);
    s->su.NAVE = 8;
    s->su.NSVE = 10;
  }
  for (int k = 1; k <= 30; ++k) {
    for (int j = 1; j <= 5; ++j)
      for (int i = 1; i <= 10; ++i) {
        a->flow.ETA(i, j) = 0.3 * std::sin(0.4 * k + 0.9 * i + 0.3 * j) + 0.01 * i;
        b->flow.ETA(i + 1, j) = a->flow.ETA(i, j);
      }
    step(*a);
    step(*b);
  }
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 10; ++i)
      for (auto f : {&LevelStats::EAVG, &LevelStats::SUM1, &LevelStats::SUM2, &LevelStats::ESQ,
                     &LevelStats::ERMS, &LevelStats::ECOEF1, &LevelStats::ECOEF2,
                     &LevelStats::ESUMW1, &LevelStats::ESUMW2})
        ASSERT_EQ((b->level.*f)(i + 1, j), (a->level.*f)(i, j)) << i << "," << j;
}

// The cells of a row taken two at a time, on packs of either width, give
// the bits of every cell taken alone, for the sums and window regressions
// of CALETA and for SIGMA: random surfaces, surfaces that stay at one level
// (their mean square then lies at the squared mean level, the threshold of
// SIGMA, or a last bit off it) and surfaces that stay at 0 (no mean square
// above HDRY), through the filling and the full window and the start of the
// statistics, on a row of an odd number of cells; HDRY 0 and 1e-6; then
// SIGMA alone with root mean squares and squared levels at HDRY.
TEST(CALETA, FastPathsGiveTheOneCellBits) {
  for (double hdry : {0.0, 1e-6}) {
    SCOPED_TRACE(hdry);
    auto make = [] {
      auto s = std::make_unique<State>(Capacity{13, 7});
      INITAL(*s);
      s->su.NAVE = 8;
      s->su.NSVE = 10;
      return s;
    };
    int at_threshold = 0;
    auto run = [&](State& s) {
      std::mt19937 gen(9);
      std::uniform_real_distribution<double> u(-1.0, 1.0);
      for (int n = 1; n <= 40; ++n) {
        for (int j = 1; j <= s.JMAX; ++j)
          for (int i = 1; i <= s.IMAX; ++i) {
            const int kind = (i * 7 + j * 3) % 4;
            s.flow.ETA(i, j) = kind == 0   ? 0.0
                               : kind == 1 ? 0.05 * (j - 3) + 0.01 * i
                                           : 0.4 * u(gen) + 0.01 * kind;
          }
        step(s);
        if (n % 2 == 0) update_sigma(s.level, hdry);
        if (n == 40) {
          // SIGMA alone at its thresholds: a root mean square at HDRY, and a
          // mean square over the squared level at HDRY, each to the last
          // bit and one last bit either side.
          const double r0 = 0.5, m0 = 0.3, at = r0 * r0 - m0 * m0;
          for (int j = 1; j <= s.JMAX; ++j)
            for (int i = 1; i <= s.IMAX; ++i) {
              const int k = std::uniform_int_distribution<int>(0, 5)(gen);
              const double r = k == 0   ? at
                               : k == 1 ? std::nextafter(at, 1.0)
                               : k == 2 ? std::nextafter(r0, 1.0)
                               : k == 3 ? std::nextafter(r0, 0.0)
                                        : r0;
              s.level.ERMS(i, j) = r;
              s.level.EAVG(i, j) = m0;
              s.level.SIGMA(i, j) = -1.0;
            }
          update_sigma(s.level, at);
        }
        if (lanes::one_by_one())
          for (int j = 1; j <= s.JMAX; ++j)
            for (int i = 1; i <= s.IMAX; ++i) {
              const double r = s.level.ERMS(i, j), m = s.level.EAVG(i, j);
              at_threshold += r > 0.0 && std::fabs(r * r - m * m) <= 4e-16 * r * r;
            }
      }
      return std::string();
    };
    test::expect_paths_agree(make, run);
    EXPECT_GT(at_threshold, 50);
  }
}

}  // namespace
}  // namespace wt
