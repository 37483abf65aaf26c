// Random streams, spreading parameter, distribution inversion and the
// directions of a synthesised sea.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "incident/spreading.hpp"
#include "model/stops.hpp"

namespace {

using wt::Table;

// The exact-equality checks on directions below are computed with this truncated value, so
// changing its digits changes what they expect.
constexpr double kPi = 3.14159265;

// Each stream is drawn three times from starts 200 and 100; every state is checked after each
// draw, but only the first draw's returned values are compared with decimals.
TEST(RandomStreams, FirstStatesFromTheirStarts) {
  std::int32_t phase = 200, direction = 100;
  const std::int32_t phase_states[] = {597550, 695759, 1550548};
  const std::int32_t direction_states[] = {474650, 1121250, 161172};
  double phn1 = 0.0, r1 = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double p = wt::random_phase(phase);
    const double r = wt::RNDLCG(direction);
    EXPECT_EQ(phase, phase_states[k]);
    EXPECT_EQ(direction, direction_states[k]);
    if (k == 0) phn1 = p, r1 = r;
  }
  EXPECT_NEAR(phn1, 2.2556414, 5e-8);
  EXPECT_NEAR(r1, 0.2851605, 5e-8);
}

TEST(RandomStreams, DrawsStayInsideTheUnitIntervalAtTheExtremeState) {
  // The largest state keeps 1229 I + 351750 below 2^31 - 1.
  std::int32_t I = 1664500;
  const double u = wt::RNDLCG(I);
  // The expected state is computed in 64 bits: 1229 * 1664500 + 351750 = 2046022250, which is
  // below 2147483647, and mod 1664501 it gives 350521.
  EXPECT_EQ(I, static_cast<std::int32_t>((1229LL * 1664500 + 351750) % 1664501));
  EXPECT_GE(u, 0.0);
  EXPECT_LT(u, 1.0);
  std::int32_t J = 1664500;
  EXPECT_LT(wt::random_phase(J), 6.2831853);
}

TEST(Spreading, ParameterPeaksAtThePeakFrequency) {
  const double fp = 0.1, Smax = 10.0;
  struct Case {
    double f, s;
  } cases[] = {{0.1, 10.0}, {0.05, 10.0 / 32.0}, {0.4, 10.0 / 32.0}, {0.2, 10.0 / std::pow(2.0, 2.5)}};
  for (const Case& c : cases) EXPECT_NEAR(wt::spreading_parameter(c.f, fp, Smax), c.s, 1e-12);
}

TEST(Spreading, InversionIsStrict) {
  // A flat stretch of the distribution: a draw equal to its value passes it.
  const double F[] = {0.0, 0.5, 0.5, 1.0};
  const double D = 0.1, thmin = -1.0;
  double th = 99.0;
  // A draw of 0.5 passes both entries equal to 0.5 and interpolates between the third and fourth:
  // thmin + (2 + 0/0.5)D; a draw of 0.25 gives thmin + (0 + 0.25/0.5)D.
  ASSERT_TRUE(wt::invert_distribution(F, 4, 0.5, D, thmin, th));
  EXPECT_NEAR(th, thmin + 2 * D, 1e-15);
  ASSERT_TRUE(wt::invert_distribution(F, 4, 0.25, D, thmin, th));
  EXPECT_NEAR(th, thmin + 0.5 * D, 1e-15);
  th = 99.0;
  // No entry exceeds 1.0, so inversion fails and th keeps its sentinel.
  EXPECT_FALSE(wt::invert_distribution(F, 4, 1.0, D, thmin, th));
  EXPECT_EQ(th, 99.0);
}

struct Sea {
  // Tables are indexed from 1; FRN holds the midpoints of n equal bins over 0.06..0.20, e.g. 0.074
  // for k = 1 of 5.
  explicit Sea(int n) : NS(n), FRN(n), THN(n) {
    // Frequencies spread about the peak 1/(1.05 T13) of T13 = 8.
    for (int k = 1; k <= n; ++k) FRN(k) = 0.06 + 0.14 * (k - 0.5) / n;
  }
  int NS;
  Table<double> FRN, THN;
};

TEST(Spreading, NarrowSettingsGiveThePrincipalDirection) {
  // From Smax 200 upward, every component gets the principal direction and no draw is taken; at
  // 199.9, draws are taken and directions differ.
  for (double Smax : {999.0, 250.0, 200.0}) {
    Sea sea(5);
    std::int32_t stream = 100;
    wt::DIRSPR(8.0, 30.0, Smax, sea.NS, sea.FRN, sea.THN, stream);
    EXPECT_EQ(stream, 100) << Smax;
    for (int n = 1; n <= sea.NS; ++n) EXPECT_EQ(sea.THN(n), 30.0 / 180.0 * kPi);
  }
  Sea sea(5);
  std::int32_t stream = 100;
  wt::DIRSPR(8.0, 30.0, 199.9, sea.NS, sea.FRN, sea.THN, stream);
  EXPECT_NE(stream, 100);
  EXPECT_NE(sea.THN(1), sea.THN(2));
}

TEST(Spreading, ZeroSmaxIsUniformOverTheHalfPlane) {
  Sea sea(50);
  std::int32_t stream = 100, replica = 100;
  // A replica stream drawn once per component reproduces each direction as -90° + r*180° in
  // radians, and ends in the same state.
  wt::DIRSPR(8.0, 30.0, 0.0, sea.NS, sea.FRN, sea.THN, stream);
  const double half = 90.0 / 180.0 * kPi;
  for (int n = 1; n <= sea.NS; ++n) {
    const double r = wt::RNDLCG(replica);
    EXPECT_NEAR(sea.THN(n), -half + r * 2 * half, 1e-12) << n;
  }
  EXPECT_EQ(stream, replica);
}

TEST(Spreading, DirectionsScatterSymmetricallyAboutThePrincipalOne) {
  Sea sea(1000);
  std::int32_t stream = 100;
  wt::DIRSPR(8.0, 0.0, 25.0, sea.NS, sea.FRN, sea.THN, stream);
  double sum = 0.0, sum2 = 0.0;
  for (int n = 1; n <= sea.NS; ++n) sum += sea.THN(n), sum2 += sea.THN(n) * sea.THN(n);
  const double mean = sum / sea.NS, sd = std::sqrt(sum2 / sea.NS - mean * mean);
  // The mean must lie within four standard errors of zero.
  EXPECT_LT(std::fabs(mean), 4.0 * sd / std::sqrt(sea.NS));
  EXPECT_GT(sd, 0.05);
  // Components near the peak spread least (s = Smax there).
  double near = 0.0, far = 0.0;
  int nn = 0, nf = 0;
  // With fp = 1/8.4, about 0.119, "near" spans about 0.107 to 0.131 and "far" lies below about
  // 0.071.
  const double fp = 1.0 / (8.0 * 1.05);
  for (int n = 1; n <= sea.NS; ++n) {
    const double x = sea.FRN(n) / fp;
    if (std::fabs(x - 1.0) < 0.1) near += sea.THN(n) * sea.THN(n), ++nn;
    if (x < 0.6) far += sea.THN(n) * sea.THN(n), ++nf;
  }
  EXPECT_LT(near / nn, far / nf);
}

TEST(Spreading, PrincipalDirectionOutsideTheHalfPlaneIsRefusedBeforeAnyDraw) {
  // With Smax below 200, these angles throw before any draw, so the stream keeps its start.
  for (double theta : {90.5, -91.0}) {
    Sea sea(4);
    std::int32_t stream = 100;
    try {
      wt::DIRSPR(8.0, theta, 10.0, sea.NS, sea.FRN, sea.THN, stream);
      ADD_FAILURE() << "no stop for THETA " << theta;
    } catch (const wt::CheckStop& e) {
      EXPECT_EQ(std::string(e.what()),
                " CHECK THETA: THETA = " + wt::stop_value(theta) +
                    " (calcnd_d, RECORD 3, COLUMNS 21-30) IS OUTSIDE -90..90, THE DIRECTIONS THE"
                    " SPREADING COVERS WITH Smax = 10 (calcnd_d, RECORD 4, COLUMNS 11-20) BELOW 200");
    }
    EXPECT_EQ(stream, 100);
  }
  // At the edge and without spreading it is accepted.
  Sea sea(4);
  std::int32_t stream = 100;
  EXPECT_NO_THROW(wt::DIRSPR(8.0, 90.0, 10.0, sea.NS, sea.FRN, sea.THN, stream));
  for (int n = 1; n <= sea.NS; ++n) EXPECT_TRUE(std::isfinite(sea.THN(n)));
  // 120° passes because Smax 999 means no spreading.
  EXPECT_NO_THROW(wt::DIRSPR(8.0, 120.0, 999.0, sea.NS, sea.FRN, sea.THN, stream));
}

}  // namespace
