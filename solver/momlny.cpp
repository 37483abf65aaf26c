#include "solver/momlny.hpp"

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

MomentumYFields momentum_y_fields(const Flow& flow, const Incident& inc, const Depths& dep,
                                  const Breaking& brk, const Mesh& mesh, double HDRY, double DT,
                                  int I0) {
  return MomentumYFields{flow.ETA,  flow.ETA0, flow.P,     flow.POLD, flow.Q,     inc.EINC,
                         inc.PINC,  inc.PINCO, inc.QINCO,  dep.FDY,   brk.VISY,   dep.DEP,
                         dep.DEPY,  dep.DEPC,  flow.XTERM, dep.FRY,   HDRY,       mesh.DX,
                         mesh.DY,   DT,        mesh.COEF,  I0};
}

void momlny_row(const MomentumYFields& f, int i, int j, TriRow& row) {
  const Field& ETA = f.ETA;
  const Field& EINC = f.EINC;
  const Field& P = f.P;
  const Field& POLD = f.POLD;
  const Field& Q = f.Q;
  const Field& DEP = f.DEP;
  const CoefBlock& COEF = f.COEF;
  const double HDRY = f.HDRY, DX = f.DX, DY = f.DY, DT = f.DT;
  const int I0 = f.I0;
  auto dry = [&](int k, int l) { return DEP(k, l) <= HDRY; };

  // Stencil of the south face of cell (i,j): cells j-2..j+1 of column i,
  // cells j-1, j of columns i+-1; faces j-1..j+1 of column i and face j of
  // columns i+-1; the x faces i, i+1 of rows j-1, j. A dry neighbour cell
  // takes the value of the cell of its own row in column i.
  const double Ec = ETA(i, j);
  const double Es = ETA(i, j - 1);
  double Ee = dry(i + 1, j) ? Ec : ETA(i + 1, j);
  double Ew = dry(i - 1, j) ? Ec : ETA(i - 1, j);
  double Ese = dry(i + 1, j - 1) ? Es : ETA(i + 1, j - 1);
  double Esw = dry(i - 1, j - 1) ? Es : ETA(i - 1, j - 1);
  const double Qc = Q(i, j);
  const double Qs = Q(i, j - 1);
  const double Qn = Q(i, j + 1);
  double Qe = (dry(i + 1, j - 1) && dry(i + 1, j)) ? Qc : Q(i + 1, j);
  double Qw = (dry(i - 1, j - 1) && dry(i - 1, j)) ? Qc : Q(i - 1, j);
  const double Ess = dry(i, j - 2) ? Es : ETA(i, j - 2);
  const double En = dry(i, j + 1) ? Ec : ETA(i, j + 1);

  // x-fluxes at the west (i) and east (i+1) faces of the two cells of the face.
  const double Pws = P(i, j - 1), Pw = P(i, j);
  double Pes = P(i + 1, j - 1), Pe = P(i + 1, j);
  const double POws = POLD(i, j - 1), POw = POLD(i, j);
  double POes = POLD(i + 1, j - 1), POe = POLD(i + 1, j);

  // Beside the generation line the neighbour values of column I0 (total) are
  // made outgoing for the line of column I0-1, and those of column I0-1
  // (outgoing) are made total for the line of column I0; a dry neighbour
  // cell keeps its substitute.
  const bool west_of_line = (i == I0 - 1);
  const bool east_of_line = (i == I0);
  if (west_of_line) {
    Pes = Pes - f.PINC(I0, j - 1);
    Pe = Pe - f.PINC(I0, j);
    POes = POes - f.PINCO(I0, j - 1);
    POe = POe - f.PINCO(I0, j);
    if (!dry(I0, j - 1)) Ese = Ese - EINC(I0, j - 1);
    if (!dry(I0, j)) {
      Ee = Ee - EINC(I0, j);
      Qe = Qe - f.QINCO(I0, j);
    }
  } else if (east_of_line) {
    if (!dry(I0 - 1, j - 1)) Esw = Esw + EINC(I0 - 1, j - 1);
    if (!dry(I0 - 1, j)) {
      Ew = Ew + EINC(I0 - 1, j);
      Qw = Qw + f.QINCO(I0 - 1, j);
    }
  }
  const bool local_damping = west_of_line || east_of_line;

  const double hQ = f.DEPY(i, j);
  const double hQ2 = hQ * hQ;
  const double hQ3 = hQ * hQ * hQ;
  const double dh = DEP(i, j) - DEP(i, j - 1);
  const double dC = f.DEPC(i + 1, j) - f.DEPC(i, j);
  const double D = hQ + 0.5 * (Es + Ec);
  const double Dcc = Ec + DEP(i, j);
  const double Dcs = Es + DEP(i, j - 1);
  const double De = f.DEPC(i + 1, j) + 0.25 * (Es + Ec + Ese + Ee);
  const double Dw = f.DEPC(i, j) + 0.25 * (Es + Ec + Esw + Ew);
  const double etaQ = 0.5 * (Es + Ec);
  const double Pbar = 0.25 * (Pws + Pw + Pes + Pe);
  const double F = 0.25 * f.FRY(i, j) * std::sqrt(Qc * Qc + Pbar * Pbar) / (D * D);
  const double nu = f.VISY(i, j);
  const double mu = f.FDY(i, j);
  const double DX2 = DX * DX;
  const double DY2 = DY * DY;

  const double dyyQ = Qn - 2.0 * Qc + Qs;
  const double dxxQ = Qe - 2.0 * Qc + Qw;
  const double dxyP = Pe - Pw - Pes + Pws;
  const double dxP = 0.5 * ((Pe + Pes) - (Pws + Pw));
  const double dyP = 0.5 * ((Pe + Pw) - (Pes + Pws));
  const double dxyPO = POe - POw - POes + POws;
  const double dxPO = 0.5 * ((POe + POes) - (POws + POw));
  const double dyPO = 0.5 * ((POe + POw) - (POes + POws));

  double a = -COEF[10] * (Qs + Qc) / Dcs - BP * hQ2 / (DY2 * DT) + hQ * dh / (6.0 * DT * DY2) -
             G * COEF[11] * D - 0.5 * COEF[15] * nu;
  double b = TWO_BP * hQ2 / (DY2 * DT) + 1.0 / DT + G * COEF[13] * D +
             COEF[10] * ((Qn + Qc) / Dcc - (Qs + Qc) / Dcs) +
             COEF[2] * ((Pes + Pe) / De - (Pws + Pw) / Dw) + F + COEF[15] * nu;
  double c = COEF[10] * (Qn + Qc) / Dcc - BP * hQ2 / (DY2 * DT) - hQ * dh / (6.0 * DT * DY2) -
             G * COEF[11] * D - 0.5 * COEF[15] * nu;
  if (local_damping) {
    b = b + 0.5 * mu;
  } else {
    a = a + mu * (COEF[20] * hQ * dh / 3.0 - HALF_BP * COEF[15] * hQ2);
    b = b + mu * (BP * COEF[15] * hQ2 + 0.5);
    c = c - mu * (HALF_BP * COEF[15] * hQ2 + COEF[20] * hQ * dh / 3.0);
  }

  // Time level and friction.
  const double t1 = (1.0 / DT - F) * Qc;
  // Dispersion, known part.
  const double t2 = BP * hQ2 * (COEF[17] * (dxyP - dxyPO) - COEF[16] * dyyQ);
  // Third derivatives of the surface.
  const double t3 = GB * hQ3 *
                    ((2.0 * (Es - Ec) + Ee + Ew - Ese - Esw) / (DY * DX2) +
                     (3.0 * (Es - Ec) + En - Ess) / (DY * DY * DY));
  // Depth gradients with the flux changes.
  const double t4 = (hQ * dh / (DT * DY)) * ((dxP - dxPO) / (6.0 * DX) - (Qn - Qs) / (6.0 * DY)) +
                    (hQ * dC / (DT * DX)) * (dyP - dyPO) / (6.0 * DY);
  // Depth gradients with the surface.
  const double t5 =
      GB * hQ2 *
      ((dh / DY) * ((0.5 * (Ee + Ese + Ew + Esw) - 2.0 * etaQ) / DX2 +
                    2.0 * (0.5 * (En + Ec + Ess + Es) - 2.0 * etaQ) / DY2) +
       (dC / DX) * 0.5 * (Ee - Ese - Ew + Esw) / (DX * DY));
  // Pressure gradient, known part: the start surface with the half-step
  // divergences.
  const double t6 = -(G / DY) * D *
                    (f.ETA0(i, j) - f.ETA0(i, j - 1) - COEF[9] * dyyQ - f.XTERM(i, j) +
                     f.XTERM(i, j - 1));
  // Advection across the line.
  const double t7 = -COEF[2] * (Qe * (Pes + Pe) / De - Qw * (Pws + Pw) / Dw);
  // Eddy viscosity.
  const double t8 = nu * COEF[7] * dxxQ + 0.5 * COEF[15] * nu * dyyQ;
  // Damping.
  double t9;
  if (local_damping) {
    t9 = -0.5 * mu * Qc;
  } else {
    t9 = -mu * (0.5 * Qc - hQ * (BP * hQ * (0.5 * COEF[15] * dyyQ + COEF[18] * dxyP) +
                                 dh * (THIRD * COEF[20] * (Qn - Qs) + SIXTH * COEF[18] * dxP) +
                                 SIXTH * COEF[18] * dC * dyP));
  }

  row.A = a;
  row.B = b;
  row.C = c;
  row.D = t1 + t2 + t3 + t4 + t5 + t6 + t7 + t8 + t9;
}

void MOMLNY(const MomentumYFields& f, int i, int j1, int j2, Field& QOLD, Table<TriRow>& TRIY) {
  if (j2 < j1) return;
  for (int j = j1; j <= j2; ++j) momlny_row(f, i, j, TRIY(j));
  if (TRISOL(j1, j2, TRIY)) {
    for (int j = j1; j <= j2; ++j) QOLD(i, j) = TRIY(j).X;
  } else {
    for (int j = j1; j <= j2; ++j) QOLD(i, j) = f.Q(i, j);
  }
}

}  // namespace wt
