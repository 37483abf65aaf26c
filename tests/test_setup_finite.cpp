// The set-up's refusal of non-finite values and the time loop's surface
// check, at the last column and the last row each of them covers: a scan
// that stopped one short would let the value through, to a later check that
// names another quantity, or to none.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/state.hpp"
#include "model/stops.hpp"
#include "run/run.hpp"
#include "setup/finite_checks.hpp"

namespace wt {
namespace {

// The capacity of a build, so that the last column and row are the
// program's own.
constexpr int kI = 124, kJ = JMAX_BUILD;
constexpr Capacity kCap{kI, kJ};
constexpr int kNS = 3;
// A column and a row well inside the grid, for the other index of a cell.
constexpr int kMidI = 60, kMidJ = 90;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Everything the set-up checks read, finite: water 1 m deep over the whole
// grid (so every x face lies between two wet cells), all else zero, an
// index block ending two cells inside the capacity as the mesh check wants.
struct Inputs {
  Depths dep{kCap};
  RowFactors rf{kCap};
  Components comp{kJ};
  Mesh mesh{1.0, 1.0, {}};
  RunParams par;
  SetupValues su;
  IndexBlock ib{1, 3, kI - 4, kI - 2, 1, 3, kJ - 4, kJ - 2};
  Inputs() {
    dep.DEP.fill(1.0);
    par.DT = 0.1;
    par.NS = kNS;
    su.HDRY = 0.01;
  }
};

// The set-up checks in the program's order; what() of the refusal, or "".
std::string refusal(const Inputs& in) {
  try {
    const DeepestCell given;
    check_finite_depths(in.dep, in.par, given);
    check_finite_damping(in.dep, in.par, in.mesh, given);
    check_finite_mesh_factors(in.mesh, in.rf, in.dep, in.par, in.su.HDRY, given);
    check_finite_components(in.comp, in.par, in.su, in.ib, in.mesh, false, given);
    check_finite_ratios(in.su, false);
  } catch (const CheckStop& e) {
    return e.what();
  }
  return "";
}

using Cell = double& (*)(Inputs&, int i, int j);
using Text = std::string (*)(const char* name, int i, int j);

std::string at_cell(const char* name, int i, int j) {
  return std::string(name) + " AT I = " + std::to_string(i) + ", J = " + std::to_string(j);
}
std::string at_face(const char* name, int i, int j) {
  return std::string("THE X-MOMENTUM FACTOR ") + name + " AT THE X FACE I = " +
         std::to_string(i) + ", J = " + std::to_string(j);
}
std::string surface_bound(const char*, int i, int j) {
  return "THE SURFACE BOUND 10 x DEP" + at_cell("", i, j) + " (DEP = 1E+308)";
}
// i: the component, j: the row.
std::string in_row(const char* name, int n, int J) {
  return std::string(name) + " OF COMPONENT " + std::to_string(n) + " IN ROW " + std::to_string(J);
}
std::string of_component(const char* name, int n, int) {
  return std::string(name) + " OF COMPONENT " + std::to_string(n);
}
std::string coefficient(const char* name, int k, int) {
  return std::string(name) + "(" + std::to_string(k) + ")";
}

// One checked quantity: the cell (i, j) of it that the test sets, the last
// column and the last row its check covers (0: it has no rows), the name
// and how its refusal names the cell. A finite value of its own (not 0)
// replaces infinity and NaN where finite input must overflow in the check.
struct Quantity {
  const char* name;
  Cell cell;
  int last_i, last_j;
  Text text;
  double finite = 0.0;
};

#define CELL(expr) \
  [](Inputs& in, [[maybe_unused]] int i, [[maybe_unused]] int j) -> double& { return expr; }

const Quantity kQuantities[] = {
    // The prepared depths and damping, over the whole grid.
    {"DEP", CELL(in.dep.DEP(i, j)), kI, kJ, at_cell},
    {"DEPX", CELL(in.dep.DEPX(i, j)), kI, kJ, at_cell},
    {"DEPY", CELL(in.dep.DEPY(i, j)), kI, kJ, at_cell},
    {"DEPC", CELL(in.dep.DEPC(i, j)), kI, kJ, at_cell},
    // The deepest cell found at the edge of the grid.
    {"DEP", CELL(in.dep.DEP(i, j)), kI, kJ, surface_bound, 1e308},
    {"FD", CELL(in.dep.FD(i, j)), kI, kJ, at_cell},
    {"FDX", CELL(in.dep.FDX(i, j)), kI, kJ, at_cell},
    {"FDY", CELL(in.dep.FDY(i, j)), kI, kJ, at_cell},
    // The coefficients, then the row factors at the x faces of the
    // computation lines: rows 2..JMAX-1, faces 2..IMAX-1 (face IMAX is the
    // closed wall at the end of every row).
    {"COEF", CELL(in.mesh.COEF[i]), 20, 0, coefficient},
    {"B' DEPX^2/(DX^2 DT)", CELL(in.rf.XDISP(i, j)), kI - 1, kJ - 1, at_face},
    {"DEPX (DEP(I,J)-DEP(I-1,J))/(6 DT DX^2)", CELL(in.rf.XGRAD(i, j)), kI - 1, kJ - 1, at_face},
    {"COEF(19) DEPX (DEP(I,J)-DEP(I-1,J))/3", CELL(in.rf.XDAMP(i, j)), kI - 1, kJ - 1, at_face},
    {"DEPX (DEP(I,J)-DEP(I-1,J))/(DT DX)", CELL(in.rf.XFLX(i, j)), kI - 1, kJ - 1, at_face},
    {"DEPX (DEPC(I,J+1)-DEPC(I,J))/(DT DY)", CELL(in.rf.XFLY(i, j)), kI - 1, kJ - 1, at_face},
    {"(DEP(I,J)-DEP(I-1,J))/DX", CELL(in.rf.XSLX(i, j)), kI - 1, kJ - 1, at_face},
    {"(DEPC(I,J+1)-DEPC(I,J))/DY", CELL(in.rf.XSLY(i, j)), kI - 1, kJ - 1, at_face},
    // The components 1..NS, and their tables over the generated rows
    // (JS..JE within 3..JMAX-2).
    {"FREQUENCY FRN", CELL(in.comp.FRN(i)), kNS, 0, of_component},
    {"AMPLITUDE AMPN", CELL(in.comp.AMPN(i)), kNS, 0, of_component},
    {"DIRECTION THN", CELL(in.comp.THN(i)), kNS, 0, of_component},
    {"PHASE PHN", CELL(in.comp.PHN(i)), kNS, 0, of_component},
    {"WAVE NUMBER WKB", CELL(in.comp.WKB(i, j)), kNS, kJ - 2, in_row},
    {"AMPLITUDE AMPB", CELL(in.comp.AMPB(i, j)), kNS, kJ - 2, in_row},
    {"PHASE OFFSET PHY", CELL(in.comp.PHY(i, j)), kNS, kJ - 2, in_row},
};

#undef CELL

// One value at one cell, with the refusal it must meet.
struct Case {
  const Quantity* q;
  int i, j;
  double value;
  std::string head;  // up to and including "IS NOT FINITE"
};

// Each quantity at its last column and, separately, at its last row (in
// column 60, or component 1 of the component tables), holding infinity and
// NaN or its own finite value.
std::vector<Case> cases() {
  std::vector<Case> out;
  for (const Quantity& q : kQuantities) {
    const int inside_i = kMidI < q.last_i ? kMidI : 1;
    std::vector<std::pair<int, int>> cells{{q.last_i, q.last_j == 0 ? 0 : kMidJ}};
    if (q.last_j != 0) cells.emplace_back(inside_i, q.last_j);
    for (const auto& [i, j] : cells)
      for (double v : q.finite != 0.0 ? std::vector<double>{q.finite} : std::vector{kInf, kNaN})
        out.push_back({&q, i, j, v, " CHECK FINITE: " + q.text(q.name, i, j) + " IS NOT FINITE"});
  }
  return out;
}

TEST(SetupFinite, TheInputsOfTheTableAreAllFinite) { EXPECT_EQ(refusal(Inputs{}), ""); }

TEST(SetupFinite, ANonFiniteValueAtTheLastColumnOrRowIsRefusedUnderItsOwnName) {
  for (const Case& c : cases()) {
    std::ostringstream value;
    value << c.value;
    SCOPED_TRACE(c.head + " (value " + value.str() + ")");
    Inputs in;
    c.q->cell(in, c.i, c.j) = c.value;
    const std::string got = refusal(in);
    EXPECT_EQ(got.substr(0, c.head.size()), c.head);
  }
}

// The time loop's check: a surface not finite, or beyond the bound ETALIM
// (10 m here), at the last column and at the last row of the grid.
TEST(SurfaceCheck, ASurfaceAtTheLastColumnOrRowStopsTheRunNamingThatCell) {
  const std::string nonfinite =
      " UNSTABLE RUN: ETA IS NOT FINITE AT NSTEP =        42  TIME =      2.1000  CELL (I,J) =";
  const std::string beyond =
      " UNSTABLE RUN: |ETA| EXCEEDS THE BOUND AT NSTEP =        42  TIME =      2.1000"
      "  CELL (I,J) =";
  const struct {
    int i, j;
    double eta;
    std::string report;
  } kCases[] = {
      {kI, kMidJ, kInf, nonfinite + "  124   90"},
      {kI, kMidJ, kNaN, nonfinite + "  124   90"},
      {kI, kMidJ, -11.0, beyond + "  124   90  ETA = -0.11000E+02  BOUND =  0.10000E+02"},
      {kMidI, kJ, kInf, nonfinite + "   60  185"},
      {kMidI, kJ, kNaN, nonfinite + "   60  185"},
      {kMidI, kJ, 11.0, beyond + "   60  185  ETA =  0.11000E+02  BOUND =  0.10000E+02"},
  };
  LoopState lp;
  lp.NSTEP = 42;
  lp.TIME = 2.1;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.report);
    Flow flow{kCap};
    check_finite_surface(flow, lp, 10.0);  // a surface at rest passes
    flow.ETA(c.i, c.j) = c.eta;
    try {
      check_finite_surface(flow, lp, 10.0);
      ADD_FAILURE() << "not stopped";
    } catch (const UnstableStop& e) {
      EXPECT_EQ(std::string(e.what()), c.report);
    }
  }
}

}  // namespace
}  // namespace wt
