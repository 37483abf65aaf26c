#include "solver/momlnx.hpp"

#include <cmath>

#include "solver/trisol.hpp"

namespace wt {

namespace {

constexpr double G = 9.8;
// Dispersion factors, in double precision as the sums and products they are:
// B' = 1/3 + 1/15 = 0.39999999999999997, gB = 9.8 * (1/15) = 0.6533333333333333.
constexpr double BP = 1.0 / 3.0 + 1.0 / 15.0;
constexpr double TWO_BP = 2.0 * BP;
constexpr double HALF_BP = BP / 2.0;
constexpr double GB = 9.8 * (1.0 / 15.0);
constexpr double THIRD = 1.0 / 3.0;
constexpr double SIXTH = 1.0 / 6.0;

}  // namespace

MomentumXFields momentum_x_fields(const Flow& flow, const Incident& inc, const Depths& dep,
                                  const Breaking& brk, const Mesh& mesh, double HDRY, double DT,
                                  int I0) {
  return MomentumXFields{flow.ETA,  flow.ETA0, flow.P,    flow.Q,   flow.QOLD,  inc.EINC,
                         inc.EINCO, inc.PINC,  inc.PINCO, inc.QINC, inc.QINCO,  dep.FDX,
                         brk.VISX,  dep.DEP,   dep.DEPX,  dep.DEPC, flow.YTERM, dep.FRX,
                         HDRY,      mesh.DX,   mesh.DY,   DT,       mesh.COEF,  I0};
}

void momlnx_row(const MomentumXFields& f, int i, int j, TriRow& row) {
  const Field& ETA = f.ETA;
  const Field& EINC = f.EINC;
  const Field& P = f.P;
  const Field& Q = f.Q;
  const Field& QOLD = f.QOLD;
  const Field& DEP = f.DEP;
  const CoefBlock& COEF = f.COEF;
  const double HDRY = f.HDRY, DX = f.DX, DY = f.DY, DT = f.DT;
  const int I0 = f.I0;
  auto dry = [&](int k, int l) { return DEP(k, l) <= HDRY; };

  // Stencil of face (i,j): cells i-2..i+1 of row j, cells i-1, i of rows
  // j+-1; faces i-1..i+1 of row j and face i of rows j+-1. A dry neighbour
  // cell takes the value of the cell of its own side of the face.
  const double Ec = ETA(i, j);
  double Ew = ETA(i - 1, j);
  double En = dry(i, j + 1) ? Ec : ETA(i, j + 1);
  double Es = dry(i, j - 1) ? Ec : ETA(i, j - 1);
  double Ewn = ETA(i - 1, j + 1), EIwn = EINC(i - 1, j + 1);
  if (dry(i - 1, j + 1)) {
    Ewn = Ew;
    EIwn = EINC(i - 1, j);
  }
  double Ews = ETA(i - 1, j - 1), EIws = EINC(i - 1, j - 1);
  if (dry(i - 1, j - 1)) {
    Ews = Ew;
    EIws = EINC(i - 1, j);
  }
  const double Pc = P(i, j);
  double Pw = P(i - 1, j);
  double Pe = P(i + 1, j);
  const double Pn = (dry(i - 1, j + 1) && dry(i, j + 1)) ? Pc : P(i, j + 1);
  const double Ps = (dry(i - 1, j - 1) && dry(i, j - 1)) ? Pc : P(i, j - 1);
  double Eww = ETA(i - 2, j), EIww = EINC(i - 2, j);
  if (dry(i - 2, j)) {
    Eww = Ew;
    EIww = EINC(i - 1, j);
  }
  double Ee = dry(i + 1, j) ? Ec : ETA(i + 1, j);

  double Qsw = Q(i - 1, j), Qs = Q(i, j), Qnw = Q(i - 1, j + 1), Qn = Q(i, j + 1);
  double QOsw = QOLD(i - 1, j), QOs = QOLD(i, j), QOnw = QOLD(i - 1, j + 1),
         QOn = QOLD(i, j + 1);
  double E0w = f.ETA0(i - 1, j);
  const double E0c = f.ETA0(i, j);

  // Across the generation line the neighbour values are brought to the field
  // of the face's own equation: outgoing at face I0-1, total at faces I0 and
  // I0+1.
  const bool west_of_line = (i == I0 - 1);
  const bool on_line = (i == I0);
  const bool east_of_line = (i == I0 + 1);
  if (west_of_line) {
    Pe = Pe - f.PINCO(I0, j);
    if (!dry(I0, j)) Ee = Ee - EINC(I0, j);
  } else if (on_line) {
    Pw = Pw + f.PINCO(I0 - 1, j);
    Ew = Ew + EINC(I0 - 1, j);
    Ewn = Ewn + EIwn;
    Ews = Ews + EIws;
    Eww = Eww + EIww;
    E0w = E0w + f.EINCO(I0 - 1, j);
    Qsw = Qsw + f.QINC(I0 - 1, j);
    Qnw = Qnw + f.QINC(I0 - 1, j + 1);
    QOsw = QOsw + f.QINCO(I0 - 1, j);
    QOnw = QOnw + f.QINCO(I0 - 1, j + 1);
  } else if (east_of_line) {
    if (!dry(I0 - 1, j)) Eww = ETA(I0 - 1, j) + EINC(I0 - 1, j);
  }
  const bool local_damping = west_of_line || on_line || east_of_line;

  const double hP = f.DEPX(i, j);
  const double hP2 = hP * hP;
  const double hP3 = hP * hP * hP;
  const double dh = DEP(i, j) - DEP(i - 1, j);
  const double dC = f.DEPC(i, j + 1) - f.DEPC(i, j);
  const double D = hP + 0.5 * (Ew + Ec);
  const double Dcc = Ec + DEP(i, j);
  const double Dcw = Ew + DEP(i - 1, j);
  const double Dn = f.DEPC(i, j + 1) + 0.25 * (Ew + Ec + Ewn + En);
  const double Ds = f.DEPC(i, j) + 0.25 * (Ew + Ec + Ews + Es);
  const double etaP = 0.5 * (Ew + Ec);
  const double Qbar = 0.25 * (Qsw + Qs + Qnw + Qn);
  const double F = 0.25 * f.FRX(i, j) * std::sqrt(Pc * Pc + Qbar * Qbar) / (D * D);
  const double nu = f.VISX(i, j);
  const double mu = f.FDX(i, j);
  const double DX2 = DX * DX;
  const double DY2 = DY * DY;

  const double dxxP = Pe - 2.0 * Pc + Pw;
  const double dyyP = Pn - 2.0 * Pc + Ps;
  const double dxyQ = Qn - Qnw - Qs + Qsw;
  const double dyQ = 0.5 * ((Qn + Qnw) - (Qsw + Qs));
  const double dxQ = 0.5 * ((Qn + Qs) - (Qnw + Qsw));
  const double dxyQO = QOn - QOnw - QOs + QOsw;
  const double dyQO = 0.5 * ((QOn + QOnw) - (QOsw + QOs));
  const double dxQO = 0.5 * ((QOn + QOs) - (QOnw + QOsw));

  double a = -COEF[2] * (Pw + Pc) / Dcw - BP * hP2 / (DX2 * DT) + hP * dh / (6.0 * DT * DX2) -
             G * COEF[3] * D - 0.5 * COEF[7] * nu;
  double b = TWO_BP * hP2 / (DX2 * DT) + 1.0 / DT + G * COEF[5] * D +
             COEF[2] * ((Pe + Pc) / Dcc - (Pw + Pc) / Dcw) +
             COEF[10] * ((Qn + Qnw) / Dn - (Qsw + Qs) / Ds) + F + COEF[7] * nu;
  double c = COEF[2] * (Pe + Pc) / Dcc - BP * hP2 / (DX2 * DT) - hP * dh / (6.0 * DT * DX2) -
             G * COEF[3] * D - 0.5 * COEF[7] * nu;
  if (local_damping) {
    b = b + 0.5 * mu;
  } else {
    a = a + mu * (COEF[19] * hP * dh / 3.0 - HALF_BP * COEF[7] * hP2);
    b = b + mu * (BP * COEF[7] * hP2 + 0.5);
    c = c - mu * (HALF_BP * COEF[7] * hP2 + COEF[19] * hP * dh / 3.0);
  }

  // Time level and friction.
  const double t1 = (1.0 / DT - F) * Pc;
  // Dispersion, known part.
  const double t2 = BP * hP2 * (COEF[17] * (dxyQ - dxyQO) - COEF[8] * dxxP);
  // Third derivatives of the surface.
  const double t3 = GB * hP3 *
                    ((2.0 * (Ew - Ec) + En + Es - Ewn - Ews) / (DX * DY2) +
                     (3.0 * (Ew - Ec) + Ee - Eww) / (DX * DX * DX));
  // Depth gradients with the flux changes.
  const double t4 = (hP * dh / (DT * DX)) * ((dyQ - dyQO) / (6.0 * DY) - (Pe - Pw) / (6.0 * DX)) +
                    (hP * dC / (DT * DY)) * (dxQ - dxQO) / (6.0 * DX);
  // Depth gradients with the surface.
  const double t5 =
      GB * hP2 *
      ((dh / DX) * ((0.5 * (En + Ewn + Es + Ews) - 2.0 * etaP) / DY2 +
                    2.0 * (0.5 * (Ee + Ec + Eww + Ew) - 2.0 * etaP) / DX2) +
       (dC / DY) * 0.5 * (En - Ewn - Es + Ews) / (DX * DY));
  // Pressure gradient, known part: the start surface with the half-step
  // divergences. At the generation line the y divergence of both cells is
  // recomputed from the fluxes, with the total field in cell I0-1.
  double t6;
  if (on_line) {
    const double ydiv = ((Qn - Qs) + (QOn - QOs)) - ((Qnw - Qsw) + (QOnw - QOsw));
    t6 = -(G / DX) * D * (E0c - E0w - COEF[1] * dxxP - COEF[9] * ydiv);
  } else {
    t6 = -(G / DX) * D * (E0c - E0w - COEF[1] * dxxP - f.YTERM(i, j) + f.YTERM(i - 1, j));
  }
  // Advection across the line.
  const double t7 = -COEF[10] * (Pn * (Qn + Qnw) / Dn - Ps * (Qsw + Qs) / Ds);
  // Eddy viscosity.
  const double t8 = nu * COEF[15] * dyyP + 0.5 * COEF[7] * nu * dxxP;
  // Damping.
  double t9;
  if (local_damping) {
    t9 = -0.5 * mu * Pc;
  } else {
    t9 = -mu * (0.5 * Pc - hP * (BP * hP * (0.5 * COEF[7] * dxxP + COEF[18] * dxyQ) +
                                 dh * (THIRD * COEF[19] * (Pe - Pw) + SIXTH * COEF[18] * dyQ) +
                                 SIXTH * COEF[18] * dC * dxQ));
  }
  double d = t1 + t2 + t3 + t4 + t5 + t6 + t7 + t8 + t9;

  // Coupling of the solved flux across the generation line: X(I0) is total,
  // its outgoing part X(I0) - PINC(I0) enters the row of face I0-1; X(I0-1)
  // is outgoing, its total X(I0-1) + PINC(I0-1) enters the row of face I0.
  if (west_of_line) d = d + c * f.PINC(I0, j);
  if (on_line) d = d - a * f.PINC(I0 - 1, j);

  row.A = a;
  row.B = b;
  row.C = c;
  row.D = d;
}

void MOMLNX(const MomentumXFields& f, int j, int i1, int i2, Field& POLD, Table<TriRow>& TRIX) {
  if (i2 < i1) return;
  for (int i = i1; i <= i2; ++i) momlnx_row(f, i, j, TRIX(i));
  if (TRISOL(i1, i2, TRIX)) {
    for (int i = i1; i <= i2; ++i) POLD(i, j) = TRIX(i).X;
  } else {
    for (int i = i1; i <= i2; ++i) POLD(i, j) = f.P(i, j);
  }
}

}  // namespace wt
