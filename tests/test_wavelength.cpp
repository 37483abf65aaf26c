// Wave lengths of the model equations and of linear theory.
#include <gtest/gtest.h>

#include <cmath>

#include "dispersion/wavelength.hpp"

namespace {

using wt::wavlen;
using wt::wavlnl;

// Phase-speed relation of the model equations with B = 1/15.
double model_residual(double h, double T, double L) {
  const double k = 6.2831853 / L, B = 1.0 / 15.0, kh2 = (k * h) * (k * h);
  const double cp2 = 9.8 * h * (1.0 + B * kh2) / (1.0 + (B + 1.0 / 3.0) * kh2);
  return (L / T) * (L / T) / cp2 - 1.0;
}

// Linear dispersion in x tanh x = a form.
double linear_residual(double h, double T, double L) {
  const double w = 6.2831853 / T, x = 6.2831853 / L * h;
  return x * std::tanh(x) / (h * w * w / 9.8) - 1.0;
}

TEST(WaveLength, WorkedValuesOfBothRelations) {
  struct Case {
    double h, T, model, linear;
  } cases[] = {
      {10.0, 10.0, 92.32, 92.32},
      {50.0, 8.0, 104.25, 99.46},  // deep enough for the model relation to part from Airy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "h=" << c.h << " T=" << c.T);
    EXPECT_NEAR(wavlen(c.h, c.T), c.model, 0.006);
    EXPECT_NEAR(wavlnl(c.h, c.T), c.linear, 0.006);
  }
  // Below the shallow-water length sqrt(98)*10 = 98.99 m.
  EXPECT_LT(wavlen(10.0, 10.0), std::sqrt(98.0) * 10.0);
}

// Newton's method on f(L) = L - L0 sqrt((L^2 + b)/(L^2 + c)) from L0 =
// sqrt(9.8 h) T, worked out for h = T = 10 in 40 digits:
//
//   from decimal import Decimal as D, getcontext
//   getcontext().prec = 40
//   h, T, tp = D(10), D(10), D("6.2831853")
//   L0 = (D("9.8")*h).sqrt()*T
//   b, c = tp*tp*h*h/15, D("0.4")*tp*tp*h*h
//   f = lambda L: L - L0*((L*L + b)/(L*L + c)).sqrt()
//   df = lambda L: 1 - L0*L*(c - b)/((L*L + c)**2*((L*L + b)/(L*L + c)).sqrt())
//   L = [L0]
//   for k in range(4): L.append(L[-1] - f(L[-1])/df(L[-1]))
//
// L1 = 92.396089020727635, L2 = 92.322649776979982 (a relative step of
// 7.9e-4, still above 5e-4), L3 = 92.322639228556119 (a step of 1.1e-7: the
// last one) and L4 = 92.322639228555901, the root to 1e-30. L3 and L4 lie 16
// units of the last place apart: the routine returns L3 to within three
// units, so it takes three steps, neither two nor four.
TEST(WaveLength, TenByTenStopsAfterThreeSteps) {
  const double L2 = 92.322649776979982, L3 = 92.322639228556119, L4 = 92.322639228555901;
  const double three_units = 3.0 * (std::nextafter(L3, 1e9) - L3);
  ASSERT_GT(L3 - L4, 4.0 * three_units);
  EXPECT_NEAR(wavlen(10.0, 10.0), L3, three_units);
  EXPECT_GT(std::fabs(1.0 - L2 / 92.396089020727635), 5e-4);  // the second step still moves
  EXPECT_LE(std::fabs(1.0 - L3 / L2), 5e-4);                  // the third one stops
}

TEST(WaveLength, ConvergedLengthsSatisfyTheirRelations) {
  // Newton's method is quadratic: once the step is below 5e-4 the residual is
  // far smaller.
  for (double h : {0.5, 3.0, 10.0, 40.0})
    for (double T : {4.0, 8.0, 15.0}) {
      SCOPED_TRACE(testing::Message() << "h=" << h << " T=" << T);
      EXPECT_LT(std::fabs(model_residual(h, T, wavlen(h, T))), 1e-6);
      EXPECT_LT(std::fabs(linear_residual(h, T, wavlnl(h, T))), 1e-6);
    }
}

TEST(WaveLength, LongWavesApproachTheShallowWaterLength) {
  const double h = 0.1, T = 100.0;
  const double shallow = T * std::sqrt(9.8 * h);
  EXPECT_NEAR(wavlnl(h, T) / shallow, 1.0, 1e-4);
  EXPECT_NEAR(wavlen(h, T) / shallow, 1.0, 1e-4);
}

TEST(WaveLength, LinearDeepWaterShortcutAboveTen) {
  const double T = 5.0, h = 100.0;  // a = 16.1
  EXPECT_NEAR(wavlnl(h, T), 9.8 * T * T / 6.2831853, 1e-12 * 39.0);

  // The depth at which a = h w w / 9.8 is exactly 10: still iterated; one ulp
  // deeper takes the shortcut L = 6.2831853 / (a / h).
  const double w = 6.2831853 / T;
  double h10 = 10.0 * 9.8 / (w * w);
  while (h10 * w * w / 9.8 < 10.0) h10 = std::nextafter(h10, 1e9);
  while (h10 * w * w / 9.8 > 10.0) h10 = std::nextafter(h10, 0.0);
  ASSERT_EQ(h10 * w * w / 9.8, 10.0);
  const double shortcut10 = 6.2831853 / (10.0 / h10);
  const double L10 = wavlnl(h10, T);
  EXPECT_NE(L10, shortcut10);  // x tanh x = 10 has x = 10 + 4e-8
  EXPECT_NEAR(L10 / shortcut10, 1.0, 1e-7);
  double deeper = std::nextafter(h10, 1e9);
  while (!(deeper * w * w / 9.8 > 10.0)) deeper = std::nextafter(deeper, 1e9);
  const double a = deeper * w * w / 9.8;
  EXPECT_EQ(wavlnl(deeper, T), 6.2831853 / (a / deeper));
}

TEST(WaveLength, LinearStartsAtAOrItsRootAroundOne) {
  // a = 1 starts from x = 1, a just below from sqrt(a); both converge.
  const double T = 6.0, w = 6.2831853 / T;
  double h1 = 9.8 / (w * w);
  while (h1 * w * w / 9.8 < 1.0) h1 = std::nextafter(h1, 1e9);
  const double below = 0.999 * h1;
  for (double h : {h1, below}) EXPECT_LT(std::fabs(linear_residual(h, T, wavlnl(h, T))), 1e-6);
}

TEST(WaveLength, DegenerateArgumentsAreHandedBack) {
  EXPECT_TRUE(std::isnan(wavlen(0.0, 10.0)));
  EXPECT_TRUE(std::isnan(wavlen(-1.0, 10.0)));
  EXPECT_TRUE(std::isnan(wavlnl(0.0, 10.0)));
  EXPECT_EQ(wavlen(10.0, 0.0), 0.0);
  double L = -1.0;
  wt::WAVLEN(10.0, 10.0, L);
  EXPECT_EQ(L, wavlen(10.0, 10.0));
}

}  // namespace
