#include "solver/momlnx.hpp"

#include <cassert>
#include <cmath>

#include "model/lanes.hpp"
#include "solver/row_factors.hpp"
#include "solver/trisol.hpp"

namespace wt {

namespace {

constexpr double G = 9.8;
// Dispersion factors, in double precision as the sums and products they are:
// B' = 1/3 + 1/15 = 0.39999999999999997, gB = 9.8 * (1/15) = 0.6533333333333333.
constexpr double BP = 1.0 / 3.0 + 1.0 / 15.0;
constexpr double HALF_BP = BP / 2.0;
constexpr double GB = 9.8 * (1.0 / 15.0);
constexpr double THIRD = 1.0 / 3.0;
constexpr double SIXTH = 1.0 / 6.0;

// The values a row is built from, for one face (V = double) or for the
// faces of a pack (model/lanes.hpp), after the dry-neighbour substitutions and the
// incident corrections.
template <class V>
struct XStencil {
  V Ec, Ew, En, Es, Ewn, Ews;      // surface: cells i, i-1 of rows j, j+1, j-1
  V Pc, Pw, Pe, Pn, Ps;            // x-flux: faces i, i-1, i+1 of row j, face i of rows j+-1
  V Eww, Ee;                       // surface: cells i-2 and i+1 of row j
  V Qsw, Qs, Qnw, Qn;              // y-flux at the south and north faces of cells i-1, i
  V QOsw, QOs, QOnw, QOn;          // the same, previous level
  V E0w, E0c;                      // start surface of cells i-1, i
  V hP, DEPc, DEPw, DEPCn, DEPCs;  // depths: face, cells i and i-1, corners north and south
  V DISP, GRAD, DAMP, FLX, FLY;    // depth-only quotients of the face (RowFactors)
  V SLX, SLY;
  V FRX, nu, mu;                   // friction, eddy viscosity, damping of the face
  V YTc, YTw;                      // y terms of cells i, i-1
};

template <class V>
struct XRow {
  V a, b, c, d;
};

// The row of one face, or of the faces of a pack side by side, from its
// stencil after the substitutions. At the three faces around the generation
// line (local_damping) the damping keeps only its local part, and at face I0
// (on_line) the pressure term recomputes the y divergence of both cells.
template <class V>
[[gnu::always_inline]] inline XRow<V> x_row(const XStencil<V>& s, double DX, double DY, double DT,
                                            const CoefBlock& COEF, bool local_damping,
                                            bool on_line) {
  const V &Ec = s.Ec, &Ew = s.Ew, &En = s.En, &Es = s.Es, &Ewn = s.Ewn, &Ews = s.Ews;
  const V &Pc = s.Pc, &Pw = s.Pw, &Pe = s.Pe, &Pn = s.Pn, &Ps = s.Ps, &Eww = s.Eww, &Ee = s.Ee;
  const V &Qsw = s.Qsw, &Qs = s.Qs, &Qnw = s.Qnw, &Qn = s.Qn;
  const V &QOsw = s.QOsw, &QOs = s.QOs, &QOnw = s.QOnw, &QOn = s.QOn;
  const V &E0w = s.E0w, &E0c = s.E0c;
  const V hP = s.hP;
  const V hP2 = hP * hP;
  const V hP3 = hP * hP * hP;
  const V dh = s.DEPc - s.DEPw;
  const V dC = s.DEPCn - s.DEPCs;
  const V D = hP + 0.5 * (Ew + Ec);
  const V Dcc = Ec + s.DEPc;
  const V Dcw = Ew + s.DEPw;
  const V Dn = s.DEPCn + 0.25 * (Ew + Ec + Ewn + En);
  const V Ds = s.DEPCs + 0.25 * (Ew + Ec + Ews + Es);
  const V etaP = 0.5 * (Ew + Ec);
  const V Qbar = 0.25 * (Qsw + Qs + Qnw + Qn);
  const V F = 0.25 * s.FRX * lanes::sqrt(Pc * Pc + Qbar * Qbar) / (D * D);
  const V nu = s.nu;
  const V mu = s.mu;
  const double DX2 = DX * DX;
  const double DY2 = DY * DY;

  const V dxxP = Pe - 2.0 * Pc + Pw;
  const V dyyP = Pn - 2.0 * Pc + Ps;
  const V dxyQ = Qn - Qnw - Qs + Qsw;
  const V dyQ = 0.5 * ((Qn + Qnw) - (Qsw + Qs));
  const V dxQ = 0.5 * ((Qn + Qs) - (Qnw + Qsw));
  const V dxyQO = QOn - QOnw - QOs + QOsw;
  const V dyQO = 0.5 * ((QOn + QOnw) - (QOsw + QOs));
  const V dxQO = 0.5 * ((QOn + QOs) - (QOnw + QOsw));

  // The depth-only quotients come from the set-up tables: s.DISP is
  // B' h^2/(DX^2 DT), and 2 B' h^2/(DX^2 DT) is exactly 2 s.DISP (a factor
  // of two scales without rounding).
  V a = -COEF[2] * (Pw + Pc) / Dcw - s.DISP + s.GRAD - G * COEF[3] * D - 0.5 * COEF[7] * nu;
  V b = 2.0 * s.DISP + 1.0 / DT + G * COEF[5] * D + COEF[2] * ((Pe + Pc) / Dcc - (Pw + Pc) / Dcw) +
        COEF[10] * ((Qn + Qnw) / Dn - (Qsw + Qs) / Ds) + F + COEF[7] * nu;
  V c = COEF[2] * (Pe + Pc) / Dcc - s.DISP - s.GRAD - G * COEF[3] * D - 0.5 * COEF[7] * nu;
  if (local_damping) {
    b = b + 0.5 * mu;
  } else {
    a = a + mu * (s.DAMP - HALF_BP * COEF[7] * hP2);
    b = b + mu * (BP * COEF[7] * hP2 + 0.5);
    c = c - mu * (HALF_BP * COEF[7] * hP2 + s.DAMP);
  }

  // Time level and friction.
  const V t1 = (1.0 / DT - F) * Pc;
  // Dispersion, known part.
  const V t2 = BP * hP2 * (COEF[17] * (dxyQ - dxyQO) - COEF[8] * dxxP);
  // Third derivatives of the surface.
  const V t3 = GB * hP3 *
               ((2.0 * (Ew - Ec) + En + Es - Ewn - Ews) / (DX * DY2) +
                (3.0 * (Ew - Ec) + Ee - Eww) / (DX * DX * DX));
  // Depth gradients with the flux changes.
  const V t4 = s.FLX * ((dyQ - dyQO) / (6.0 * DY) - (Pe - Pw) / (6.0 * DX)) +
               s.FLY * (dxQ - dxQO) / (6.0 * DX);
  // Depth gradients with the surface.
  const V t5 = GB * hP2 *
               (s.SLX * ((0.5 * (En + Ewn + Es + Ews) - 2.0 * etaP) / DY2 +
                         2.0 * (0.5 * (Ee + Ec + Eww + Ew) - 2.0 * etaP) / DX2) +
                s.SLY * 0.5 * (En - Ewn - Es + Ews) / (DX * DY));
  // Pressure gradient, known part: the start surface with the half-step
  // divergences. At the generation line the y divergence of both cells is
  // recomputed from the fluxes, with the total field in cell I0-1.
  V t6;
  if (on_line) {
    const V ydiv = ((Qn - Qs) + (QOn - QOs)) - ((Qnw - Qsw) + (QOnw - QOsw));
    t6 = -(G / DX) * D * (E0c - E0w - COEF[1] * dxxP - COEF[9] * ydiv);
  } else {
    t6 = -(G / DX) * D * (E0c - E0w - COEF[1] * dxxP - s.YTc + s.YTw);
  }
  // Advection across the line.
  const V t7 = -COEF[10] * (Pn * (Qn + Qnw) / Dn - Ps * (Qsw + Qs) / Ds);
  // Eddy viscosity.
  const V t8 = nu * COEF[15] * dyyP + 0.5 * COEF[7] * nu * dxxP;
  // Damping.
  V t9;
  if (local_damping) {
    t9 = -0.5 * mu * Pc;
  } else {
    t9 = -mu * (0.5 * Pc - hP * (BP * hP * (0.5 * COEF[7] * dxxP + COEF[18] * dxyQ) +
                                 dh * (THIRD * COEF[19] * (Pe - Pw) + SIXTH * COEF[18] * dyQ) +
                                 SIXTH * COEF[18] * dC * dxQ));
  }
  const V d = t1 + t2 + t3 + t4 + t5 + t6 + t7 + t8 + t9;
  return {a, b, c, d};
}

}  // namespace

MomentumXFields momentum_x_fields(const Flow& flow, const Incident& inc, const Depths& dep,
                                  const RowFactors& rf, const Breaking& brk, const Mesh& mesh,
                                  double HDRY, double DT, int I0) {
  check_row_factors(rf, dep, mesh, DT);
  return MomentumXFields{flow.ETA, flow.ETA0, flow.P,     flow.Q,    flow.QOLD, inc.EINC, inc.EINCO,
                         inc.PINC, inc.PINCO, inc.QINC,   inc.QINCO, dep.FDX,   brk.VISX, dep.DEP,
                         dep.DEPX, dep.DEPC,  flow.YTERM, dep.FRX,   rf,        HDRY,     mesh.DX,
                         mesh.DY,  DT,        mesh.COEF,  I0};
}

void form_x_row_factors(RowFactors& rf, const Depths& dep, const Mesh& mesh, double DT) {
  const double DX = mesh.DX, DY = mesh.DY;
  const double DX2 = DX * DX;
  const CoefBlock& COEF = mesh.COEF;
  for (int j = 1; j <= dep.DEPX.jmax(); ++j)
    for (int i = 1; i <= dep.DEPX.imax(); ++i) {
      // The same operations, in the same order, as the rows formed them.
      const double hP = dep.DEPX(i, j);
      const double hP2 = hP * hP;
      const double dh = dep.DEP(i, j) - dep.DEP(i - 1, j);
      const double dC = dep.DEPC(i, j + 1) - dep.DEPC(i, j);
      rf.XDISP(i, j) = BP * hP2 / (DX2 * DT);
      rf.XGRAD(i, j) = hP * dh / (6.0 * DT * DX2);
      rf.XDAMP(i, j) = COEF[19] * hP * dh / 3.0;
      rf.XFLX(i, j) = hP * dh / (DT * DX);
      rf.XFLY(i, j) = hP * dC / (DT * DY);
      rf.XSLX(i, j) = dh / DX;
      rf.XSLY(i, j) = dC / DY;
    }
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

  const XStencil<double> st{Ec,
                            Ew,
                            En,
                            Es,
                            Ewn,
                            Ews,
                            Pc,
                            Pw,
                            Pe,
                            Pn,
                            Ps,
                            Eww,
                            Ee,
                            Qsw,
                            Qs,
                            Qnw,
                            Qn,
                            QOsw,
                            QOs,
                            QOnw,
                            QOn,
                            E0w,
                            E0c,
                            f.DEPX(i, j),
                            DEP(i, j),
                            DEP(i - 1, j),
                            f.DEPC(i, j + 1),
                            f.DEPC(i, j),
                            f.rf.XDISP(i, j),
                            f.rf.XGRAD(i, j),
                            f.rf.XDAMP(i, j),
                            f.rf.XFLX(i, j),
                            f.rf.XFLY(i, j),
                            f.rf.XSLX(i, j),
                            f.rf.XSLY(i, j),
                            f.FRX(i, j),
                            f.VISX(i, j),
                            f.FDX(i, j),
                            f.YTERM(i, j),
                            f.YTERM(i - 1, j)};
  const XRow<double> r = x_row(st, DX, DY, DT, COEF, local_damping, on_line);
  const double a = r.a, b = r.b, c = r.c;
  double d = r.d;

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

namespace {

// The stencil of the faces i..i+W-1 of row j, none of them next to the
// generation line, with the dry-neighbour substitutions of momlnx_row.
template <class V>
[[gnu::always_inline]] inline XStencil<V> x_stencil(const MomentumXFields& f, int i, int j) {
  // All grids share the extents: the face's place once, the neighbours by
  // their offsets.
  const std::ptrdiff_t o = f.ETA.index(i, j), row = f.ETA.stride();
#define at(g, di, dj) lanes::load<V>((g).base() + (o + (di) + (dj)*row))
  const V hdry = lanes::splat<V>(f.HDRY);
  const auto dry_n = at(f.DEP, 0, 1) <= hdry;
  const auto dry_s = at(f.DEP, 0, -1) <= hdry;
  const auto dry_wn = at(f.DEP, -1, 1) <= hdry;
  const auto dry_ws = at(f.DEP, -1, -1) <= hdry;
  const auto dry_ww = at(f.DEP, -2, 0) <= hdry;
  const auto dry_e = at(f.DEP, 1, 0) <= hdry;
  XStencil<V> s;
  s.Ec = at(f.ETA, 0, 0);
  s.Ew = at(f.ETA, -1, 0);
  s.En = dry_n ? s.Ec : at(f.ETA, 0, 1);
  s.Es = dry_s ? s.Ec : at(f.ETA, 0, -1);
  s.Ewn = dry_wn ? s.Ew : at(f.ETA, -1, 1);
  s.Ews = dry_ws ? s.Ew : at(f.ETA, -1, -1);
  s.Pc = at(f.P, 0, 0);
  s.Pw = at(f.P, -1, 0);
  s.Pe = at(f.P, 1, 0);
  s.Pn = (dry_wn & dry_n) ? s.Pc : at(f.P, 0, 1);
  s.Ps = (dry_ws & dry_s) ? s.Pc : at(f.P, 0, -1);
  s.Eww = dry_ww ? s.Ew : at(f.ETA, -2, 0);
  s.Ee = dry_e ? s.Ec : at(f.ETA, 1, 0);
  s.Qsw = at(f.Q, -1, 0);
  s.Qs = at(f.Q, 0, 0);
  s.Qnw = at(f.Q, -1, 1);
  s.Qn = at(f.Q, 0, 1);
  s.QOsw = at(f.QOLD, -1, 0);
  s.QOs = at(f.QOLD, 0, 0);
  s.QOnw = at(f.QOLD, -1, 1);
  s.QOn = at(f.QOLD, 0, 1);
  s.E0w = at(f.ETA0, -1, 0);
  s.E0c = at(f.ETA0, 0, 0);
  s.hP = at(f.DEPX, 0, 0);
  s.DEPc = at(f.DEP, 0, 0);
  s.DEPw = at(f.DEP, -1, 0);
  s.DEPCn = at(f.DEPC, 0, 1);
  s.DEPCs = at(f.DEPC, 0, 0);
  s.DISP = at(f.rf.XDISP, 0, 0);
  s.GRAD = at(f.rf.XGRAD, 0, 0);
  s.DAMP = at(f.rf.XDAMP, 0, 0);
  s.FLX = at(f.rf.XFLX, 0, 0);
  s.FLY = at(f.rf.XFLY, 0, 0);
  s.SLX = at(f.rf.XSLX, 0, 0);
  s.SLY = at(f.rf.XSLY, 0, 0);
  s.FRX = at(f.FRX, 0, 0);
  s.nu = at(f.VISX, 0, 0);
  s.mu = at(f.FDX, 0, 0);
  s.YTc = at(f.YTERM, 0, 0);
  s.YTw = at(f.YTERM, -1, 0);
#undef at
  return s;
}

}  // namespace

namespace {

// momlnx_rows with packs of type V.
template <class V>
[[gnu::always_inline]] inline void x_rows(const MomentumXFields& f, int j, int i1, int i2,
                                          TriRow* out) {
  constexpr int W = lanes::width<V>;
  const int I0 = f.I0;
  int i = i1;
  while (i <= i2) {
    const int last = i + W - 1;
    if (last <= i2 && (last < I0 - 1 || i > I0 + 1)) {
      const XRow<V> r = x_row(x_stencil<V>(f, i, j), f.DX, f.DY, f.DT, f.COEF, false, false);
      for (int q = 0; q < W; ++q) {
        TriRow& row = out[(i - i1 + q) * kLanes];
        row.A = r.a[q];
        row.B = r.b[q];
        row.C = r.c[q];
        row.D = r.d[q];
      }
      i += W;
    } else {
      momlnx_row(f, i, j, out[(i - i1) * kLanes]);
      ++i;
    }
  }
}

void x_rows_sse2(const MomentumXFields& f, int j, int i1, int i2, TriRow* out) {
  x_rows<lanes::d2>(f, j, i1, i2, out);
}

[[gnu::target("avx2")]] void x_rows_avx2(const MomentumXFields& f, int j, int i1, int i2,
                                         TriRow* out) {
  x_rows<lanes::d4>(f, j, i1, i2, out);
}

}  // namespace

void momlnx_rows(const MomentumXFields& f, int j, int i1, int i2, Table<TriRow>& block, int lane) {
  for ([[maybe_unused]] const Field* g :
       {&f.ETA0, &f.P, &f.Q, &f.QOLD, &f.DEP, &f.DEPX, &f.DEPC, &f.FRX, &f.VISX, &f.FDX, &f.YTERM})
    assert(g->same_extents(f.ETA));
  TriRow* out = block.data() + lane;  // the row of face i at out[(i - i1) * kLanes]
  if (lanes::wide_packs())
    x_rows_avx2(f, j, i1, i2, out);
  else
    x_rows_sse2(f, j, i1, i2, out);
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
