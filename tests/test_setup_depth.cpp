// Depth preparation: minimum depth, smoothing, face and corner depths,
// friction, total depths.
#include <gtest/gtest.h>

#include "model/grid.hpp"
#include "model/state.hpp"
#include "setup/depth_prep.hpp"

namespace wt {
namespace {

constexpr int kI = 12, kJ = 10;

// The two parts the depth preparation writes, on a small grid, with the
// run parameters it reads.
struct Prep {
  Depths dep{Capacity{kI, kJ}};
  Breaking brk{Capacity{kI, kJ}};
  Field &DEP = dep.DEP, &DEPX = dep.DEPX, &DEPY = dep.DEPY, &DEPC = dep.DEPC, &FRX = dep.FRX,
        &FRY = dep.FRY, &DTOT = brk.DTOT, &DTOTO = brk.DTOTO;
  IndexBlock ib{2, 4, 8, 10, 2, 4, 6, 8};
  double HLIMIT2 = 0.5, HLIMIT3 = 0.1, FFHLM = 2.0, FF1 = 0.01, FF2 = 0.03;

  void run(int kaisu) {
    RunParams par;
    par.HLIMIT2 = HLIMIT2;
    par.HLIMIT3 = HLIMIT3;
    par.FFHLM = FFHLM;
    par.KAISU = kaisu;
    par.FF1 = FF1;
    par.FF2 = FF2;
    CALDEP(dep, brk, ib, par, 0.0, 0.0);
  }
};

TEST(SetupCaldep, MinimumDepthRaisesOnlyShallowWetCells) {
  struct Case {
    double dep, expected;
  } cases[] = {{0.3, 0.5}, {0.0, 0.0}, {-2.0, -2.0}, {0.5, 0.5}, {0.50001, 0.50001}, {1e-12, 0.5}};
  for (const Case& c : cases) {
    Prep d;
    d.DEP(6, 5) = c.dep;
    d.run(0);
    EXPECT_EQ(d.DEP(6, 5), c.expected) << c.dep;
  }
}

TEST(SetupCaldep, SmoothingInvariants) {
  // A uniform wet area, ragged by land, is unchanged by any number of passes.
  {
    Prep d;
    d.DEP.fill(2.5);
    d.DEP(5, 5) = -1.0;
    d.DEP(6, 5) = 0.0;
    d.DEP(7, 3) = -4.0;
    d.run(4);
    for (int j = 1; j <= kJ; ++j)
      for (int i = 1; i <= kI; ++i)
        if (d.DEP(i, j) > 0.0) {
          ASSERT_EQ(d.DEP(i, j), 2.5) << i << "," << j;
        }
    EXPECT_EQ(d.DEP(5, 5), -1.0);
    EXPECT_EQ(d.DEP(6, 5), 0.0);
  }
  // A lone wet cell keeps its depth (2d/2).
  {
    Prep d;
    d.DEP(5, 5) = 3.0;
    d.run(5);
    EXPECT_EQ(d.DEP(5, 5), 3.0);
  }
}

TEST(SetupCaldep, OnePassAppliesTheStencilTwice) {
  // Depth 4 everywhere, 10 in cell (5,5). First half into DWORK: (5,5) gets
  // (20+16)/6 = 6 and its four neighbours (8+10+12)/6 = 5; second half back:
  Prep d;
  d.DEP.fill(4.0);
  d.DEP(5, 5) = 10.0;
  d.run(1);
  EXPECT_EQ(d.DEP(5, 5), (12.0 + 20.0) / 6.0);
  EXPECT_EQ(d.DEP(6, 5), (10.0 + 4.0 + 6.0 + 4.0 + 4.0) / 6.0);
  EXPECT_EQ(d.DEP(6, 6), (8.0 + 4.0 + 5.0 + 5.0 + 4.0) / 6.0);
  EXPECT_EQ(d.DEP(7, 5), (8.0 + 4.0 + 5.0 + 4.0 + 4.0) / 6.0);
  EXPECT_EQ(d.DEP(8, 8), 4.0);
}

TEST(SetupCaldep, BorderAndOutsideCellsEnterTheMeansButAreNeverSmoothed) {
  // Index block columns 2..10, rows 2..8; column IS = 2 holds 1.0, all else 4.0
  // and column 1 (outside the block) 9.0.
  Prep d;
  d.DEP.fill(4.0);
  for (int j = 1; j <= kJ; ++j) {
    d.DEP(1, j) = 9.0;
    d.DEP(2, j) = 1.0;
  }
  Field before(kI, kJ);
  before.assign(d.DEP);
  d.run(1);
  // Cell (3,5): first half (8+4+1+4+4)/6 = 3.5, its south and north
  // neighbours too; second half with the border copied into DWORK:
  EXPECT_EQ(d.DEP(3, 5), (7.0 + 4.0 + 1.0 + 3.5 + 3.5) / 6.0);
  for (int j = 1; j <= kJ; ++j)
    for (int i = 1; i <= kI; ++i) {
      const bool inner = i >= 3 && i <= 9 && j >= 3 && j <= 7;
      if (!inner) {
        ASSERT_EQ(d.DEP(i, j), before(i, j)) << i << "," << j;
      }
    }
}

TEST(SetupCaldep, FaceAndCornerDepthsAndFriction) {
  struct Case {
    double a, b, face;
    double fr;  // friction expected at the face
  } cases[] = {
      {2.0, 0.0, 2.0, 0.01},  {0.0, 2.0, 2.0, 0.01},  {2.0, -1.0, 2.0, 0.01},
      {1.0, 3.0, 2.0, 0.01},  // exactly FFHLM: FF1
      {3.0, 4.0, 3.5, 0.03},  {0.0, -3.0, 0.0, 0.0},  // two dry cells: no depth, no friction
  };
  for (const Case& c : cases) {
    // x face between (5,9) and (6,9), outside the smoothing; y face between
    // (11,5) and (11,6), also outside it.
    Prep d;
    d.DEP(5, 9) = c.a;
    d.DEP(6, 9) = c.b;
    d.DEP(11, 5) = c.a;
    d.DEP(11, 6) = c.b;
    d.run(2);
    EXPECT_EQ(d.DEPX(6, 9), c.face) << c.a << " " << c.b;
    EXPECT_EQ(d.FRX(6, 9), c.fr) << c.a << " " << c.b;
    EXPECT_EQ(d.DEPY(11, 6), c.face) << c.a << " " << c.b;
    EXPECT_EQ(d.FRY(11, 6), c.fr) << c.a << " " << c.b;
  }
  // Corner (I,J) from the wet ones of (I-1,J-1), (I,J-1), (I-1,J), (I,J).
  Prep d;
  d.DEP(4, 8) = 1.0;
  d.DEP(5, 8) = 2.0;
  d.DEP(4, 9) = 6.0;
  d.DEP(5, 9) = -1.0;
  d.run(0);
  EXPECT_EQ(d.DEPC(5, 9), 3.0);
  EXPECT_EQ(d.DEPC(9, 3), 0.0);  // no wet cell around: left as it was
  // Faces on the west and south edge of the grid are never written.
  Prep e;
  e.DEP.fill(3.0);
  e.run(0);
  EXPECT_EQ(e.DEPX(1, 5), 0.0);
  EXPECT_EQ(e.DEPY(5, 1), 0.0);
  EXPECT_EQ(e.FRX(1, 5), 0.0);
  EXPECT_EQ(e.DEPX(2, 5), 3.0);
  EXPECT_EQ(e.DEPC(2, 2), 3.0);
  EXPECT_EQ(e.DEPC(1, 2), 0.0);
}

TEST(SetupCaldep, TotalDepthsNeverBelowHLIMIT3) {
  struct Case {
    double dep, expected;
  } cases[] = {{-3.0, 0.1}, {0.0, 0.1}, {0.1 + 1e-15, 0.1 + 1e-15}, {5.0, 5.0}};
  for (const Case& c : cases) {
    Prep d;
    d.HLIMIT2 = 0.05;
    d.DEP(1, 1) = c.dep;
    d.run(0);
    EXPECT_EQ(d.DTOT(1, 1), c.expected) << c.dep;
    EXPECT_EQ(d.DTOTO(1, 1), c.expected) << c.dep;
  }
}

}  // namespace
}  // namespace wt
