// Phase offsets of the components along the generation line.
#include <gtest/gtest.h>

#include <cmath>

#include "incident/phase_offsets.hpp"

namespace {

using wt::Table;
using wt::Table2;

constexpr int JMAX = 20;
constexpr double DY = 2.0;

struct Line {
  Table<double> THN{3};
  Table2<double> WKB{3, JMAX}, PHY{3, JMAX};
  Line() {
    THN(1) = 0.3;
    THN(2) = -0.5;
    THN(3) = 0.0;
    for (int n = 1; n <= 3; ++n)
      for (int j = 3; j <= JMAX - 2; ++j) WKB(n, j) = 0.05 + 0.01 * n + 0.002 * j;  // shoaling line
  }
  void set(int NS, int NRP, double H1, int J0) {
    wt::set_phase_offsets(PHY, THN, WKB, NS, NRP, H1, J0, DY);
  }
  bool edge_rows_zero() const {
    for (int n = 1; n <= 3; ++n)
      for (int j : {1, 2, JMAX - 1, JMAX})
        if (PHY(n, j) != 0.0) return false;
    return true;
  }
};

TEST(PhaseOffsets, NoComponentsWriteNothing) {
  Line l;
  l.PHY(1, 5) = 7.0;
  l.set(0, 1, 10.0, 8);
  l.set(0, 2, 0.0, 8);
  EXPECT_EQ(l.PHY(1, 5), 7.0);
}

TEST(PhaseOffsets, NormalIncidenceHasNoOffsetUnderEitherRule) {
  for (int nrp : {1, 2}) {
    Line l;
    l.set(3, nrp, 10.0, 8);
    for (int j = 1; j <= JMAX; ++j) EXPECT_EQ(l.PHY(3, j), 0.0) << j;
  }
}

TEST(PhaseOffsets, StraightRuleGrowsWithTheDistanceFromJ0) {
  Line l;
  for (int j = 3; j <= JMAX - 2; ++j) l.WKB(1, j) = 0.08;
  l.set(2, 1, 10.0, 8);
  EXPECT_EQ(l.PHY(1, 8), 0.0);
  for (int j = 3; j <= JMAX - 2; ++j)
    EXPECT_NEAR(l.PHY(1, j), std::sin(0.3) * 0.08 * DY * (j - 8), 1e-14) << j;
  // A varying table is taken row by row without accumulation.
  EXPECT_NEAR(l.PHY(2, 9), std::sin(-0.5) * l.WKB(2, 9) * DY, 1e-15);
  EXPECT_NEAR(l.PHY(2, 7), -std::sin(-0.5) * l.WKB(2, 7) * DY, 1e-15);
  EXPECT_TRUE(l.edge_rows_zero());
}

TEST(PhaseOffsets, AccumulatedRuleAddsTheRowsBetween) {
  // Several spectra use it even with a boundary depth; H1 = 0 uses it too.
  for (auto [nrp, h1] : {std::pair{2, 10.0}, std::pair{1, 0.0}}) {
    Line l;
    l.WKB(1, 10) = 0.0;  // a dry row carries no phase
    l.set(3, nrp, h1, 8);
    const double f = DY * std::sin(0.3);
    EXPECT_EQ(l.PHY(1, 8), 0.0);
    EXPECT_NEAR(l.PHY(1, 10), f * (l.WKB(1, 8) + l.WKB(1, 9)), 1e-15);
    EXPECT_NEAR(l.PHY(1, 6), -f * (l.WKB(1, 6) + l.WKB(1, 7)), 1e-15);
    for (int n = 1; n <= 3; ++n) {
      const double fn = DY * std::sin(l.THN(n));
      for (int j = 3; j < JMAX - 2; ++j)
        EXPECT_NEAR(l.PHY(n, j + 1) - l.PHY(n, j), fn * l.WKB(n, j), 1e-14) << n << " " << j;
    }
    EXPECT_EQ(l.PHY(1, 11), l.PHY(1, 10));
    EXPECT_TRUE(l.edge_rows_zero());
  }
}

TEST(PhaseOffsets, BothRulesAgreeForOneWaveNumber) {
  Line a, b;
  for (Line* l : {&a, &b})
    for (int n = 1; n <= 3; ++n)
      for (int j = 3; j <= JMAX - 2; ++j) l->WKB(n, j) = 0.07;
  a.set(3, 1, 10.0, 8);
  b.set(3, 1, 0.0, 8);
  for (int n = 1; n <= 3; ++n)
    for (int j = 1; j <= JMAX; ++j) EXPECT_NEAR(a.PHY(n, j), b.PHY(n, j), 1e-13);
}

TEST(PhaseOffsets, ReferenceRowAtEitherEndOrOutside) {
  // J0 = 3: every row at or above; J0 = JMAX-2: at or below; J0 outside the
  // table: rows beyond 3..JMAX-2 add nothing.
  for (int J0 : {3, JMAX - 2, 0, JMAX + 5}) {
    SCOPED_TRACE(J0);
    Line l;
    l.set(2, 2, 0.0, J0);
    const double f = DY * std::sin(0.3);
    for (int j = 3; j < JMAX - 2; ++j)
      EXPECT_NEAR(l.PHY(1, j + 1) - l.PHY(1, j), f * l.WKB(1, j), 1e-14);
    if (J0 == 3 || J0 == 0) {
      EXPECT_EQ(l.PHY(1, 3), 0.0);  // for J0 = 0 only rows from 3 on lie between
    }
    if (J0 == JMAX - 2) {
      EXPECT_EQ(l.PHY(1, JMAX - 2), 0.0);
    }
    EXPECT_TRUE(l.edge_rows_zero());
  }
}

}  // namespace
