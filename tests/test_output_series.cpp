// The time series "te", the snapshots "foravs" and the profile "eh".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "output/series.hpp"

namespace wt {
namespace {

struct Lines : rec::Sink {
  std::vector<std::string> v;
  void record(std::string_view line) override { v.emplace_back(line); }
};

std::unique_ptr<State> make_state(int imax, int jmax) {
  auto s = std::make_unique<State>(Capacity{imax, jmax});
  INITAL(*s);
  return s;
}

// Level, then x velocity, then y velocity of each point: the velocities are
// the means of the two faces of the cell, the level the one of the start of
// the half step.
TEST(TimeSeries, TwoPointsOneLine) {
  auto s = make_state(12, 10);
  s->points.NPNT = 2;
  s->points.IPNT(1) = 3, s->points.JPNT(1) = 4;
  s->points.IPNT(2) = 11, s->points.JPNT(2) = 9;  // at the last column and row a point may use
  s->flow.ETA0(3, 4) = 0.125;
  s->flow.ETA(3, 4) = 9.0;  // the current level is not the one recorded
  s->velocity.U(3, 4) = 0.2, s->velocity.U(4, 4) = 0.4;
  s->velocity.V(3, 4) = -0.1, s->velocity.V(3, 5) = -0.3;
  s->flow.ETA0(11, 9) = -1.5;
  s->velocity.U(11, 9) = 1.0, s->velocity.U(12, 9) = 2.0;
  s->velocity.V(11, 9) = 0.5, s->velocity.V(11, 10) = 0.25;
  Lines out;
  write_time_series(out, s->points, s->flow, s->velocity);
  ASSERT_EQ(out.v.size(), 1u);
  EXPECT_EQ(out.v[0],
            "    0.1250   -1.5000    0.3000    1.5000   -0.2000    0.3750");
  EXPECT_EQ(out.v[0].size(), 60u);
  EXPECT_DOUBLE_EQ(s->points.PU(2), 1.5);
  EXPECT_DOUBLE_EQ(s->points.PV(1), -0.2);
}

TEST(TimeSeries, NegativePointCountGivesAnEmptyLine) {
  auto s = make_state(12, 10);
  s->points.NPNT = -3;
  Lines out;
  write_time_series(out, s->points, s->flow, s->velocity);
  EXPECT_EQ(out.v, std::vector<std::string>{""});
}

// 200 points: 600 values of 10 columns on one line of 6000 characters.
TEST(TimeSeries, FullCapacityStaysOnOneLine) {
  auto s = make_state(12, 10);
  s->points.NPNT = NPMAX;
  for (int k = 1; k <= NPMAX; ++k) s->points.IPNT(k) = 1 + k % 11, s->points.JPNT(k) = 1 + k % 9;
  Lines out;
  write_time_series(out, s->points, s->flow, s->velocity);
  ASSERT_EQ(out.v.size(), 1u);
  EXPECT_EQ(out.v[0].size(), 6000u);
}

// I0 = 20, I1 = 200: rows of 180 values, 22 lines of 8 and one of 4.
TEST(Snapshot, HeaderAndRowLayout) {
  auto s = make_state(225, 12);
  s->ib = IndexBlock{1, 20, 200, 223, 1, 3, 6, 10};
  s->lp.TIME = 100.5;
  for (int j = 1; j <= 12; ++j)
    for (int i = 1; i <= 225; ++i) s->flow.ETA(i, j) = 0.001 * i + j;
  Lines out;
  write_snapshot(out, s->flow, s->ib, s->lp.TIME);
  ASSERT_EQ(out.v.size(), 1u + 3u * 23u);
  EXPECT_EQ(out.v[0], "  100.5000       180         3");
  for (int r = 0; r < 3; ++r) {
    const int j = 3 + r;
    for (int l = 0; l < 23; ++l) {
      const std::string& line = out.v[1 + 23 * r + l];
      EXPECT_EQ(line.size(), l < 22 ? 80u : 40u);
    }
    // first value of the row is ETA(I0, J), last ETA(I1-1, J)
    EXPECT_EQ(out.v[1 + 23 * r].substr(0, 10), rec::format("(F10.5)", s->flow.ETA(20, j)));
    EXPECT_EQ(out.v[1 + 23 * r + 22].substr(30, 10), rec::format("(F10.5)", s->flow.ETA(199, j)));
  }
  EXPECT_EQ(out.v[1], "   3.02000   3.02100   3.02200   3.02300   3.02400   3.02500   3.02600   3.02700");
}

TEST(Snapshot, EmptyWindow) {
  auto s = make_state(12, 10);
  s->ib = IndexBlock{1, 5, 5, 10, 1, 4, 6, 8};  // I1 = I0: each row an empty line
  Lines out;
  write_snapshot(out, s->flow, s->ib, s->lp.TIME);
  EXPECT_EQ(out.v, (std::vector<std::string>{"    0.0000         0         2", "", ""}));
  s->ib = IndexBlock{1, 5, 8, 10, 1, 6, 6, 8};  // J1 = J0: the header alone
  out.v.clear();
  write_snapshot(out, s->flow, s->ib, s->lp.TIME);
  EXPECT_EQ(out.v, (std::vector<std::string>{"    0.0000         3         0"}));
}

// J0 = 23, J1 = 163: the profile runs along row 93; one 75-character line
// per column IS..IE with the depth, the three wave heights and the three
// mean levels.
TEST(Profile, CentreRowLines) {
  auto s = make_state(225, 185);
  s->ib = IndexBlock{2, 11, 200, 5, 1, 23, 163, 183};
  s->su.RLG = 1.6, s->su.RLH = 4.004;
  s->lp.N1 = 400, s->lp.N2 = 200;
  for (int i = 1; i <= 225; ++i) {
    s->depths.DEP(i, 93) = 10.0 - 0.5 * i;
    s->waves.HMEAN(i, 93) = 0.5;
    s->level.SIGMA(i, 93) = 0.25;
    s->level.ERMS(i, 93) = 0.3;
    s->level.SUM1(i, 93) = 4.0 * i;
    s->level.SUM2(i, 93) = -1.0;
    s->level.EAVG(i, 93) = 0.0112 * i;
    s->depths.DEP(i, 92) = 99.0;  // a neighbouring row that must not appear
  }
  Lines out;
  write_profile(out, s->depths, s->waves, s->level, s->lp, s->ib, s->su);
  const std::vector<std::string> expected = {
      "    2    9.0000    0.8000    1.0010    1.2012  0.20E-01 -0.50E-02  0.22E-01",
      "    3    8.5000    0.8000    1.0010    1.2012  0.30E-01 -0.50E-02  0.34E-01",
      "    4    8.0000    0.8000    1.0010    1.2012  0.40E-01 -0.50E-02  0.45E-01",
      "    5    7.5000    0.8000    1.0010    1.2012  0.50E-01 -0.50E-02  0.56E-01",
  };
  EXPECT_EQ(out.v, expected);
  for (const std::string& line : out.v) EXPECT_EQ(line.size(), 75u);
}

TEST(Profile, OddSumRoundsDownAndEmptyRange) {
  auto s = make_state(12, 10);
  s->ib = IndexBlock{3, 3, 8, 3, 1, 4, 7, 8};  // (4 + 7)/2 = 5
  s->lp.N1 = 1, s->lp.N2 = 1;
  s->depths.DEP(3, 5) = 1.0;
  s->depths.DEP(3, 6) = 2.0;
  Lines out;
  write_profile(out, s->depths, s->waves, s->level, s->lp, s->ib, s->su);
  ASSERT_EQ(out.v.size(), 1u);
  EXPECT_EQ(out.v[0].substr(0, 15), "    3    1.0000");
  s->ib.IE = 2;  // IE < IS
  out.v.clear();
  write_profile(out, s->depths, s->waves, s->level, s->lp, s->ib, s->su);
  EXPECT_TRUE(out.v.empty());
}

}  // namespace
}  // namespace wt
