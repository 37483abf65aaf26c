// Zero-up-crossing wave statistics: heights, periods and crest celerities.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "model/lanes.hpp"
#include "model/state.hpp"
#include "stats/level.hpp"
#include "stats/waves.hpp"
#include "support/paths.hpp"

namespace wt {
namespace {

std::unique_ptr<State> wave_state(int nsve, double depth) {
  auto s = std::make_unique<State>(Capacity{12, 10});
  INITAL(*s);
  s->su.NSVE = nsve;
  for (int j = 1; j <= s->JMAX; ++j)
    for (int i = 1; i <= s->IMAX; ++i)
      s->depths.DEP(i, j) = s->depths.DEPX(i, j) = s->depths.DEPY(i, j) = depth;
  return s;
}

void calwav(State& s) {
  CALWAV(s.waves, s.flow, s.depths, s.level, s.velocity, s.su.HDRY, s.lp.NSTEP, s.su.NSVE);
}
void caleta(State& s) { CALETA(s.level, s.lp, s.flow, s.su.NSVE, s.su.NAVE); }

void expect_no_statistics(const State& s, int i, int j) {
  EXPECT_EQ(s.waves.NWAVE(i, j), 0);
  EXPECT_EQ(s.waves.NDIRC(i, j), 0);
  EXPECT_EQ(s.waves.LASTUP(i, j), 0);
  for (const Field* f : {&s.waves.HSUM, &s.waves.HMEAN, &s.waves.TSUM, &s.waves.TMEAN, &s.waves.CX,
                         &s.waves.CY, &s.waves.CXSUM, &s.waves.CYSUM})
    EXPECT_EQ((*f)(i, j), 0.0);
}

TEST(CALWAV, StillSurfaceHasNoWaves) {
  auto s = wave_state(0, 1.5);
  s->depths.DEP(3, 3) = 0.0;  // a dry cell too
  for (int n = 1; n <= 50; ++n) {
    s->lp.NSTEP = n;
    calwav(*s);
    caleta(*s);
    if (n == 1) {
      for (int j = 1; j <= s->JMAX; ++j)
        for (int i = 1; i <= s->IMAX; ++i) {
          EXPECT_EQ(s->waves.EMAX(i, j), 0.0);
          EXPECT_EQ(s->waves.EMIN(i, j), 0.0);
        }
    }
  }
  for (int j = 1; j <= s->JMAX; ++j)
    for (int i = 1; i <= s->IMAX; ++i) expect_no_statistics(*s, i, j);
}

// A regular wave of height H and period T at one cell, with the mean level
// from the running regression as in the half step: every counted wave has
// the sampled height and 2T/DT half steps.
TEST(CALWAV, RegularWaveHeightAndPeriod) {
  const double H = 0.6, T = 8.0, DT = 0.1;
  const int per = 160;  // 2T/DT half steps per period
  const int nsve = 2 * per;
  auto s = wave_state(nsve, 2.0);
  s->su.NAVE = 30 * per;
  for (int n = 1; n <= 20 * per; ++n) {
    s->flow.ETA0(6, 5) = s->flow.ETA(6, 5);
    s->flow.ETA(6, 5) = 0.5 * H * std::sin(6.2831853 * (n * (0.5 * DT)) / T + 0.3);
    s->lp.NSTEP = n;
    calwav(*s);
    caleta(*s);
    if (n == nsve - 1) {
      // Two qualifying crossings before the start, counted nowhere.
      EXPECT_EQ(s->waves.NWAVE(6, 5), 0);
      EXPECT_EQ(s->waves.LASTUP(6, 5), 2 * per - 7);
      EXPECT_EQ(s->waves.HSUM(6, 5), 0.0);
    }
    if (n == 3 * per - 7) {
      // The first counted wave runs from the last crossing before NSVE.
      EXPECT_EQ(s->waves.NWAVE(6, 5), 1);
      EXPECT_EQ(s->waves.TSUM(6, 5), per);
    }
  }
  EXPECT_EQ(s->waves.NWAVE(6, 5), 18);
  EXPECT_NEAR(s->waves.TMEAN(6, 5), 2 * T / DT, 0.1);
  EXPECT_NEAR(s->waves.HMEAN(6, 5), H, 1e-3 * H);
  EXPECT_LT(s->waves.HMEAN(6, 5), H);  // the samples miss the exact crest and trough
  // Without fluxes there is no celerity estimate: the waves count for height
  // and period but never for the direction sums.
  EXPECT_EQ(s->waves.NDIRC(6, 5), 0);
  expect_no_statistics(*s, 3, 3);
}

// A long wave travelling at angle theta over constant depth h, with the flux
// c*eta along the direction of travel: the crest celerity estimate gives the
// phase speed c = sqrt(g h) and the direction theta.
TEST(CALWAV, ProgressiveWaveCelerityAndDirection) {
  const double h = 2.0, A = 0.05, T = 8.0, DT = 0.1;
  const double theta = 30.0 * 3.14159265 / 180.0;
  const double c = std::sqrt(9.8 * h);
  const double omega = 6.2831853 / T;
  const double kx = omega / c * std::cos(theta), ky = omega / c * std::sin(theta);
  auto eta_at = [&](double x, double y, double t) { return A * std::cos(kx * x + ky * y - omega * t); };
  const int per = 160;
  auto s = wave_state(2 * per, h);
  auto fill = [&](Field& eta, Field& p, Field& q, double t) {
    for (int j = 1; j <= s->JMAX; ++j)
      for (int i = 1; i <= s->IMAX; ++i) {
        eta(i, j) = eta_at(i, j, t);
        p(i, j) = c * std::cos(theta) * eta_at(i - 0.5, j, t);  // west face
        q(i, j) = c * std::sin(theta) * eta_at(i, j - 0.5, t);  // south face
      }
  };
  for (int n = 1; n <= 12 * per; ++n) {
    fill(s->flow.ETA0, s->flow.POLD, s->flow.QOLD, (n - 1) * (0.5 * DT));
    fill(s->flow.ETA, s->flow.P, s->flow.Q, n * (0.5 * DT));
    s->lp.NSTEP = n;
    calwav(*s);
  }
  for (int j = 2; j < s->JMAX; ++j)
    for (int i = 2; i < s->IMAX; ++i) {
      // Ten periods after the start, 10 or 11 crossings by the cell's phase.
      ASSERT_GE(s->waves.NWAVE(i, j), 10) << i << "," << j;
      ASSERT_EQ(s->waves.NDIRC(i, j), s->waves.NWAVE(i, j)) << i << "," << j;
      const double cx = s->waves.CXSUM(i, j) / s->waves.NDIRC(i, j);
      const double cy = s->waves.CYSUM(i, j) / s->waves.NDIRC(i, j);
      EXPECT_NEAR(std::hypot(cx, cy), c, 0.005 * c) << i << "," << j;
      EXPECT_NEAR(std::atan2(cy, cx), theta, 0.2 * 3.14159265 / 180.0) << i << "," << j;
      EXPECT_NEAR(s->waves.TMEAN(i, j), 2 * T / DT, 0.5);
      EXPECT_NEAR(s->waves.HMEAN(i, j), 2 * A, 1e-3 * A);
    }
  // Border cells get no estimate; their waves still count.
  for (const auto& [i, j] : {std::pair{1, 5}, std::pair{12, 5}, std::pair{6, 1}, std::pair{6, 10}}) {
    EXPECT_GE(s->waves.NWAVE(i, j), 10);
    EXPECT_EQ(s->waves.NDIRC(i, j), 0);
    EXPECT_EQ(s->waves.CX(i, j), 0.0);
    EXPECT_EQ(s->waves.CY(i, j), 0.0);
  }
}

// One half step at one cell, from a prepared wave state.
struct CrossingCase {
  const char* what;
  double eta0, eta, eavg, emax, emin, cx, cy, dep;
  int nstep, nsve;
  // expected
  int nwave, ndirc, lastup;
  double hsum;
};

TEST(CALWAV, CrossingEdgeCases) {
  const double cmax = std::sqrt(9.8 * (2.0 + -0.1 - 0.0));
  const double above = std::nextafter(cmax, 10.0);
  const CrossingCase cases[] = {
      {"range exactly 0.0001 is ignored", 0.00004, 0.00006, 0.00005, 0.0001, 0.0, 0, 0, 2.0, 31, 0,
       0, 0, 10, 0.0},
      {"range just above 0.0001 ends the wave", 0.00004, 0.00006, 0.00005, 0.0001, -1e-9, 0, 0,
       2.0, 31, 0, 1, 0, 31, 0.0001 + 1e-9},
      {"start exactly on the mean level", 0.0, 0.5, 0.0, 0.3, -0.4, 0, 0, 2.0, 31, 0, 0, 0, 10, 0},
      {"down-crossing", 0.2, -0.2, 0.0, 0.3, -0.4, 0, 0, 2.0, 31, 0, 0, 0, 10, 0.0},
      {"before the statistics start", -0.1, 0.1, 0.0, 0.3, -0.4, 1.0, 0, 2.0, 19, 20, 0, 0, 19,
       0.0},
      {"speed equal to cmax accepted", -0.1, 0.1, 0.0, 0.3, -0.4, cmax, 0, 2.0, 31, 0, 1, 1, 31,
       0.7},
      {"speed above cmax rejected", -0.1, 0.1, 0.0, 0.3, -0.4, above, 0, 2.0, 31, 0, 1, 0, 31, 0.7},
      {"no estimate rejected", -0.1, 0.1, 0.0, 0.3, -0.4, 0, 0, 2.0, 31, 0, 1, 0, 31, 0.7},
      {"no estimate where cmax reaches 999", -0.1, 0.1, 0.0, 0.3, -0.4, 0, 0, 2e5, 31, 0, 1, 1,
       31, 0.7},
  };
  for (const CrossingCase& k : cases)
    for (bool alone : {false, true}) {
      SCOPED_TRACE(std::string(k.what) + (alone ? ", every cell on its own" : ""));
      test::Paths paths(lanes::wide_packs(), alone);
      auto s = wave_state(k.nsve, k.dep);
      const int i = 6, j = 5;
      s->flow.ETA0(i, j) = k.eta0;
      s->flow.ETA(i, j) = k.eta;
      s->level.EAVG(i, j) = k.eavg;
      s->waves.EMAX(i, j) = k.emax;
      s->waves.EMIN(i, j) = k.emin;
      s->waves.CX(i, j) = k.cx;
      s->waves.CY(i, j) = k.cy;
      s->waves.LASTUP(i, j) = 10;
      s->waves.HSUM(i, j) = s->waves.TSUM(i, j) = s->waves.HMEAN(i, j) = s->waves.TMEAN(i, j) = 0.0;
      if (k.nstep < k.nsve) {
        // Sums of an earlier spin-up are cleared by a crossing before NSVE.
        s->waves.HSUM(i, j) = s->waves.TSUM(i, j) = s->waves.CXSUM(i, j) = 5.0;
      }
      s->lp.NSTEP = k.nstep;
      calwav(*s);
      EXPECT_EQ(s->waves.NWAVE(i, j), k.nwave);
      EXPECT_EQ(s->waves.NDIRC(i, j), k.ndirc);
      EXPECT_EQ(s->waves.LASTUP(i, j), k.lastup);
      EXPECT_NEAR(s->waves.HSUM(i, j), k.hsum, 1e-15);
      const bool crossed = k.lastup != 10;
      if (crossed) {
        // A new wave: the minimum starts from the mean level, the maximum is
        // reset to it and at once raised to the surface, with a new estimate
        // (no fluxes: none).
        EXPECT_EQ(s->waves.EMIN(i, j), k.eavg);
        EXPECT_EQ(s->waves.EMAX(i, j), k.eta);
        EXPECT_EQ(s->waves.CX(i, j), 0.0);
        EXPECT_EQ(s->waves.TSUM(i, j), k.nwave == 1 ? k.nstep - 10.0 : 0.0);
        EXPECT_EQ(s->waves.CXSUM(i, j), k.ndirc == 1 ? k.cx : 0.0);
      } else {
        EXPECT_EQ(s->waves.EMIN(i, j), std::min(k.emin, k.eta));
        EXPECT_EQ(s->waves.EMAX(i, j), std::max(k.emax, k.eta));
      }
    }
}

// The flux of the direction just solved is taken at both levels, the other
// at the newest only; small deviations, nearly dry faces and border cells
// give no estimate.
TEST(CALWAV, CelerityEstimateByParity) {
  auto prepare = [](State& s) {
    for (int j = 1; j <= s.JMAX; ++j)
      for (int i = 1; i <= s.IMAX; ++i) {
        s.flow.P(i, j) = 0.3 + 0.01 * i;
        s.flow.POLD(i, j) = 0.1 + 0.02 * j;
        s.flow.Q(i, j) = -0.2 + 0.01 * j;
        s.flow.QOLD(i, j) = 0.4 - 0.01 * i;
        s.velocity.UAVG(i, j) = 0.01 * i;
        s.velocity.VAVG(i, j) = -0.02 * j;
        s.waves.EMAX(i, j) = -1.0;
        s.flow.ETA0(i, j) = 0.2;
        s.flow.ETA(i, j) = 0.25;
      }
  };
  const int i = 6, j = 5;
  double odd_cx = 0, odd_cy = 0;
  for (int nstep : {7, 8}) {
    auto s = wave_state(0, 2.0);
    prepare(*s);
    s->lp.NSTEP = nstep;
    calwav(*s);
    const State& r = *s;
    const double D = 2.2, e = 0.2;
    const double p2 = r.flow.P(i, j) + r.flow.P(i + 1, j), q2 = r.flow.Q(i, j) + r.flow.Q(i, j + 1);
    const double po2 = r.flow.POLD(i, j) + r.flow.POLD(i + 1, j),
                 qo2 = r.flow.QOLD(i, j) + r.flow.QOLD(i, j + 1);
    const double u2 = r.velocity.UAVG(i, j) + r.velocity.UAVG(i + 1, j),
                 v2 = r.velocity.VAVG(i, j) + r.velocity.VAVG(i, j + 1);
    const double cx = nstep % 2 ? (p2 + po2 - 2 * D * u2) * 0.25 / e : (p2 - D * u2) * 0.5 / e;
    const double cy = nstep % 2 ? (q2 - D * v2) * 0.5 / e : (q2 + qo2 - 2 * D * v2) * 0.25 / e;
    EXPECT_NEAR(r.waves.CX(i, j), cx, 1e-13) << nstep;
    EXPECT_NEAR(r.waves.CY(i, j), cy, 1e-13) << nstep;
    EXPECT_EQ(r.waves.CX(1, j), 0.0);
    EXPECT_EQ(r.waves.CY(i, 10), 0.0);
    if (nstep == 7) {
      odd_cx = r.waves.CX(i, j);
      odd_cy = r.waves.CY(i, j);
    } else {
      EXPECT_NE(r.waves.CX(i, j), odd_cx);
      EXPECT_NE(r.waves.CY(i, j), odd_cy);
    }
  }
  struct Case {
    const char* what;
    void (*change)(State&);
  };
  const Case failing[] = {
      {"deviation below 0.00005", [](State& s) { s.level.EAVG(6, 5) = 0.25 - 0.00004; }},
      {"start on the mean level", [](State& s) { s.level.EAVG(6, 5) = 0.2; }},
      {"east face nearly dry", [](State& s) { s.depths.DEPX(7, 5) = -0.25 + 0.00009; }},
      {"north face nearly dry", [](State& s) { s.depths.DEPY(6, 6) = -0.25 + 0.00009; }},
  };
  for (const Case& k : failing) {
    SCOPED_TRACE(k.what);
    auto s = wave_state(0, 2.0);
    prepare(*s);
    s->waves.CX(i, j) = s->waves.CY(i, j) = 9.0;
    k.change(*s);
    s->lp.NSTEP = 7;
    calwav(*s);
    EXPECT_EQ(s->waves.EMAX(i, j), 0.25);
    EXPECT_EQ(s->waves.CX(i, j), 0.0);
    EXPECT_EQ(s->waves.CY(i, j), 0.0);
  }
}

// Every cell follows its own waves, whichever neighbours it is updated with:
// the same fields moved one column east give the same counts, heights,
// periods, extremes and celerities one column east, over odd and even half
// steps, before and after the statistics start, with waves of different
// phase in every cell.
TEST(CALWAV, EveryCellOnItsOwn) {
  auto a = std::make_unique<State>(Capacity{13, 6});
  auto b = std::make_unique<State>(Capacity{13, 6});
  for (State* s : {a.get(), b.get()}) {
    INITAL(*s);
    s->su.NSVE = 40;
  }
  for (int k = 1; k <= 160; ++k) {
    for (int sh = 0; sh <= 1; ++sh) {
      State& s = sh == 0 ? *a : *b;
      for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 12; ++i) {
          const int c = i + sh;
          const double ph = 0.21 * k + 0.8 * i + 0.5 * j;
          s.flow.ETA(c, j) = 0.4 * std::sin(ph) + 0.02 * i;
          s.flow.ETA0(c, j) = 0.4 * std::sin(ph - 0.21) + 0.02 * i;
          s.level.EAVG(c, j) = 0.02 * i + 0.001 * std::sin(0.05 * k);
          s.depths.DEP(c, j) = 1.0 + 0.1 * i;
          s.depths.DEPX(c, j) = 1.0 + 0.1 * i - 0.05;
          s.depths.DEPY(c, j) = 1.0 + 0.1 * i;
          s.flow.P(c, j) = 0.3 * std::sin(ph + 0.4);
          s.flow.POLD(c, j) = 0.3 * std::sin(ph + 0.3);
          s.flow.Q(c, j) = 0.1 * std::cos(ph);
          s.flow.QOLD(c, j) = 0.1 * std::cos(ph - 0.1);
          s.velocity.UAVG(c, j) = 0.01 * i;
          s.velocity.VAVG(c, j) = -0.005 * j;
        }
      s.lp.NSTEP = k;
      calwav(s);
    }
  }
  for (int j = 2; j <= 5; ++j)
    for (int i = 2; i <= 10; ++i) {
      for (auto f : {&WaveStats::EMAX, &WaveStats::EMIN, &WaveStats::CX, &WaveStats::CY,
                     &WaveStats::HSUM, &WaveStats::HMEAN, &WaveStats::TSUM, &WaveStats::TMEAN,
                     &WaveStats::CXSUM, &WaveStats::CYSUM})
        ASSERT_EQ((b->waves.*f)(i + 1, j), (a->waves.*f)(i, j)) << i << "," << j;
      for (auto f : {&WaveStats::NWAVE, &WaveStats::NDIRC, &WaveStats::LASTUP})
        ASSERT_EQ((b->waves.*f)(i + 1, j), (a->waves.*f)(i, j)) << i << "," << j;
      ASSERT_GT(a->waves.NWAVE(i, j), 3);
    }
}

// The pairs of inner cells with their wave-end pre-filter, on packs of
// either width, give the bits of every cell taken alone, over sixty half
// steps of random surfaces through the start of the statistics, with many
// cells at the thresholds: a wave range at 1e-4 and one last bit either
// side, start and end surfaces on the mean level and one last bit either
// side of it, an end surface 5e-5 off the mean level, an end surface at the
// running maximum, face total depths and total depths at 1e-4; HDRY 0 and
// 1e-4.
TEST(CALWAV, FastPathsGiveTheOneCellBits) {
  for (double hdry : {0.0, 1e-4}) {
    SCOPED_TRACE(hdry);
    int ends = 0, mixed = 0, rises = 0;
    auto make = [&] {
      auto s = std::make_unique<State>(Capacity{27, 9});
      INITAL(*s);
      s->su.NSVE = 20;
      s->su.HDRY = hdry;
      return s;
    };
    auto run = [&](State& s) {
      std::mt19937 gen(5);
      std::uniform_real_distribution<double> u(-1.0, 1.0);
      auto chance = [&](double p) { return (u(gen) + 1.0) * 0.5 < p; };
      auto near = [&](double x) {
        const int k = std::uniform_int_distribution<int>(-1, 1)(gen);
        return k == 0 ? x : std::nextafter(x, k * HUGE_VAL);
      };
      const bool count = lanes::one_by_one();
      for (int n = 1; n <= 60; ++n) {
        for (int j = 1; j <= s.JMAX; ++j)
          for (int i = 1; i <= s.IMAX; ++i) {
            s.flow.ETA0(i, j) = s.flow.ETA(i, j);
            s.level.EAVG(i, j) = 0.02 * u(gen);
            const double eavg = s.level.EAVG(i, j);
            double& eta = s.flow.ETA(i, j);
            eta = 0.3 * u(gen);
            if (chance(0.1)) eta = near(eavg);
            if (chance(0.1)) eta = near(eavg + (chance(0.5) ? 0.00005 : -0.00005));
            if (chance(0.05)) s.flow.ETA0(i, j) = near(eavg);
            if (chance(0.1)) s.waves.EMAX(i, j) = s.waves.EMIN(i, j) + near(0.0001);
            if (chance(0.1)) {
              s.waves.EMIN(i, j) = 0.0;
              s.waves.EMAX(i, j) = near(0.0001);
            }
            if (chance(0.05)) eta = s.waves.EMAX(i, j);
            s.depths.DEP(i, j) = 1.0 + 0.5 * u(gen);
            if (chance(0.1)) s.depths.DEP(i, j) = near(0.0001 - s.flow.ETA0(i, j) + eavg);
            for (Field* f : {&s.flow.P, &s.flow.POLD, &s.flow.Q, &s.flow.QOLD}) (*f)(i, j) = u(gen);
            s.velocity.UAVG(i, j) = 0.1 * u(gen);
            s.velocity.VAVG(i, j) = 0.1 * u(gen);
          }
        for (int j = 1; j <= s.JMAX; ++j)
          for (int i = 1; i <= s.IMAX; ++i) {
            s.depths.DEPX(i, j) = 1.0 + 0.5 * u(gen);
            s.depths.DEPY(i, j) = 1.0 + 0.5 * u(gen);
            if (chance(0.05))
              s.depths.DEPX(i, j) = near(0.0001 - (s.flow.ETA(i - 1, j) + s.flow.ETA(i, j)) * 0.5);
            if (chance(0.05))
              s.depths.DEPY(i, j) = near(0.0001 - (s.flow.ETA(i, j - 1) + s.flow.ETA(i, j)) * 0.5);
          }
        const IField lastup = s.waves.LASTUP;
        const Field emax = s.waves.EMAX;
        s.lp.NSTEP = n;
        calwav(s);
        if (!count) continue;
        for (int j = 2; j < s.JMAX; ++j)
          for (int i = 2; i + 1 < s.IMAX; i += 2) {
            const bool a = s.waves.LASTUP(i, j) != lastup(i, j);
            const bool b = s.waves.LASTUP(i + 1, j) != lastup(i + 1, j);
            ends += a + b;
            mixed += a != b;
            rises += (s.waves.EMAX(i, j) > emax(i, j)) + (s.waves.EMAX(i + 1, j) > emax(i + 1, j));
          }
      }
      return std::string();
    };
    test::expect_paths_agree(make, run);
    EXPECT_GT(ends, 300);
    EXPECT_GT(mixed, 200);
    EXPECT_GT(rises, 1000);
  }
}

}  // namespace
}  // namespace wt
