// x-momentum line system: rows, dry neighbours, the split at the generation
// line, and the solved line.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "model/lanes.hpp"
#include "model/state.hpp"
#include "solver/coefdf.hpp"
#include "solver/momlnx.hpp"
#include "solver/momlny.hpp"
#include "solver/row_factors.hpp"
#include "solver/trisol.hpp"

namespace wt {
namespace {

constexpr int NI = 14, NJ = 10;
constexpr int GEN = 6;  // generation column of the fixtures
constexpr int ROW = 5;  // row of the line under test

std::unique_ptr<State> make_state() {
  auto s = std::make_unique<State>(Capacity{NI, NJ});
  s->mesh.DX = 0.5;
  s->mesh.DY = 0.4;
  s->par.DT = 0.05;
  s->su.HDRY = 0.0;
  s->ib.I0 = GEN;
  COEFDF(s->par.DT, s->mesh.DX, s->mesh.DY, s->mesh.COEF);
  return s;
}

// Sloping bottom (deeper to the east and to the south), its face and corner
// depths, friction, viscosity and damping.
void lay_bottom(State& s) {
  for (int j = 1; j <= NJ; ++j)
    for (int i = 1; i <= NI; ++i) s.depths.DEP(i, j) = 1.5 + 0.08 * i - 0.03 * j;
  for (int j = 1; j <= NJ; ++j)
    for (int i = 1; i <= NI; ++i) {
      s.depths.DEPX(i, j) = 0.5 * (s.depths.DEP(i - 1, j) + s.depths.DEP(i, j));
      s.depths.DEPC(i, j) = 1.5 + 0.08 * (i - 0.5) - 0.03 * (j - 0.5);
      s.depths.FRX(i, j) = 0.01;
      s.breaking.VISX(i, j) = 0.02 + 0.001 * i;
      s.depths.FDX(i, j) = 0.05 + 0.01 * j;
    }
}

// A smooth wave field at every level, y terms from the y-flux as the
// predictor forms them, and incident fields of their own.
void lay_flow(State& s) {
  for (int j = 0; j <= NJ + 1; ++j)
    for (int i = 0; i <= NI + 1; ++i) {
      if (i < 1 || i > NI || j < 1 || j > NJ) continue;
      s.flow.ETA(i, j) = 0.05 * std::sin(0.7 * i + 0.3 * j) + 0.01 * std::cos(1.3 * i);
      s.flow.ETA0(i, j) = 0.045 * std::sin(0.7 * i + 0.3 * j - 0.2);
      s.flow.P(i, j) = 0.1 * std::cos(0.5 * i - 0.2 * j);
      s.flow.Q(i, j) = 0.05 * std::sin(0.4 * i + 0.6 * j);
      s.flow.QOLD(i, j) = 0.04 * std::sin(0.4 * i + 0.6 * j - 0.1);
      s.incident.EINC(i, j) = 0.02 * std::cos(0.3 * j + 0.1 * i);
      s.incident.EINCO(i, j) = 0.018 * std::cos(0.3 * j + 0.1 * i - 0.1);
      s.incident.PINC(i, j) = 0.03 * std::cos(0.2 * j - 0.1 * i);
      s.incident.PINCO(i, j) = 0.027 * std::cos(0.2 * j - 0.1 * i - 0.1);
      s.incident.QINC(i, j) = 0.01 * std::sin(0.5 * j);
      s.incident.QINCO(i, j) = 0.009 * std::sin(0.5 * j - 0.1);
    }
  for (int j = 1; j < NJ; ++j)
    for (int i = 1; i <= NI; ++i)
      s.flow.YTERM(i, j) = s.mesh.COEF[9] * ((s.flow.Q(i, j + 1) - s.flow.Q(i, j)) +
                                             (s.flow.QOLD(i, j + 1) - s.flow.QOLD(i, j)));
}

MomentumXFields fields(State& s, int I0) {
  // The row factors from the depths as the test has laid them.
  form_row_factors(s.factors, s.depths, s.mesh, s.par.DT);
  return momentum_x_fields(s.flow, s.incident, s.depths, s.factors, s.breaking, s.mesh, s.su.HDRY,
                           s.par.DT, I0);
}

TriRow row_of(State& s, int i, int j, int I0 = GEN) {
  TriRow r;
  momlnx_row(fields(s, I0), i, j, r);
  return r;
}

bool same_row(const TriRow& x, const TriRow& y) {
  return x.A == y.A && x.B == y.B && x.C == y.C && x.D == y.D;
}

// The dispersion constants as both row builders carry them, to the last
// bit. B' = 1/3 + 1/15 is 0x1.9999999999999p-2 = 0.39999999999999997, one
// unit in the last place below 0.4, and gB = 9.8 * (1/15) is
// 0x1.4e81b4e81b4e8p-1 = 0.6533333333333333, one unit below 9.8/15. On a
// still, flat bottom of depth h = 1 m with DX = DY = 1 m, DT = 2^-30 s and
// no friction, viscosity or damping:
//   a = c = -B' h^2/(DX^2 DT) - 9.8 (DT/4) D = -B' 2^30 - 2.3e-9, which rounds
//     to -B' 2^30 = -0x1.9999999999999p+28 (the tail is below half a unit of
//     the last place, 3e-8); with 0.4 it would be -429496729.6;
//   b = 2B' h^2/(DX^2 DT) + 1/DT + 9.8 (DT/2) D = 2^30 (2B' + 1) + 4.6e-9,
//     which rounds to 2^30 * 1.7999999999999998 = 0x1.cccccccccccccp+30
//     (with 0.4: 0x1.ccccccccccccdp+30);
//   and a surface of 1 m in the one cell i+1 (j+1 for the y row) leaves of d
//   only the third derivative along the line, gB h^3 * 1/DX^3 = gB.
TEST(Momlnx, DispersionConstantsInDoublePrecision) {
  for (bool x : {true, false}) {
    SCOPED_TRACE(x ? "x row" : "y row");
    auto s = std::make_unique<State>(Capacity{9, 9});
    s->mesh.DX = s->mesh.DY = 1.0;
    s->par.DT = 0x1p-30;
    s->su.HDRY = 0.0;
    COEFDF(s->par.DT, s->mesh.DX, s->mesh.DY, s->mesh.COEF);
    for (Field* f : {&s->depths.DEP, &s->depths.DEPX, &s->depths.DEPY, &s->depths.DEPC})
      f->fill(1.0);
    const int nowhere = -10;  // no generation line
    TriRow r;
    if (x) {
      s->flow.ETA(6, 5) = 1.0;
      momlnx_row(fields(*s, nowhere), 5, 5, r);
    } else {
      s->flow.ETA(5, 6) = 1.0;
      momlny_row(momentum_y_fields(s->flow, s->incident, s->depths, s->breaking, s->mesh,
                                   s->su.HDRY, s->par.DT, nowhere),
                 5, 5, r);
    }
    EXPECT_EQ(r.A, -0x1.9999999999999p+28);
    EXPECT_EQ(r.C, -0x1.9999999999999p+28);
    EXPECT_EQ(r.B, 0x1.cccccccccccccp+30);
    EXPECT_EQ(r.D, 0x1.4e81b4e81b4e8p-1);
  }
}

// A worked row: face (6,5) with DX = 0.5 m != DY = 0.4 m, DT = 0.05 s, a
// bottom sloping along and across the line, friction, eddy viscosity and
// damping, the two cells north of the face dry (so P(6,6) counts as P(6,5))
// and the second cell west of it dry. The hand values are those of this
// calculation in 40 digits, written from the equations of the row (dry
// neighbours replaced, then the coefficients and the nine terms of d):
//
//   from decimal import Decimal as D, getcontext
//   getcontext().prec = 40
//   DX, DY, DT = D("0.5"), D("0.4"), D("0.05")
//   g, Bp, gB = D("9.8"), D(1)/3 + D(1)/15, D("9.8")/15
//   C1, C2, C3, C5 = DT/(4*DX), 1/(4*DX), DT/(4*DX*DX), DT/(2*DX*DX)
//   C7, C8, C10, C15 = 1/(DX*DX), 1/(DX*DX*DT), 1/(4*DY), 1/(DY*DY)
//   C17, C18, C19 = 1/(DX*DY*DT), 1/(DX*DY), 1/(4*DX*DX)
//   Ec, Ew, Ee, Es, Ews = D("0.047"), D("0.031"), D("0.012"), D("0.026"), D("0.018")
//   En, Ewn, Eww = Ec, Ew, Ew                    # (6,6), (5,6), (4,5) dry
//   E0c, E0w = D("0.041"), D("0.025")
//   Pc, Pw, Pe, Ps = D("0.11"), D("0.07"), D("0.16"), D("0.09")
//   Pn = Pc                                       # (5,6) and (6,6) dry
//   Qsw, Qs, Qnw, Qn = D("0.021"), D("0.034"), D("-0.008"), D("0.012")
//   QOsw, QOs, QOnw, QOn = D("0.018"), D("0.029"), D("-0.006"), D("0.010")
//   YTc, YTw = D("0.0013"), D("-0.0007")
//   DEPc, DEPw, hP, DEPCs, DEPCn = D("1.35"), D("1.20"), D("1.275"), D("1.225"), D("1.275")
//   FR, nu, mu = D("0.02"), D("0.015"), D("0.3")
//   dh, dC = DEPc - DEPw, DEPCn - DEPCs
//   Dt, Dcw, Dcc = hP + (Ew + Ec)/2, Ew + DEPw, Ec + DEPc
//   Dn, Ds = DEPCn + (Ew + Ec + Ewn + En)/4, DEPCs + (Ew + Ec + Ews + Es)/4
//   etaP, Qb = (Ew + Ec)/2, (Qsw + Qs + Qnw + Qn)/4
//   F = FR*(Pc*Pc + Qb*Qb).sqrt()/(4*Dt*Dt)
//   dxxP, dyyP = Pe - 2*Pc + Pw, Pn - 2*Pc + Ps
//   dxyQ, dxyQO = Qn - Qnw - Qs + Qsw, QOn - QOnw - QOs + QOsw
//   dyQ, dyQO = ((Qn + Qnw) - (Qsw + Qs))/2, ((QOn + QOnw) - (QOsw + QOs))/2
//   dxQ, dxQO = ((Qn + Qs) - (Qnw + Qsw))/2, ((QOn + QOs) - (QOnw + QOsw))/2
//   a = (-C2*(Pw + Pc)/Dcw - Bp*hP**2/(DX**2*DT) + hP*dh/(6*DT*DX**2) - g*C3*Dt - C7*nu/2
//        + mu*(C19*hP*dh/3 - Bp/2*C7*hP**2))
//   b = (2*Bp*hP**2/(DX**2*DT) + 1/DT + g*C5*Dt + C2*((Pe + Pc)/Dcc - (Pw + Pc)/Dcw)
//        + C10*((Qn + Qnw)/Dn - (Qsw + Qs)/Ds) + F + C7*nu + mu*(Bp*C7*hP**2 + D("0.5")))
//   c = (C2*(Pe + Pc)/Dcc - Bp*hP**2/(DX**2*DT) - hP*dh/(6*DT*DX**2) - g*C3*Dt - C7*nu/2
//        - mu*(Bp/2*C7*hP**2 + C19*hP*dh/3))
//   d = sum([(1/DT - F)*Pc,
//            Bp*hP**2*(C17*(dxyQ - dxyQO) - C8*dxxP),
//            gB*hP**3*((2*(Ew - Ec) + En + Es - Ewn - Ews)/(DX*DY**2)
//                      + (3*(Ew - Ec) + Ee - Eww)/DX**3),
//            hP*dh/(DT*DX)*((dyQ - dyQO)/(6*DY) - (Pe - Pw)/(6*DX))
//            + hP*dC/(DT*DY)*(dxQ - dxQO)/(6*DX),
//            gB*hP**2*(dh/DX*(((En + Ewn + Es + Ews)/2 - 2*etaP)/DY**2
//                             + 2*((Ee + Ec + Eww + Ew)/2 - 2*etaP)/DX**2)
//                      + dC/DY*(En - Ewn - Es + Ews)/2/(DX*DY)),
//            -(g/DX)*Dt*(E0c - E0w - C1*dxxP - YTc + YTw),
//            -C10*(Pn*(Qn + Qnw)/Dn - Ps*(Qsw + Qs)/Ds),
//            nu*C15*dyyP + C7*nu*dxxP/2,
//            -mu*(Pc/2 - hP*(Bp*hP*(C7*dxxP/2 + C18*dxyQ) + dh*(C19*(Pe - Pw)/3 + C18*dyQ/6)
//                            + C18*dC*dxQ/6))])
//
// The nine terms of d are 2.19996, -0.39015, -0.861237, -0.239063,
// -0.0758056, -0.354123, 0.00225487, -0.001575 and -0.00500587: each one
// far above the tolerance. The y row of the same stencil transposed (cell
// (i,j) to (j,i), DX = 0.4 m and DY = 0.5 m, face (5,6) of column 5) is the
// same row.
TEST(Momlnx, WorkedRowWithDryNeighboursAndFriction) {
  const double A = -50.587996291632819, B = 126.31638881051873, C = -55.556499352183250,
               D = 0.27526092379681761;
  for (bool x : {true, false}) {
    SCOPED_TRACE(x ? "x row of face (6,5)" : "y row of face (5,6), the stencil transposed");
    auto s = std::make_unique<State>(x ? Capacity{10, 9} : Capacity{9, 10});
    s->mesh.DX = x ? 0.5 : 0.4;
    s->mesh.DY = x ? 0.4 : 0.5;
    s->par.DT = 0.05;
    s->su.HDRY = 0.0;
    COEFDF(s->par.DT, s->mesh.DX, s->mesh.DY, s->mesh.COEF);
    // Cell or face (i,j) of the x stencil: (i,j) of the x state, (j,i) of the y state.
    auto at = [&](Field& fx, Field& fy, int i, int j) -> double& {
      return x ? fx(i, j) : fy(j, i);
    };
    Flow& f = s->flow;
    Depths& d = s->depths;
    for (auto [i, j, h] : {std::tuple{5, 4, 1.10}, {6, 4, 1.25}, {5, 5, 1.20}, {6, 5, 1.35},
                           {7, 5, 1.42}, {4, 5, 0.0}, {5, 6, 0.0}, {6, 6, 0.0}})
      at(d.DEP, d.DEP, i, j) = h;
    at(d.DEPX, d.DEPY, 6, 5) = 1.275;
    at(d.DEPC, d.DEPC, 6, 5) = 1.225;
    at(d.DEPC, d.DEPC, 6, 6) = 1.275;
    at(d.FRX, d.FRY, 6, 5) = 0.02;
    at(s->breaking.VISX, s->breaking.VISY, 6, 5) = 0.015;
    at(d.FDX, d.FDY, 6, 5) = 0.3;
    // The dry cells hold a surface of their own, and the face between the
    // two dry cells north a flux of its own: the row must read neither.
    for (auto [i, j, e] : {std::tuple{6, 5, 0.047}, {5, 5, 0.031}, {7, 5, 0.012}, {6, 4, 0.026},
                           {5, 4, 0.018}, {4, 5, -0.02}, {5, 6, 0.5}, {6, 6, 0.7}})
      at(f.ETA, f.ETA, i, j) = e;
    at(f.ETA0, f.ETA0, 6, 5) = 0.041;
    at(f.ETA0, f.ETA0, 5, 5) = 0.025;
    for (auto [i, j, p] : {std::tuple{6, 5, 0.11}, {5, 5, 0.07}, {7, 5, 0.16}, {6, 4, 0.09},
                           {6, 6, 9.0}})
      at(f.P, f.Q, i, j) = p;
    for (auto [i, j, q, qold] : {std::tuple{5, 5, 0.021, 0.018}, {6, 5, 0.034, 0.029},
                                 {5, 6, -0.008, -0.006}, {6, 6, 0.012, 0.010}}) {
      at(f.Q, f.P, i, j) = q;
      at(f.QOLD, f.POLD, i, j) = qold;
    }
    at(f.YTERM, f.XTERM, 6, 5) = 0.0013;
    at(f.YTERM, f.XTERM, 5, 5) = -0.0007;
    const int nowhere = -10;  // no generation line
    TriRow r;
    if (x) {
      momlnx_row(fields(*s, nowhere), 6, 5, r);
    } else {
      momlny_row(momentum_y_fields(f, s->incident, d, s->breaking, s->mesh, s->su.HDRY, s->par.DT,
                                   nowhere),
                 5, 6, r);
    }
    EXPECT_NEAR(r.A, A, 1e-14 * std::fabs(A));
    EXPECT_NEAR(r.B, B, 1e-14 * std::fabs(B));
    EXPECT_NEAR(r.C, C, 1e-14 * std::fabs(C));
    EXPECT_NEAR(r.D, D, 1e-14 * std::fabs(D));
  }
}

TEST(Momlnx, ZeroStateGivesZeroRightHandSidesAndZeroFlux) {
  auto s = make_state();
  lay_bottom(*s);
  s->flow.POLD.fill(5.0);
  const int i1 = 2, i2 = 12;  // across the generation line
  for (int i = i1; i <= i2; ++i) EXPECT_EQ(row_of(*s, i, ROW).D, 0.0) << "face " << i;
  MOMLNX(fields(*s, GEN), ROW, i1, i2, s->flow.POLD, s->flow.TRIX);
  for (int i = i1; i <= i2; ++i) EXPECT_EQ(s->flow.POLD(i, ROW), 0.0) << "face " << i;
  EXPECT_EQ(s->flow.POLD(i1 - 1, ROW), 5.0);
  EXPECT_EQ(s->flow.POLD(i2 + 1, ROW), 5.0);
}

// Each kind of dry neighbour: which cells are dry (offsets from face (i,j):
// cell i-1 is the west cell of the face, cell i the east one) and which
// values stored there are changed.
struct DryCase {
  const char* name;
  std::vector<std::pair<int, int>> dry;
  std::vector<std::pair<int, int>> eta_cells;  // ETA and EINC changed
  std::vector<std::pair<int, int>> p_faces;    // P changed
};

const std::vector<DryCase>& dry_cases() {
  static const std::vector<DryCase> cases = {
      {"north", {{0, 1}}, {{0, 1}}, {}},
      {"south", {{0, -1}}, {{0, -1}}, {}},
      {"north-west", {{-1, 1}}, {{-1, 1}}, {}},
      {"south-west", {{-1, -1}}, {{-1, -1}}, {}},
      {"both north", {{-1, 1}, {0, 1}}, {{-1, 1}, {0, 1}}, {{0, 1}}},
      {"both south", {{-1, -1}, {0, -1}}, {{-1, -1}, {0, -1}}, {{0, -1}}},
      {"second west", {{-2, 0}}, {{-2, 0}}, {}},
      {"east", {{1, 0}}, {{1, 0}}, {}},
  };
  return cases;
}

TEST(Momlnx, RowNeverReadsValuesHeldInDryNeighbours) {
  for (int i : {9, GEN - 1, GEN, GEN + 1}) {
    for (const DryCase& c : dry_cases()) {
      auto s = make_state();
      lay_bottom(*s);
      lay_flow(*s);
      auto perturb = [&](State& st) {
        for (auto [di, dj] : c.eta_cells) {
          st.flow.ETA(i + di, ROW + dj) += 0.37;
          st.incident.EINC(i + di, ROW + dj) -= 0.21;
        }
        for (auto [di, dj] : c.p_faces) st.flow.P(i + di, ROW + dj) += 0.5;
      };
      // With the cells wet, the changed values do enter the row.
      const TriRow wet = row_of(*s, i, ROW);
      perturb(*s);
      EXPECT_FALSE(same_row(wet, row_of(*s, i, ROW))) << c.name << " face " << i;

      auto t = make_state();
      lay_bottom(*t);
      lay_flow(*t);
      for (auto [di, dj] : c.dry) t->depths.DEP(i + di, ROW + dj) = 0.0;
      const TriRow before = row_of(*t, i, ROW);
      perturb(*t);
      EXPECT_TRUE(same_row(before, row_of(*t, i, ROW))) << c.name << " face " << i;
    }
  }
}

TEST(Momlnx, SinglyDryNorthCellKeepsTheNorthFlux) {
  auto s = make_state();
  lay_bottom(*s);
  lay_flow(*s);
  s->depths.DEP(9, ROW + 1) = 0.0;  // (i, j+1) dry, (i-1, j+1) wet
  const TriRow before = row_of(*s, 9, ROW);
  s->flow.P(9, ROW + 1) += 0.5;
  EXPECT_FALSE(same_row(before, row_of(*s, 9, ROW)));
}

// A smooth total wave field laid over the fixture; the split state holds
// total minus incident (here zero) west of the generation line and the wave
// itself in the incident fields at both levels.
void lay_total_wave(State& s, bool split, int I0) {
  lay_bottom(s);
  for (int j = 1; j <= NJ; ++j)
    for (int i = 1; i <= NI; ++i) {
      const double eta = 0.05 * std::sin(0.7 * i + 0.3 * j);
      const double eta0 = 0.048 * std::sin(0.7 * i + 0.3 * j - 0.15);
      const double p_new = 0.1 * std::cos(0.5 * i - 0.2 * j + 0.1);
      const double p = 0.1 * std::cos(0.5 * i - 0.2 * j);
      const double q = 0.05 * std::sin(0.4 * i + 0.6 * j);
      const double qold = 0.04 * std::sin(0.4 * i + 0.6 * j - 0.1);
      const bool west = split && i < I0;
      s.flow.ETA(i, j) = west ? 0.0 : eta;
      s.flow.ETA0(i, j) = west ? 0.0 : eta0;
      s.flow.P(i, j) = west ? 0.0 : p;
      s.flow.Q(i, j) = west ? 0.0 : q;
      s.flow.QOLD(i, j) = west ? 0.0 : qold;
      if (split) {
        s.incident.EINC(i, j) = eta;
        s.incident.EINCO(i, j) = eta0;
        s.incident.PINC(i, j) = p_new;
        s.incident.PINCO(i, j) = p;
        s.incident.QINC(i, j) = q;
        s.incident.QINCO(i, j) = qold;
      }
    }
  for (int j = 1; j < NJ; ++j)
    for (int i = 1; i <= NI; ++i)
      s.flow.YTERM(i, j) = s.mesh.COEF[9] * ((s.flow.Q(i, j + 1) - s.flow.Q(i, j)) +
                                             (s.flow.QOLD(i, j + 1) - s.flow.QOLD(i, j)));
  for (int i = I0 - 1; i <= I0 + 1; ++i) s.depths.FDX(i, ROW) = 0.0;
}

TEST(Momlnx, SplitAtTheGenerationLineIsConsistentWithTheTotalField) {
  auto split = make_state();
  auto total = make_state();
  lay_total_wave(*split, true, GEN);
  lay_total_wave(*total, false, GEN);
  const int nowhere = -10;  // no generation line: the general row everywhere
  const TriRow s_on = row_of(*split, GEN, ROW), t_on = row_of(*total, GEN, ROW, nowhere);
  EXPECT_EQ(s_on.A, t_on.A);
  EXPECT_EQ(s_on.B, t_on.B);
  EXPECT_EQ(s_on.C, t_on.C);
  const double coupling = t_on.A * split->incident.PINC(GEN - 1, ROW);
  EXPECT_NEAR(s_on.D, t_on.D - coupling, 1e-13 * std::fabs(t_on.D) + 1e-15);
  EXPECT_GT(std::fabs(coupling), 1e-3);

  const TriRow s_east = row_of(*split, GEN + 1, ROW), t_east = row_of(*total, GEN + 1, ROW, nowhere);
  EXPECT_TRUE(same_row(s_east, t_east));

  // The outgoing field is zero: only the coupling to the total X(I0) is left.
  const TriRow s_west = row_of(*split, GEN - 1, ROW);
  EXPECT_EQ(s_west.D, s_west.C * split->incident.PINC(GEN, ROW));
  EXPECT_NE(s_west.D, 0.0);
}

TEST(Momlnx, SolvedLineSatisfiesItsRows) {
  auto s = make_state();
  lay_bottom(*s);
  lay_flow(*s);
  s->depths.DEP(8, ROW + 1) = 0.0;
  s->depths.DEP(9, ROW + 1) = 0.0;
  s->depths.DEP(4, ROW - 1) = 0.0;
  const int i1 = 2, i2 = 12;
  s->flow.POLD.fill(7.0);
  const Field P_before = s->flow.P;
  MOMLNX(fields(*s, GEN), ROW, i1, i2, s->flow.POLD, s->flow.TRIX);
  for (int i = i1; i <= i2; ++i) {
    const TriRow r = row_of(*s, i, ROW);
    const double xw = i > i1 ? s->flow.POLD(i - 1, ROW) : 0.0;
    const double xe = i < i2 ? s->flow.POLD(i + 1, ROW) : 0.0;
    const double lhs =
        (i > i1 ? r.A * xw : 0.0) + r.B * s->flow.POLD(i, ROW) + (i < i2 ? r.C * xe : 0.0);
    const double scale = std::fabs(r.B * s->flow.POLD(i, ROW)) + std::fabs(r.D) + 1e-12;
    EXPECT_NEAR(lhs, r.D, 1e-13 * scale) << "face " << i;
  }
  // Only the line's faces of POLD are written; P is left alone.
  EXPECT_EQ(s->flow.POLD(i1 - 1, ROW), 7.0);
  EXPECT_EQ(s->flow.POLD(i2 + 1, ROW), 7.0);
  EXPECT_EQ(s->flow.POLD(5, ROW + 1), 7.0);
  for (int j = 1; j <= NJ; ++j)
    for (int i = 1; i <= NI; ++i) ASSERT_EQ(s->flow.P(i, j), P_before(i, j));
}

TEST(Momlnx, OneFaceLineAndEmptyLine) {
  auto s = make_state();
  lay_bottom(*s);
  lay_flow(*s);
  const TriRow r = row_of(*s, 9, ROW);
  MOMLNX(fields(*s, GEN), ROW, 9, 9, s->flow.POLD, s->flow.TRIX);
  EXPECT_EQ(s->flow.POLD(9, ROW), r.D / r.B);

  s->flow.POLD.fill(3.0);
  testing::internal::CaptureStdout();
  MOMLNX(fields(*s, GEN), ROW, 9, 8, s->flow.POLD, s->flow.TRIX);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(s->flow.POLD(8, ROW), 3.0);
  EXPECT_EQ(s->flow.POLD(9, ROW), 3.0);
}

TEST(Momlnx, AbandonedSolveKeepsTheEntryLevel) {
  auto s = make_state();
  lay_bottom(*s);
  lay_flow(*s);
  // The east flux enters the diagonal through the advection along x; choose
  // it so that the diagonal of a one-face line vanishes.
  const int i = 9;
  s->flow.P(i + 1, ROW) = 0.0;
  const double b0 = row_of(*s, i, ROW).B;
  const double Dcc = s->flow.ETA(i, ROW) + s->depths.DEP(i, ROW);
  s->flow.P(i + 1, ROW) = -b0 * Dcc / s->mesh.COEF[2];
  ASSERT_LT(std::fabs(row_of(*s, i, ROW).B), 1e-7);
  s->flow.TRIX(i).X = 99.0;
  testing::internal::CaptureStdout();
  MOMLNX(fields(*s, GEN), ROW, i, i, s->flow.POLD, s->flow.TRIX);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  VERY SMALL\n");
  EXPECT_EQ(s->flow.POLD(i, ROW), s->flow.P(i, ROW));
}

// The rows divide by depth-only quotients formed in set-up: the fields of a
// half step are refused (in every build) unless the quotients were formed
// from the same depths, spacing and time step, so that a missing or stale
// table can never give silently wrong rows.
TEST(Momlnx, RowsRefuseFactorsNotFormedFromTheirDepths) {
  auto s = make_state();
  lay_bottom(*s);
  auto other = make_state();
  lay_bottom(*other);
  const double DT = s->par.DT;
  auto fields_with = [&](const Depths& dep, double dt) {
    momentum_x_fields(s->flow, s->incident, dep, s->factors, s->breaking, s->mesh, 0.0, dt, GEN);
  };
  EXPECT_THROW(fields_with(s->depths, DT), std::logic_error) << "never formed";
  form_row_factors(s->factors, s->depths, s->mesh, DT);
  EXPECT_NO_THROW(fields_with(s->depths, DT));
  EXPECT_THROW(fields_with(s->depths, 2.0 * DT), std::logic_error) << "another time step";
  EXPECT_THROW(fields_with(other->depths, DT), std::logic_error) << "other depths";
  s->mesh.DY = 0.5;
  EXPECT_THROW(fields_with(s->depths, DT), std::logic_error) << "another spacing";
}

// The rows of a line built several faces at a time are momlnx_row's rows to
// the last bit, with packs of four and of two: every row of the fixture, its
// faces across the generation line and past dry cells on both sides, in
// lines of every length from one face to the whole row.
TEST(Momlnx, RowsBuiltSideBySideAreTheRowsOfEachFace) {
  auto s = make_state();
  lay_bottom(*s);
  lay_flow(*s);
  for (auto [i, j] : {std::pair{3, 4}, {9, 6}, {11, 5}, {12, 3}, {2, 7}, {10, 8}})
    s->depths.DEP(i, j) = -0.1;
  const bool wide = lanes::wide_packs();
  for (bool four : {true, false}) {
    if (four && !__builtin_cpu_supports("avx2")) continue;  // packs of four need AVX2
    lanes::wide_packs() = four;
    for (int j = 2; j <= NJ - 1; ++j)
      for (int i1 = 2; i1 <= NI - 1; ++i1)
        for (int i2 = i1; i2 <= NI - 1; ++i2) {
          Table<TriRow> block((NI + 1) * kLanes);
          const int lane = (i1 + i2) % kLanes;
          momlnx_rows(fields(*s, GEN), j, i1, i2, block, lane);
          for (int i = i1; i <= i2; ++i)
            ASSERT_TRUE(same_row(block((i - i1) * kLanes + lane + 1), row_of(*s, i, j)))
                << (four ? "packs of four" : "packs of two") << ", row " << j << ", faces " << i1
                << ".." << i2 << ", face " << i;
        }
  }
  lanes::wide_packs() = wide;
}

}  // namespace
}  // namespace wt
