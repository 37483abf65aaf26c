// The console picture, the time line, the centre-cell lines and the check line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "output/console.hpp"

namespace wt {
namespace {

struct Lines : rec::Sink {
  std::vector<std::string> v;
  void record(std::string_view line) override { v.emplace_back(line); }
};

const std::string kRuler = "0---------1---------2---------3---------4---------5---------6";

std::unique_ptr<State> make_state(int imax, int jmax) {
  auto s = std::make_unique<State>(Capacity{imax, jmax});
  INITAL(*s);
  s->su.HSTEP = 0.1;
  return s;
}

TEST(LevelChar, StepsAboveAndBelowZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double e, hstep;
    char c;
  } cases[] = {
      {0.05, 0.1, 'A'},  {0.1, 0.1, 'B'},   {0.25, 0.1, 'C'},   {2.5, 0.1, 'Z'},
      {10.0, 0.1, 'Z'},  {0.0, 0.1, '.'},   {-0.0, 0.1, '.'},   {-0.05, 0.1, 'a'},
      {-0.15, 0.1, 'b'}, {-2.6, 0.1, 'z'},  {-2.45, 0.1, 'y'},  {inf, 0.1, 'Z'},
      {-inf, 0.1, 'z'},  {0.3, 0.0, 'Z'},   {-0.3, 0.0, 'z'},   {0.0, 0.0, '.'},
      {1e300, 1e-300, 'Z'}, {nan, 0.1, '*'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(level_char(c.e, c.hstep), c.c) << "e = " << c.e << ", HSTEP = " << c.hstep;
}

// The full picture of the largest build: 46 rows of 56 characters, every
// fourth cell, with both rulers where J0 and J1 are printed rows.
TEST(Picture, LargestBuildRowsColumnsAndRulers) {
  auto s = make_state(225, 185);
  s->ib = IndexBlock{1, 11, 200, 223, 1, 23, 163, 183};
  for (int j = 1; j <= 185; ++j)
    for (int i = 1; i <= 225; ++i) s->flow.ETA(i, j) = 0.01 * (i % 7) - 0.02 * (j % 3);
  Lines out;
  write_picture(out, s->output, s->flow, s->ib, s->su.HSTEP);
  ASSERT_EQ(out.v.size(), 46u + 2u);
  std::vector<int> rows;
  int k = 0;
  for (int j = 183; j >= 1; j -= 4) {
    if (j == 163 || j == 23) {
      EXPECT_EQ(out.v[k], kRuler) << "ruler before row " << j;
      ++k;
    }
    const std::string& line = out.v[k++];
    ASSERT_EQ(line.size(), 56u) << "row " << j;
    for (int n = 0; n < 56; ++n) {
      const int i = 1 + 4 * n;
      EXPECT_EQ(line[n], level_char(s->flow.ETA(i, j), 0.1));
      EXPECT_EQ(s->output.PIC(i, j), line[n]);
    }
    rows.push_back(j);
  }
  EXPECT_EQ(rows.size(), 46u);
  EXPECT_EQ(rows.back(), 3);
}

// Ruler placement: only on printed rows; J0 = J1 gives two rulers.
TEST(Picture, RulerCases) {
  struct Case {
    int j0, j1;
    std::vector<std::string> expected;  // R = ruler, otherwise the row number
  } cases[] = {
      {6, 14, {"18", "R", "14", "10", "R", "6", "2"}},  // each ruler precedes its row
      {6, 10, {"18", "14", "R", "10", "R", "6", "2"}},
      {5, 14, {"18", "R", "14", "10", "6", "2"}},        // J0 = 5 is not printed
      {10, 10, {"18", "14", "R", "R", "10", "6", "2"}},  // J0 = J1: two rulers
      {7, 9, {"18", "14", "10", "6", "2"}},
  };
  for (const Case& c : cases) {
    auto s = make_state(20, 20);
    s->ib = IndexBlock{1, 3, 15, 18, 1, c.j0, c.j1, 18};
    // Each printed row carries its own row number as a level: J steps of 0.1.
    for (int j = 1; j <= 20; ++j)
      for (int i = 1; i <= 20; ++i) s->flow.ETA(i, j) = 0.1 * j - 0.05;
    Lines out;
    write_picture(out, s->output, s->flow, s->ib, s->su.HSTEP);
    std::vector<std::string> got;
    for (const std::string& line : out.v) {
      if (line == kRuler) {
        got.push_back("R");
      } else {
        ASSERT_EQ(line.size(), 5u);  // columns 1, 5, 9, 13, 17
        got.push_back(std::to_string(line[0] - 'A' + 1));
      }
    }
    EXPECT_EQ(got, c.expected) << "J0 = " << c.j0 << ", J1 = " << c.j1;
  }
}

TEST(Picture, EmptyRangesAndLongRows) {
  {
    auto s = make_state(12, 10);
    s->ib = IndexBlock{5, 5, 5, 4, 2, 3, 3, 8};  // IS > IE: every printed row is empty
    Lines out;
    write_picture(out, s->output, s->flow, s->ib, s->su.HSTEP);
    EXPECT_EQ(out.v, (std::vector<std::string>{"", ""}));
  }
  {
    auto s = make_state(12, 10);
    s->ib = IndexBlock{1, 3, 4, 10, 6, 6, 6, 5};  // JS > JE: no row at all
    Lines out;
    write_picture(out, s->output, s->flow, s->ib, s->su.HSTEP);
    EXPECT_TRUE(out.v.empty());
  }
  {
    // 100 printed columns: a line of 79 characters continued by one of 21.
    auto s = make_state(402, 4);
    s->ib = IndexBlock{1, 3, 300, 400, 2, 2, 3, 2};
    Lines out;
    write_picture(out, s->output, s->flow, s->ib, s->su.HSTEP);
    ASSERT_EQ(out.v.size(), 3u);
    EXPECT_EQ(out.v[0], kRuler);
    EXPECT_EQ(out.v[1], std::string(79, '.'));
    EXPECT_EQ(out.v[2], std::string(21, '.'));
  }
}

TEST(ProgressLines, TimeCentreAndCheckLines) {
  auto s = make_state(225, 185);
  s->ib = IndexBlock{1, 11, 200, 223, 1, 23, 163, 183};
  s->par.DT = 0.1;
  s->su.NEND = 200;
  s->lp.NSTEP = 320;
  s->lp.TIME = 320 * (0.5 * 0.1);
  const int i = 199, j = 93;  // the centre cell
  s->waves.HMEAN(i, j) = 1.23456;
  s->level.ERMS(i, j) = 0.5;
  s->level.SUM1(i, j) = 25.0;
  s->lp.N1 = 100;
  s->level.SUM2(i, j) = 3.0;
  s->lp.N2 = 40;
  s->level.EAVG(i, j) = -0.0123;

  Lines out;
  write_time_line(out, s->lp.NSTEP, s->par.DT);
  s->su.NSVE = 400;  // statistics not started
  write_centre_line(out, s->level, s->waves, s->lp, s->ib, s->su.NSVE);
  s->su.NSVE = 320;  // started at this step
  write_centre_line(out, s->level, s->waves, s->lp, s->ib, s->su.NSVE);
  write_check_line(out, s->lp.NSTEP, s->su.NEND);
  const std::vector<std::string> expected = {
      "          T=     16.00      NSTEP=       320",
      "       320   16.0000    1.2346    0.5000  0.25E+00    --     -0.12E-01",
      "       320   16.0000    1.2346    0.5000  0.25E+00  0.75E-01 -0.12E-01",
      " CHECK                 320                 200",
  };
  ASSERT_EQ(out.v, expected);
  EXPECT_EQ(out.v[0].size(), 44u);
  EXPECT_EQ(out.v[1].size(), 70u);
  EXPECT_EQ(out.v[2].size(), 70u);
  EXPECT_EQ(out.v[3].size(), 46u);
}

// The time line shows the time of the full step, (NSTEP/2)*DT, not TIME.
TEST(ProgressLines, TimeLineUsesWholeSteps) {
  auto s = make_state(12, 10);
  s->par.DT = 0.25;
  s->lp.NSTEP = 81;
  Lines out;
  write_time_line(out, s->lp.NSTEP, s->par.DT);
  EXPECT_EQ(out.v.at(0), "          T=     10.00      NSTEP=        81");
}

}  // namespace
}  // namespace wt
