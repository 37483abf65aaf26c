#include "solver/momlny.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "model/lanes.hpp"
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

// The values a row is built from, for one face (V = double) or for the
// faces of a pack (model/lanes.hpp), after the dry-neighbour substitutions and the
// incident corrections.
template <class V>
struct YStencil {
  V Ec, Es, Ee, Ew, Ese, Esw;      // surface: cells j, j-1 of columns i, i+1, i-1
  V Qc, Qs, Qn, Qe, Qw;            // y-flux: faces j, j-1, j+1 of column i, face j of columns i+-1
  V Ess, En;                       // surface: cells j-2 and j+1 of column i
  V Pws, Pw, Pes, Pe;              // x-flux at the west and east faces of cells j-1, j
  V POws, POw, POes, POe;          // the same, previous level
  V hQ, DEPc, DEPs, DEPCe, DEPCw;  // depths: face, cells j and j-1, corners east and west
  V FRY, nu, mu;                   // friction, eddy viscosity, damping of the face
  V E0c, E0s, XTc, XTs;            // start surface and x terms of cells j, j-1
};

template <class V>
struct YRow {
  V a, b, c, d;
};

// The row of one face, or of the faces of a pack side by side, from its
// stencil after the substitutions. Beside the generation line
// (local_damping) the damping keeps only its local part.
template <class V>
[[gnu::always_inline]] inline YRow<V> y_row(const YStencil<V>& s, double DX, double DY, double DT,
                                            const CoefBlock& COEF, bool local_damping) {
  const V &Ec = s.Ec, &Es = s.Es, &Ee = s.Ee, &Ew = s.Ew, &Ese = s.Ese, &Esw = s.Esw;
  const V &Qc = s.Qc, &Qs = s.Qs, &Qn = s.Qn, &Qe = s.Qe, &Qw = s.Qw, &Ess = s.Ess, &En = s.En;
  const V &Pws = s.Pws, &Pw = s.Pw, &Pes = s.Pes, &Pe = s.Pe;
  const V &POws = s.POws, &POw = s.POw, &POes = s.POes, &POe = s.POe;
  const V hQ = s.hQ;
  const V hQ2 = hQ * hQ;
  const V hQ3 = hQ * hQ * hQ;
  const V dh = s.DEPc - s.DEPs;
  const V dC = s.DEPCe - s.DEPCw;
  const V D = hQ + 0.5 * (Es + Ec);
  const V Dcc = Ec + s.DEPc;
  const V Dcs = Es + s.DEPs;
  const V De = s.DEPCe + 0.25 * (Es + Ec + Ese + Ee);
  const V Dw = s.DEPCw + 0.25 * (Es + Ec + Esw + Ew);
  const V etaQ = 0.5 * (Es + Ec);
  const V Pbar = 0.25 * (Pws + Pw + Pes + Pe);
  const V F = 0.25 * s.FRY * lanes::sqrt(Qc * Qc + Pbar * Pbar) / (D * D);
  const V nu = s.nu;
  const V mu = s.mu;
  const double DX2 = DX * DX;
  const double DY2 = DY * DY;

  const V dyyQ = Qn - 2.0 * Qc + Qs;
  const V dxxQ = Qe - 2.0 * Qc + Qw;
  const V dxyP = Pe - Pw - Pes + Pws;
  const V dxP = 0.5 * ((Pe + Pes) - (Pws + Pw));
  const V dyP = 0.5 * ((Pe + Pw) - (Pes + Pws));
  const V dxyPO = POe - POw - POes + POws;
  const V dxPO = 0.5 * ((POe + POes) - (POws + POw));
  const V dyPO = 0.5 * ((POe + POw) - (POes + POws));

  V a = -COEF[10] * (Qs + Qc) / Dcs - BP * hQ2 / (DY2 * DT) + hQ * dh / (6.0 * DT * DY2) -
        G * COEF[11] * D - 0.5 * COEF[15] * nu;
  V b = TWO_BP * hQ2 / (DY2 * DT) + 1.0 / DT + G * COEF[13] * D +
        COEF[10] * ((Qn + Qc) / Dcc - (Qs + Qc) / Dcs) +
        COEF[2] * ((Pes + Pe) / De - (Pws + Pw) / Dw) + F + COEF[15] * nu;
  V c = COEF[10] * (Qn + Qc) / Dcc - BP * hQ2 / (DY2 * DT) - hQ * dh / (6.0 * DT * DY2) -
        G * COEF[11] * D - 0.5 * COEF[15] * nu;
  if (local_damping) {
    b = b + 0.5 * mu;
  } else {
    a = a + mu * (COEF[20] * hQ * dh / 3.0 - HALF_BP * COEF[15] * hQ2);
    b = b + mu * (BP * COEF[15] * hQ2 + 0.5);
    c = c - mu * (HALF_BP * COEF[15] * hQ2 + COEF[20] * hQ * dh / 3.0);
  }

  // Time level and friction.
  const V t1 = (1.0 / DT - F) * Qc;
  // Dispersion, known part.
  const V t2 = BP * hQ2 * (COEF[17] * (dxyP - dxyPO) - COEF[16] * dyyQ);
  // Third derivatives of the surface.
  const V t3 = GB * hQ3 *
               ((2.0 * (Es - Ec) + Ee + Ew - Ese - Esw) / (DY * DX2) +
                (3.0 * (Es - Ec) + En - Ess) / (DY * DY * DY));
  // Depth gradients with the flux changes.
  const V t4 = (hQ * dh / (DT * DY)) * ((dxP - dxPO) / (6.0 * DX) - (Qn - Qs) / (6.0 * DY)) +
               (hQ * dC / (DT * DX)) * (dyP - dyPO) / (6.0 * DY);
  // Depth gradients with the surface.
  const V t5 = GB * hQ2 *
               ((dh / DY) * ((0.5 * (Ee + Ese + Ew + Esw) - 2.0 * etaQ) / DX2 +
                             2.0 * (0.5 * (En + Ec + Ess + Es) - 2.0 * etaQ) / DY2) +
                (dC / DX) * 0.5 * (Ee - Ese - Ew + Esw) / (DX * DY));
  // Pressure gradient, known part: the start surface with the half-step
  // divergences.
  const V t6 = -(G / DY) * D * (s.E0c - s.E0s - COEF[9] * dyyQ - s.XTc + s.XTs);
  // Advection across the line.
  const V t7 = -COEF[2] * (Qe * (Pes + Pe) / De - Qw * (Pws + Pw) / Dw);
  // Eddy viscosity.
  const V t8 = nu * COEF[7] * dxxQ + 0.5 * COEF[15] * nu * dyyQ;
  // Damping.
  V t9;
  if (local_damping) {
    t9 = -0.5 * mu * Qc;
  } else {
    t9 = -mu * (0.5 * Qc - hQ * (BP * hQ * (0.5 * COEF[15] * dyyQ + COEF[18] * dxyP) +
                                 dh * (THIRD * COEF[20] * (Qn - Qs) + SIXTH * COEF[18] * dxP) +
                                 SIXTH * COEF[18] * dC * dyP));
  }

  return {a, b, c, t1 + t2 + t3 + t4 + t5 + t6 + t7 + t8 + t9};
}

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

  const YStencil<double> st{Ec,
                            Es,
                            Ee,
                            Ew,
                            Ese,
                            Esw,
                            Qc,
                            Qs,
                            Qn,
                            Qe,
                            Qw,
                            Ess,
                            En,
                            Pws,
                            Pw,
                            Pes,
                            Pe,
                            POws,
                            POw,
                            POes,
                            POe,
                            f.DEPY(i, j),
                            DEP(i, j),
                            DEP(i, j - 1),
                            f.DEPC(i + 1, j),
                            f.DEPC(i, j),
                            f.FRY(i, j),
                            f.VISY(i, j),
                            f.FDY(i, j),
                            f.ETA0(i, j),
                            f.ETA0(i, j - 1),
                            f.XTERM(i, j),
                            f.XTERM(i, j - 1)};
  const YRow<double> r = y_row(st, DX, DY, DT, COEF, local_damping);
  row.A = r.a;
  row.B = r.b;
  row.C = r.c;
  row.D = r.d;
}

namespace {

// The stencil of the faces j of the columns i..i+W-1, none of them beside the
// generation line, with the dry-neighbour substitutions of momlny_row.
template <class V>
[[gnu::always_inline]] inline YStencil<V> y_stencil(const MomentumYFields& f, int i, int j) {
  // All grids share the extents: the face's place once, the neighbours by
  // their offsets.
  const std::ptrdiff_t o = f.ETA.index(i, j), row = f.ETA.stride();
#define at(g, di, dj) lanes::load<V>((g).base() + (o + (di) + (dj)*row))
  const V hdry = lanes::splat<V>(f.HDRY);
  const auto dry_e = at(f.DEP, 1, 0) <= hdry;
  const auto dry_w = at(f.DEP, -1, 0) <= hdry;
  const auto dry_se = at(f.DEP, 1, -1) <= hdry;
  const auto dry_sw = at(f.DEP, -1, -1) <= hdry;
  const auto dry_ss = at(f.DEP, 0, -2) <= hdry;
  const auto dry_n = at(f.DEP, 0, 1) <= hdry;
  YStencil<V> s;
  s.Ec = at(f.ETA, 0, 0);
  s.Es = at(f.ETA, 0, -1);
  s.Ee = dry_e ? s.Ec : at(f.ETA, 1, 0);
  s.Ew = dry_w ? s.Ec : at(f.ETA, -1, 0);
  s.Ese = dry_se ? s.Es : at(f.ETA, 1, -1);
  s.Esw = dry_sw ? s.Es : at(f.ETA, -1, -1);
  s.Qc = at(f.Q, 0, 0);
  s.Qs = at(f.Q, 0, -1);
  s.Qn = at(f.Q, 0, 1);
  s.Qe = (dry_se & dry_e) ? s.Qc : at(f.Q, 1, 0);
  s.Qw = (dry_sw & dry_w) ? s.Qc : at(f.Q, -1, 0);
  s.Ess = dry_ss ? s.Es : at(f.ETA, 0, -2);
  s.En = dry_n ? s.Ec : at(f.ETA, 0, 1);
  s.Pws = at(f.P, 0, -1);
  s.Pw = at(f.P, 0, 0);
  s.Pes = at(f.P, 1, -1);
  s.Pe = at(f.P, 1, 0);
  s.POws = at(f.POLD, 0, -1);
  s.POw = at(f.POLD, 0, 0);
  s.POes = at(f.POLD, 1, -1);
  s.POe = at(f.POLD, 1, 0);
  s.hQ = at(f.DEPY, 0, 0);
  s.DEPc = at(f.DEP, 0, 0);
  s.DEPs = at(f.DEP, 0, -1);
  s.DEPCe = at(f.DEPC, 1, 0);
  s.DEPCw = at(f.DEPC, 0, 0);
  s.FRY = at(f.FRY, 0, 0);
  s.nu = at(f.VISY, 0, 0);
  s.mu = at(f.FDY, 0, 0);
  s.E0c = at(f.ETA0, 0, 0);
  s.E0s = at(f.ETA0, 0, -1);
  s.XTc = at(f.XTERM, 0, 0);
  s.XTs = at(f.XTERM, 0, -1);
#undef at
  return s;
}

// momlny_group_rows with packs of type V: a pack of W lanes whose lines lie
// in W neighbouring columns, none beside the generation line, is built row by
// row across its columns, all packs of the group in the same pass over the
// rows, so that each row of every grid is fetched once for the whole group
// (down a column each row is a new cache line); any other lane face by face.
template <class V>
[[gnu::always_inline]] inline void y_group_rows(const MomentumYFields& f, int n, const int column[],
                                                const int first[], const int last[], TriRow* out) {
  constexpr int W = lanes::width<V>;
  const int I0 = f.I0;
  int packs[kLanes];
  int np = 0, lo = 1 << 30, hi = -1;
  for (int l0 = 0; l0 < n; l0 += W) {
    bool packed = l0 + W <= n;
    for (int q = 0; packed && q < W; ++q)
      packed = column[l0 + q] == column[l0] + q && column[l0 + q] != I0 - 1 && column[l0 + q] != I0;
    if (!packed) {
      for (int l = l0; l < n && l < l0 + W; ++l)
        for (int j = first[l]; j <= last[l]; ++j)
          momlny_row(f, column[l], j, out[(j - first[l]) * kLanes + l]);
      continue;
    }
    packs[np++] = l0;
    for (int q = 0; q < W; ++q) {
      lo = std::min(lo, first[l0 + q]);
      hi = std::max(hi, last[l0 + q]);
    }
  }
  for (int j = lo; j <= hi; ++j)
    for (int p = 0; p < np; ++p) {
      const int l0 = packs[p];
      const YRow<V> r = y_row(y_stencil<V>(f, column[l0], j), f.DX, f.DY, f.DT, f.COEF, false);
      for (int q = 0; q < W; ++q) {
        const int l = l0 + q;
        if (j < first[l] || j > last[l]) continue;
        TriRow& row = out[(j - first[l]) * kLanes + l];
        row.A = r.a[q];
        row.B = r.b[q];
        row.C = r.c[q];
        row.D = r.d[q];
      }
    }
}

void y_group_rows_sse2(const MomentumYFields& f, int n, const int column[], const int first[],
                       const int last[], TriRow* out) {
  y_group_rows<lanes::d2>(f, n, column, first, last, out);
}

[[gnu::target("avx2")]] void y_group_rows_avx2(const MomentumYFields& f, int n, const int column[],
                                               const int first[], const int last[], TriRow* out) {
  y_group_rows<lanes::d4>(f, n, column, first, last, out);
}

}  // namespace

void momlny_group_rows(const MomentumYFields& f, int n, const int column[], const int first[],
                       const int last[], Table<TriRow>& block) {
  for ([[maybe_unused]] const Field* g :
       {&f.ETA0, &f.P, &f.POLD, &f.Q, &f.DEP, &f.DEPY, &f.DEPC, &f.FRY, &f.VISY, &f.FDY, &f.XTERM})
    assert(g->same_extents(f.ETA));
  if (lanes::wide_packs())
    y_group_rows_avx2(f, n, column, first, last, block.data());
  else
    y_group_rows_sse2(f, n, column, first, last, block.data());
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
