// Absorbing layers: the cosh profile in the side layers and corner blocks,
// their existence and wet-reference rules, and the face values.
#include <gtest/gtest.h>

#include <cmath>

#include "model/grid.hpp"
#include "model/state.hpp"
#include "solver/absorbing.hpp"

namespace wt {
namespace {

constexpr int kI = 30, kJ = 24;
constexpr double kDX = 2.0;

struct Layers {
  Depths dep{Capacity{kI, kJ}};
  Field &DEP = dep.DEP, &FD = dep.FD, &FDX = dep.FDX, &FDY = dep.FDY;
  IndexBlock ib{1, 11, 24, 28, 2, 6, 18, 22};
  explicit Layers(double depth = 9.8, double file_fd = 0.0) {
    DEP.fill(depth);
    FD.fill(file_fd);
  }
  void run() { CALDMP(dep, ib, Mesh{kDX, kDX, {}}, 0.0, 2.0); }
};

// The profile from theory: 2.0 * 0.2137 * sqrt(9.8/h) * (cosh t - 1).
double profile(double t, double h) { return 2.0 * 0.2137 * std::sqrt(9.8 / h) * (std::cosh(t) - 1.0); }

TEST(SetupAbsorbing, WestLayerProfile) {
  // IS = 1, I0 = 11: columns 1..10, W = 9 DX.
  Layers L;
  L.run();
  const int j = 10;
  EXPECT_EQ(L.FD(10, j), 0.0);
  EXPECT_NEAR(L.FD(4, j), profile(2.0, 9.8), 1e-13);  // d = 6 DX: t = 2
  EXPECT_NEAR(L.FD(7, j), profile(1.0, 9.8), 1e-13);
  EXPECT_NEAR(L.FD(1, j), 3.8755, 5e-5);              // outer edge, href 9.8
  EXPECT_EQ(L.FD(11, j), 0.0);                        // inner area keeps the file value
  for (int i = 1; i < 10; ++i) EXPECT_LT(L.FD(i + 1, j), L.FD(i, j));
}

TEST(SetupAbsorbing, OuterEdgeValueByReferenceDepth) {
  struct Case {
    double href, expected;
  } cases[] = {{9.8, 3.8755}, {4.9, 5.4808}, {2.45, 2.0 * 3.8755}};
  for (const Case& c : cases) {
    Layers L(c.href);
    L.run();
    EXPECT_NEAR(L.FD(1, 10), c.expected, 5e-4 * c.expected) << c.href;
    EXPECT_NEAR(L.FD(1, 10), profile(3.0, c.href), 1e-12) << c.href;
  }
}

TEST(SetupAbsorbing, EastSouthAndNorthLayers) {
  Layers L;
  L.run();
  // East: columns I1 = 24..IE = 28, d from column 24, W = 4 DX.
  EXPECT_EQ(L.FD(24, 10), 0.0);
  EXPECT_NEAR(L.FD(26, 10), profile(1.5, 9.8), 1e-13);
  EXPECT_NEAR(L.FD(28, 10), profile(3.0, 9.8), 1e-13);
  // South: rows JS = 2..J0-1 = 5, d from row 5, W = 3 DY.
  EXPECT_EQ(L.FD(15, 5), 0.0);
  EXPECT_NEAR(L.FD(15, 4), profile(1.0, 9.8), 1e-13);
  EXPECT_NEAR(L.FD(15, 2), profile(3.0, 9.8), 1e-13);
  // North: rows J1 = 18..JE = 22, d from row 18, W = 4 DY.
  EXPECT_EQ(L.FD(15, 18), 0.0);
  EXPECT_NEAR(L.FD(15, 20), profile(1.5, 9.8), 1e-13);
  // Outside the index block: the file values.
  EXPECT_EQ(L.FD(29, 10), 0.0);
  EXPECT_EQ(L.FD(15, 1), 0.0);
  EXPECT_EQ(L.FD(15, 23), 0.0);
}

TEST(SetupAbsorbing, CornerBlocksUseTheDistanceFromTheInnerCornerAndAreCapped) {
  Layers L;
  L.run();
  // North-east block: columns 24..28, rows 18..22, from (24,18), W = 4 DX
  // (the east layer's, although the north layer is as wide).
  EXPECT_EQ(L.FD(24, 18), 0.0);
  EXPECT_NEAR(L.FD(25, 19), profile(3.0 * std::sqrt(2.0) / 4.0, 9.8), 1e-13);
  EXPECT_NEAR(L.FD(28, 22), profile(3.0, 9.8), 1e-13);  // d = 4 sqrt2 DX > W: capped
  EXPECT_NEAR(L.FD(28, 21), profile(3.0, 9.8), 1e-13);
  // South-west block: columns 1..10, rows 2..5, from (10,5), W = 9 DX (the
  // west layer's, not the south layer's 3 DY).
  EXPECT_EQ(L.FD(10, 5), 0.0);
  EXPECT_NEAR(L.FD(10, 2), profile(1.0, 9.8), 1e-13);
  EXPECT_NEAR(L.FD(7, 2), profile(std::sqrt(2.0), 9.8), 1e-13);
  // South-east from (24,5), north-west from (10,18).
  EXPECT_NEAR(L.FD(28, 5), profile(3.0, 9.8), 1e-13);
  EXPECT_NEAR(L.FD(10, 21), profile(1.0, 9.8), 1e-13);
}

TEST(SetupAbsorbing, LayersWithoutWidthOrWithDryReferenceKeepTheFileValues) {
  {
    // I0 = IS + 1: no west layer and no south-west or north-west block.
    Layers L(9.8, 0.7);
    L.ib.I0 = 2;
    L.run();
    EXPECT_EQ(L.FD(1, 10), 0.7);
    EXPECT_EQ(L.FD(1, 3), 0.7);
    EXPECT_EQ(L.FD(1, 20), 0.7);
    EXPECT_NEAR(L.FD(5, 3), profile(2.0, 9.8), 1e-13);  // the south layer now starts at I0 = 2
  }
  {
    // Land at (I0, j): row j of the west layer keeps the file values; land
    // at (I1, J1): the north-east block keeps them; land at (i, J0): that
    // column of the south layer keeps them.
    Layers L(9.8, 0.7);
    L.DEP(11, 10) = -1.0;
    L.DEP(24, 18) = 0.0;
    L.DEP(15, 6) = -2.0;
    L.run();
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(L.FD(i, 10), 0.7) << i;
    EXPECT_EQ(L.FD(28, 22), 0.7);
    EXPECT_EQ(L.FD(15, 2), 0.7);
    EXPECT_NEAR(L.FD(1, 11), profile(3.0, 9.8), 1e-13);
    EXPECT_EQ(L.FD(28, 18), 0.7);  // first row of the north-east block
    EXPECT_NEAR(L.FD(28, 17), profile(3.0, 9.8), 1e-13);  // east layer row J1-1
  }
}

TEST(SetupAbsorbing, FaceValues) {
  Layers L(9.8, 0.0);
  L.DEP(15, 12) = -1.0;  // a land cell in the inner area
  L.DEP(16, 12) = -1.0;
  L.FD(14, 12) = 0.4;
  L.FD(15, 12) = 0.9;  // file value under land
  L.FD(13, 12) = 0.2;
  L.FD(15, 11) = 0.3;
  L.FD(15, 13) = 0.6;
  L.run();
  EXPECT_EQ(L.FDX(14, 12), (0.2 + 0.4) * 0.5);  // both wet: the mean
  EXPECT_EQ(L.FDX(15, 12), 0.4);                // wet west, land east: the wet cell's
  EXPECT_EQ(L.FDX(16, 12), 0.0);                // two land cells: unchanged
  EXPECT_EQ(L.FDY(15, 12), 0.3);                // wet south, land north
  EXPECT_EQ(L.FDY(15, 13), 0.6);                // land south, wet north
  EXPECT_EQ(L.FDY(14, 13), (0.4 + 0.0) * 0.5);
  // Faces only over the index block: x faces IS+1..IE of rows JS..JE.
  EXPECT_EQ(L.FDX(1, 10), 0.0);
  EXPECT_NEAR(L.FDX(2, 10), (L.FD(1, 10) + L.FD(2, 10)) * 0.5, 0.0);
  EXPECT_EQ(L.FDX(10, 1), 0.0);
  EXPECT_EQ(L.FDY(10, 2), 0.0);  // y faces start at JS+1
  EXPECT_NEAR(L.FDY(15, 3), (L.FD(15, 2) + L.FD(15, 3)) * 0.5, 0.0);
}

}  // namespace
}  // namespace wt
