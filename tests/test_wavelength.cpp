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

// One Newton step on L - L0 sqrt((L^2 + b)/(L^2 + c)) = 0, written from the
// phase-speed relation (b = (2 pi)^2 h^2 / 15, c = 0.4 (2 pi)^2 h^2).
double newton_step(double h, double T, double L) {
  const double L0 = std::sqrt(9.8 * h) * T, tp2 = 6.2831853 * 6.2831853;
  const double b = tp2 / 15.0 * h * h, c = 0.4 * tp2 * h * h;
  const double g = std::sqrt((L * L + b) / (L * L + c));
  const double dg = L * (c - b) / ((L * L + c) * (L * L + c)) / g;
  return L - (L - L0 * g) / (1.0 - L0 * dg);
}

TEST(WaveLength, TenByTenStopsAfterThreeSteps) {
  const double h = 10.0, T = 10.0;
  double L[4] = {std::sqrt(9.8 * h) * T};
  for (int k = 1; k <= 3; ++k) L[k] = newton_step(h, T, L[k - 1]);
  EXPECT_GT(std::fabs(1.0 - L[2] / L[1]), 5e-4);   // the second step still moves
  EXPECT_LE(std::fabs(1.0 - L[3] / L[2]), 5e-4);   // the third one stops
  EXPECT_NEAR(wavlen(h, T), L[3], 1e-9 * L[3]);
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
