// Computation-line tables: runs of wet faces along rows (x) and columns (y).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "model/grid.hpp"
#include "model/state.hpp"
#include "model/stops.hpp"
#include "setup/lines.hpp"

namespace wt {
namespace {

using Line = std::tuple<int, int, int>;  // row (column), first face, last face

// Scans the x lines of a grid and the y lines of its transpose; both must
// give the same table. Returns the table, or the stop text.
struct Scan {
  std::vector<Line> lines;
  std::string stop;
};

// The line tables of one direction, after a scan.
Scan table(std::int32_t count, const Table<std::int32_t>& a, const Table<std::int32_t>& b,
           const Table<std::int32_t>& c) {
  for (int n = count + 1; n <= a.size(); ++n) EXPECT_EQ(a(n) + b(n) + c(n), 0);
  Scan s;
  for (int n = 1; n <= count; ++n) s.lines.emplace_back(a(n), b(n), c(n));
  return s;
}

// The depths and surface of a grid as the parts the scans read.
struct Grids {
  Grids(const Field& dep, const Field& eta)
      : depths(Capacity{dep.imax(), dep.jmax()}), flow(Capacity{dep.imax(), dep.jmax()}) {
    depths.DEP = dep;
    flow.ETA = eta;
  }
  Depths depths;
  Flow flow;
};

Scan scan_x(const Field& dep, const Field& eta, int nlmax) {
  const Grids g(dep, eta);
  Lines t(nlmax);
  try {
    BDCALX(t, g.depths, g.flow, 0.0);
  } catch (const CheckStop& e) {
    return {{}, e.what()};
  }
  return table(t.NLX, t.JLX, t.ISLX, t.IELX);
}

Scan scan_y(const Field& dep, const Field& eta, int nlmax) {
  const Grids g(dep, eta);
  Lines t(nlmax);
  try {
    BDCALY(t, g.depths, g.flow, 0.0);
  } catch (const CheckStop& e) {
    return {{}, e.what()};
  }
  return table(t.NLY, t.ILY, t.JSLY, t.JELY);
}

Field transpose(const Field& g) {
  Field t(g.jmax(), g.imax());
  for (int j = 1; j <= g.jmax(); ++j)
    for (int i = 1; i <= g.imax(); ++i) t(j, i) = g(i, j);
  return t;
}

struct Wet {
  int row, first, last;  // wet cells first..last of a row
};

TEST(SetupLines, RunsOfWetFaces) {
  constexpr int kI = 50, kJ = 20;
  struct Case {
    const char* what;
    std::vector<Wet> wet;
    std::vector<Line> expected;
    std::string stop;  // x scan stop text, with X for the routine's letter
  } cases[] = {
      {"wet cells 5..40 of row 10", {{10, 5, 40}}, {{10, 6, 40}}, ""},
      {"two adjacent wet cells", {{10, 7, 8}}, {{10, 8, 8}}, ""},
      {"wet from the first cell", {{10, 1, 30}}, {{10, 2, 30}}, ""},
      {"a dry face splits a row", {{10, 5, 19}, {10, 21, 40}}, {{10, 6, 19}, {10, 22, 40}}, ""},
      {"rows in order, then faces", {{12, 30, 33}, {3, 20, 22}, {3, 2, 9}},
       {{3, 3, 9}, {3, 21, 22}, {12, 31, 33}}, ""},
      {"open at the end of the row: ends at face IMAX-1", {{10, 30, 50}}, {{10, 31, 49}}, ""},
      {"only the last face wet: no line", {{10, 49, 50}, {11, 3, 4}}, {{11, 4, 4}}, ""},
      {"a lone wet cell", {{10, 7, 7}}, {}, " ** KEISANSEN GA NAI (BDCALX) **"},
      {"rows 1 and JMAX never scanned", {{1, 1, 50}, {kJ, 1, 50}}, {},
       " ** KEISANSEN GA NAI (BDCALX) **"},
      {"all dry", {}, {}, " ** KEISANSEN GA NAI (BDCALX) **"},
  };
  for (const Case& c : cases) {
    Field dep(kI, kJ), eta(kI, kJ);
    dep.fill(-1.0);
    for (const Wet& w : c.wet)
      for (int i = w.first; i <= w.last; ++i) dep(i, w.row) = 2.0;
    const Scan x = scan_x(dep, eta, 100);
    EXPECT_EQ(x.lines, c.expected) << c.what;
    EXPECT_EQ(x.stop, c.stop) << c.what;
    std::string ystop = c.stop;
    if (!ystop.empty()) ystop.replace(ystop.find("BDCALX"), 6, "BDCALY");
    const Scan y = scan_y(transpose(dep), transpose(eta), 100);
    EXPECT_EQ(y.lines, c.expected) << c.what << " (y)";
    EXPECT_EQ(y.stop, ystop) << c.what << " (y)";
  }
}

TEST(SetupLines, WetnessIsOfTheTotalDepth) {
  Field dep(10, 5), eta(10, 5);
  dep.fill(-1.0);
  for (int i = 3; i <= 6; ++i) dep(i, 2) = 0.5;
  eta(2, 2) = 1.5;   // land covered by the surface
  eta(5, 2) = -0.5;  // a cell drained to exactly zero total depth is dry
  EXPECT_EQ(scan_x(dep, eta, 10).lines, (std::vector<Line>{{2, 3, 4}}));
}

TEST(SetupLines, OverflowAtLineNLMAXPlusOne) {
  // Four separate runs along row 2 (and four columns) against a capacity of 3.
  Field dep(20, 5), eta(20, 5);
  for (int i : {2, 3, 6, 7, 10, 11, 14, 15}) dep(i, 2) = 1.0;
  EXPECT_EQ(scan_x(dep, eta, 3).stop, "** KEISANSEN NO KAZU GA TARINAI (BDCALX) **         4");
  EXPECT_EQ(scan_x(dep, eta, 4).lines.size(), 4u);
  EXPECT_EQ(scan_y(transpose(dep), transpose(eta), 3).stop,
            "** KEISANSEN NO KAZU GA TARINAI (BDCALY) **         4");
}

}  // namespace
}  // namespace wt
