// Finite-difference factors and the tridiagonal line solver.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "model/grid.hpp"
#include "model/state.hpp"
#include "solver/coefdf.hpp"
#include "solver/trisol.hpp"

namespace wt {
namespace {

TEST(Coefdf, WorkedExampleUnitSpacing) {
  CoefBlock C{};
  COEFDF(0.05, 1.0, 1.0, C);
  EXPECT_DOUBLE_EQ(C[1], 0.0125);
  EXPECT_DOUBLE_EQ(C[2], 0.25);
  EXPECT_DOUBLE_EQ(C[3], 0.0125);
  EXPECT_DOUBLE_EQ(C[5], 0.025);
  EXPECT_DOUBLE_EQ(C[7], 1.0);
  EXPECT_DOUBLE_EQ(C[8], 20.0);
  EXPECT_DOUBLE_EQ(C[17], 20.0);
  EXPECT_DOUBLE_EQ(C[18], 1.0);
  EXPECT_DOUBLE_EQ(C[19], 0.25);
  EXPECT_DOUBLE_EQ(C[20], 0.25);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(C[k + 8], C[k]) << "entry " << k + 8;
}

// DT = 0.1 s, DX = DY = 2 m, every entry by hand. The divisions by 2 and the
// products with 0.25 and 0.5 are exact, so entries 1, 3, 5 (0.1/8, 0.1/16,
// 0.1/8) carry only the rounding of 0.1 and are the doubles nearest 0.0125,
// 0.00625, 0.0125, and entries 2, 7, 8, 17 to 20 are exact. Entries 4 and 6
// carry two roundings: 1/3 (2/3) is 5.55e-17 low and 0.1 is 5.55e-17 high
// (relative), so (1/3)/2/2/0.1 is exactly 5/6 (1 - 1.11e-16) =
// 0.83333333333333324081..., 7.4e-17 below the midpoint of
// 0x1.aaaaaaaaaaaaap-1 and 0x1.aaaaaaaaaaaabp-1: it rounds to
// 0.8333333333333333, one unit in the last place below the double nearest
// 5/6, and entry 6 likewise to 1.6666666666666665.
TEST(Coefdf, WorkedExampleTwoMetreSpacing) {
  CoefBlock C{};
  COEFDF(0.1, 2.0, 2.0, C);
  const double x_set[9] = {0.0,  0.0125, 0.125, 0.00625, 0x1.aaaaaaaaaaaaap-1, 0.0125,
                           0x1.aaaaaaaaaaaaap+0, 0.25, 2.5};
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(C[k], x_set[k]) << "entry " << k;
    EXPECT_EQ(C[k + 8], x_set[k]) << "entry " << k + 8;
  }
  EXPECT_EQ(C[17], 2.5);
  EXPECT_EQ(C[18], 0.25);
  EXPECT_EQ(C[19], 0.0625);
  EXPECT_EQ(C[20], 0.0625);
  EXPECT_EQ(C[4], 0.8333333333333333);
  EXPECT_NE(C[4], 5.0 / 6.0);
  EXPECT_EQ(C[6], 1.6666666666666665);
}

TEST(Coefdf, XAndYSetsFollowTheirOwnSpacing) {
  CoefBlock C{};
  COEFDF(0.02, 0.5, 0.25, C);
  EXPECT_DOUBLE_EQ(C[9], 0.02 / (4 * 0.25));
  EXPECT_DOUBLE_EQ(C[15], 16.0);
  EXPECT_DOUBLE_EQ(C[7], 4.0);
  EXPECT_DOUBLE_EQ(C[17], 1.0 / (0.5 * 0.25 * 0.02));
  EXPECT_DOUBLE_EQ(C[20], 4.0);
}

// Dense Gaussian elimination with partial pivoting, as the reference.
std::vector<double> dense_solve(std::vector<std::vector<double>> M, std::vector<double> r) {
  const int n = static_cast<int>(r.size());
  for (int c = 0; c < n; ++c) {
    int p = c;
    for (int k = c + 1; k < n; ++k)
      if (std::fabs(M[k][c]) > std::fabs(M[p][c])) p = k;
    std::swap(M[p], M[c]);
    std::swap(r[p], r[c]);
    for (int k = c + 1; k < n; ++k) {
      const double m = M[k][c] / M[c][c];
      for (int l = c; l < n; ++l) M[k][l] -= m * M[c][l];
      r[k] -= m * r[c];
    }
  }
  std::vector<double> x(n);
  for (int k = n - 1; k >= 0; --k) {
    double s = r[k];
    for (int l = k + 1; l < n; ++l) s -= M[k][l] * x[l];
    x[k] = s / M[k][k];
  }
  return x;
}

TEST(Trisol, MatchesDenseSolveOfDiagonallyDominantSystems) {
  std::mt19937 gen(12345);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Table<TriRow> T(40);
  for (int trial = 0; trial < 50; ++trial) {
    const int first = 1 + static_cast<int>(gen() % 10);
    const int last = first + static_cast<int>(gen() % 25);
    const int n = last - first + 1;
    std::vector<std::vector<double>> M(n, std::vector<double>(n, 0.0));
    std::vector<double> r(n);
    for (int k = first; k <= last; ++k) {
      TriRow& row = T(k);
      row.A = u(gen);
      row.C = u(gen);
      row.B = (u(gen) >= 0 ? 1 : -1) * (std::fabs(row.A) + std::fabs(row.C) + 0.1 + std::fabs(u(gen)));
      row.D = 10.0 * u(gen);
      const int m = k - first;
      if (m > 0) M[m][m - 1] = row.A;
      M[m][m] = row.B;
      if (m < n - 1) M[m][m + 1] = row.C;
      r[m] = row.D;
    }
    ASSERT_TRUE(TRISOL(first, last, T));
    const std::vector<double> x = dense_solve(M, r);
    for (int k = first; k <= last; ++k)
      EXPECT_NEAR(T(k).X, x[k - first], 1e-12 * (1.0 + std::fabs(x[k - first])))
          << "trial " << trial << " row " << k;
  }
}

TEST(Trisol, OneFaceLineIgnoresItsOffDiagonals) {
  Table<TriRow> T(5);
  T(3) = TriRow{1e300, 4.0, -7e200, 2.0, 0.0};
  ASSERT_TRUE(TRISOL(3, 3, T));
  EXPECT_EQ(T(3).X, 0.5);
}

TEST(Trisol, FirstSubAndLastSuperDiagonalAreNeverRead) {
  auto fill = [](Table<TriRow>& T, double a_first, double c_last) {
    T(2) = TriRow{a_first, 4.0, 1.0, 1.0, 0.0};
    T(3) = TriRow{1.0, 4.0, 1.0, 2.0, 0.0};
    T(4) = TriRow{1.0, 4.0, 1.0, 3.0, 0.0};
    T(5) = TriRow{1.0, 4.0, c_last, 4.0, 0.0};
  };
  Table<TriRow> T1(8), T2(8);
  fill(T1, 0.0, 0.0);
  fill(T2, std::numeric_limits<double>::quiet_NaN(), -3.0e150);
  ASSERT_TRUE(TRISOL(2, 5, T1));
  ASSERT_TRUE(TRISOL(2, 5, T2));
  for (int k = 2; k <= 5; ++k) EXPECT_EQ(T1(k).X, T2(k).X) << k;
  // Rows outside first..last are not touched.
  EXPECT_EQ(T1(1).X, 0.0);
  EXPECT_EQ(T1(6).X, 0.0);
}

TEST(Trisol, PivotOfExactlyTheThresholdPasses) {
  Table<TriRow> T(4);
  for (double b : {1e-7, -1e-7}) {
    T(2) = TriRow{0.0, b, 0.0, 3e-7, 0.0};
    testing::internal::CaptureStdout();
    EXPECT_TRUE(TRISOL(2, 2, T));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_DOUBLE_EQ(T(2).X, 3e-7 / b);
  }
}

TEST(Trisol, PivotJustBelowTheThresholdWarnsOnceAndLeavesXAlone) {
  const double small = std::nextafter(1e-7, 0.0);
  // Last pivot of a one-face line.
  {
    Table<TriRow> T(4);
    T(2) = TriRow{0.0, small, 0.0, 1.0, 42.0};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(TRISOL(2, 2, T));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  VERY SMALL\n");
    EXPECT_EQ(T(2).X, 42.0);
  }
  // A pivot that becomes small in the middle of a line: b(3) - m c(2)
  // = 2 - 0.5 * 4 = 0; rows after it stay uneliminated.
  {
    Table<TriRow> T(8);
    T(2) = TriRow{9.0, 2.0, 4.0, 1.0, 11.0};
    T(3) = TriRow{1.0, 2.0, 1.0, 1.0, 12.0};
    T(4) = TriRow{1.0, 5.0, 1.0, 1.0, 13.0};
    T(5) = TriRow{1.0, 5.0, 1.0, 1.0, 14.0};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(TRISOL(2, 5, T));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  VERY SMALL\n");
    EXPECT_EQ(T(3).A, 0.5);  // multiplier kept
    EXPECT_EQ(T(3).B, 0.0);
    EXPECT_EQ(T(4).A, 1.0);  // not eliminated
    EXPECT_EQ(T(4).B, 5.0);
    EXPECT_EQ(T(4).D, 1.0);
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(T(k).X, 9.0 + k) << k;
  }
}

// Lines solved side by side give each line what its own solve gives, bit
// for bit: lanes of different lengths (one of a single row), a lane whose
// pivot fails in the middle and one whose last pivot fails, each warning
// once; the other lanes complete.
TEST(Trisol, LinesSideBySideSolveAsAlone) {
  std::mt19937 gen(777);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int n = 7, len[n] = {25, 1, 13, 25, 7, 20, 3};
  std::vector<std::vector<TriRow>> sys(n);
  for (int l = 0; l < n; ++l)
    for (int r = 0; r < len[l]; ++r) {
      TriRow row{u(gen), 0.0, u(gen), 10.0 * u(gen), 0.0};
      row.B =
          (u(gen) >= 0 ? 1 : -1) * (std::fabs(row.A) + std::fabs(row.C) + 0.1 + std::fabs(u(gen)));
      sys[l].push_back(row);
    }
  // Lane 2: b(5) - m c(4) = 0 after elimination; lane 4: its last pivot 0.
  sys[2][4] = TriRow{0.0, 2.0, 4.0, 1.0, 0.0};
  sys[2][5] = TriRow{1.0, 2.0, 1.0, 1.0, 0.0};
  sys[4][6].B = 0.0;
  sys[4][6].A = 0.0;
  Table<TriRow> side(25 * kLanes);
  for (int l = 0; l < n; ++l)
    for (int r = 0; r < len[l]; ++r) side(r * kLanes + l + 1) = sys[l][r];
  bool completed[kLanes];
  testing::internal::CaptureStdout();
  TRISOL_LANES(n, len, side, completed);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  VERY SMALL\n  VERY SMALL\n");
  for (int l = 0; l < n; ++l) {
    Table<TriRow> alone(30);
    for (int r = 0; r < len[l]; ++r) alone(r + 3) = sys[l][r];
    testing::internal::CaptureStdout();
    const bool done = TRISOL(3, len[l] + 2, alone);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(completed[l], done) << "lane " << l;
    EXPECT_EQ(done, l != 2 && l != 4) << "lane " << l;
    for (int r = 0; r < len[l]; ++r) {
      const TriRow& a = alone(r + 3);
      const TriRow& b = side(r * kLanes + l + 1);
      EXPECT_EQ(a.A, b.A) << l << " " << r;
      EXPECT_EQ(a.B, b.B) << l << " " << r;
      EXPECT_EQ(a.D, b.D) << l << " " << r;
      if (done) {
        EXPECT_EQ(a.X, b.X) << l << " " << r;
      }
    }
  }
}

}  // namespace
}  // namespace wt
