// Wave-height ratios: the fixed pairs and the groupiness rule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "incident/ratios.hpp"

namespace {

using wt::Table;

const std::string kKappa = "\x83\xc8=";

struct Components {
  Table<double> FRN{8}, AMPN{8};
  int NS = 0;
  void add(double f, double a) {
    ++NS;
    FRN(NS) = f;
    AMPN(NS) = a;
  }
};

struct Result {
  double RLH, RLG;
  std::string out;
};

Result choose(int NS, int IWTP, double GAMMA, int NRP, const Components& c) {
  Result r{};
  testing::internal::CaptureStdout();
  wt::choose_ratios(NS, IWTP, GAMMA, NRP, c.FRN, c.AMPN, r.RLH, r.RLG);
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

TEST(Ratios, FixedPairsAreChosenSilently) {
  Components two;
  two.add(0.1, 1.0);
  two.add(0.12, 0.5);
  struct Case {
    int NS, IWTP;
    double GAMMA;
    int NRP;
    double RLH, RLG;
  } cases[] = {
      {1, 3, 7.0, 1, 2.828, 1.0},   // one wave, whatever the rest
      {2, 1, 0.0, 1, 4.004, 1.597}, {2, 2, 0.0, 1, 3.8, 1.565},
      {0, 1, 0.0, 1, 4.004, 1.597}, {0, 2, 0.0, 0, 3.8, 1.565},  // no components
      {2, 3, 1.0, 1, 3.8, 1.565},   {2, 3, 3.3, 2, 3.87, 1.573},
      {2, 3, 10.0, 1, 3.91, 1.576}, {2, 3, 20.0, 1, 3.93, 1.577},
      {0, 3, 0.0, 0, 3.8, 1.565},   // type 3 without components or a file: the GAMMA = 1 pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "NS=" << c.NS << " IWTP=" << c.IWTP << " GAMMA=" << c.GAMMA);
    const Result r = choose(c.NS, c.IWTP, c.GAMMA, c.NRP, two);
    EXPECT_EQ(r.RLH, c.RLH);
    EXPECT_EQ(r.RLG, c.RLG);
    EXPECT_EQ(r.out, "");
  }
}

TEST(Ratios, OtherShapesGoToTheGroupinessRule) {
  Components one;
  one.add(0.1, 1.0);
  // GAMMA is compared exactly: 3.31 is no tabulated shape. A single component
  // is perfectly grouped (kappa = 1).
  const Result r = choose(3, 3, 3.31, 1, one);
  EXPECT_NEAR(r.RLH, 4.0056, 1e-6);
  EXPECT_NEAR(r.RLG, 1.5795, 1e-6);
  EXPECT_EQ(r.out, kKappa + " 1.00  RLH= 4.01  RLG= 1.58\n");
  const Result t = choose(3, 4, 3.3, 1, one);  // an unknown type
  EXPECT_EQ(t.RLH, r.RLH);
}

TEST(Ratios, NoEnergyCountsAsNoGrouping) {
  Components none;
  Components silent;
  silent.add(0.1, 0.0);
  Components still;
  still.add(0.0, 1.0);
  for (const Components* c : {&none, &silent, &still}) {
    double RLH, RLG;
    testing::internal::CaptureStdout();
    wt::CALKAP(c->FRN, c->AMPN, c->NS, RLH, RLG);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kKappa + " 0.00  RLH= 3.46  RLG= 1.49\n");
    EXPECT_EQ(RLH, 3.459);
    EXPECT_EQ(RLG, 1.493);
  }
  // A component file without components and of type 3 with its own GAMMA.
  EXPECT_EQ(choose(0, 3, 2.5, 1, none).RLH, 3.459);
}

TEST(Ratios, GroupinessGrowsWithNarrowerSpectraAndIgnoresScale) {
  // Two equal components beat at the difference frequency; the narrower the
  // pair, the closer the correlation at the mean period stays to one.
  auto kappa_of = [](double df, double scale) {
    Components c;
    c.add(0.1 - df / 2, scale);
    c.add(0.1 + df / 2, scale);
    double RLH, RLG;
    testing::internal::CaptureStdout();
    wt::CALKAP(c.FRN, c.AMPN, c.NS, RLH, RLG);
    testing::internal::GetCapturedStdout();
    return RLH;
  };
  // For two equal components kappa = |cos(pi T01 df)|, T01 = 1/0.1.
  const double k = std::fabs(std::cos(3.14159265 * 10.0 * 0.02));
  EXPECT_NEAR(kappa_of(0.02, 1.0), ((0.5786 * k - 1.385) * k + 1.353) * k + 3.459, 1e-6);
  EXPECT_GT(kappa_of(0.01, 1.0), kappa_of(0.04, 1.0));
  EXPECT_EQ(kappa_of(0.02, 3.0), kappa_of(0.02, 1.0));
}

}  // namespace
