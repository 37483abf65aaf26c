#include "incident/generation.hpp"

#include <cmath>

#include "model/lanes.hpp"

namespace wt {

namespace {

// Phase of component n at (x, y_fraction*DY) of row J at time T.
inline double phase(const Components& c, std::int32_t n, std::int32_t J, double x,
                    double y_fraction, double DY, double T) {
  const double th = c.THN(n);
  return c.WKB(n, J) * (x * std::cos(th) + y_fraction * DY * std::sin(th)) + c.PHY(n, J) -
         c.FRN(n) * (6.2831853 * T) + c.PHN(n);
}

// Flux sum with the direction factor cos THN (x) or sin THN (y).
template <bool XFlux>
double flux_sum(const Components& c, const Mesh& mesh, std::int32_t I, std::int32_t J,
                std::int32_t I0, double T, double x_offset, double y_fraction, std::int32_t NS) {
  const double x = (static_cast<double>(I - I0) + x_offset) * mesh.DX;
  double sum = 0.0;
  for (std::int32_t n = 1; n <= NS; ++n) {
    const double wk = c.WKB(n, J);
    if (wk == 0.0) continue;  // no wave number in this row: no phase speed, no flux
    const double th = c.THN(n);
    const double dir = XFlux ? std::cos(th) : std::sin(th);
    sum += c.AMPB(n, J) * (6.2831853 * c.FRN(n) / wk) * dir *
           std::sin(phase(c, n, J, x, y_fraction, mesh.DY, T));
  }
  return sum;
}

// Generated point kinds: the cells I0-2..I0+1 (cell centres), the x faces
// I0-1, I0 and the y faces of the columns I0-1, I0, with the offsets of the
// point sums (x = (I - I0 + x_offset) DX, y = y_fraction DY).
struct PointKind {
  std::int32_t di;  // I - I0
  double x_offset, y_fraction;
};
constexpr PointKind kPoints[8] = {{-2, 0.5, 0.5}, {-1, 0.5, 0.5}, {0, 0.5, 0.5}, {1, 0.5, 0.5},
                                  {-1, 0.0, 0.5}, {0, 0.0, 0.5},  {-1, 0.5, 0.0}, {0, 0.5, 0.0}};
constexpr int kCells = 0, kXFaces = 4, kYFaces = 6;

// The time-invariant factors of every term, formed from THN, DX and DY at
// the start of each generation call (2 NS trigonometric calls against 6 NS
// sines per row): the direction factors cos THN, sin THN of the fluxes and
// the distance of each point kind along the component's direction,
// x cos THN + y sin THN, the same products the phase forms.
void direction_factors(Incident& inc, const Components& c, const Mesh& mesh, std::int32_t NS) {
  for (std::int32_t n = 1; n <= NS; ++n) {
    const double th = c.THN(n);
    inc.GCOS(n) = std::cos(th);
    inc.GSIN(n) = std::sin(th);
    for (int p = 0; p < 8; ++p) {
      const PointKind& k = kPoints[p];
      const double x = (static_cast<double>(k.di) + k.x_offset) * mesh.DX;
      inc.GPRJ(p + 1, n) = x * std::cos(th) + k.y_fraction * mesh.DY * std::sin(th);
    }
  }
}

// The sines of one row: for every component n = 1..NS the W phases
// wk(n) g(p, n) + phy(n) - time_part(n) + phn(n) of the W point kinds
// p = first..first+W-1, each formed as the one-point phase is, then the sine
// of each. The phases come first, all of them, so that the sines follow one
// another in a loop that does nothing else; out(q, n) at out[(n-1) W + q].
template <int W>
void row_sines(const Incident& inc, const Components& c, std::int32_t J, int first, double wt,
               std::int32_t NS, double* out) {
  for (std::int32_t n = 1; n <= NS; ++n) {
    const double wk = c.WKB(n, J), phy = c.PHY(n, J);
    const double time_part = c.FRN(n) * wt, phn = c.PHN(n);
    const double* g = &inc.GPRJ(1 + first, n);
    double* o = out + static_cast<std::ptrdiff_t>(n - 1) * W;
    for (int q = 0; q < W; ++q) o[q] = wk * g[q] + phy - time_part + phn;
  }
  const std::ptrdiff_t k_end = static_cast<std::ptrdiff_t>(NS) * W;
  for (std::ptrdiff_t k = 0; k < k_end; ++k) out[k] = std::sin(out[k]);
}

// Room for the sines of one row, four point kinds of every component.
using RowSines = double[4 * NCMAX];

// Incident elevation at the four cells I0-2..I0+1 of rows JS..JE, evaluated
// at TIME and ramped by TIME/TTIN while TTIN > TIME. The four sums of a row
// run side by side over the components, each in component order as ETACMP
// forms it. A row whose four cells are all wet (the rule) takes its sines
// from row_sines; a row with a dry cell forms only the wet cells' terms.
void generate_elevation(Incident& inc, const Components& c, const Depths& dep,
                        const IndexBlock& ib, const RunParams& par, double HDRY, double TIME) {
  Field& EINC = inc.EINC;
  Field& EINCO = inc.EINCO;
  const Field& DEP = dep.DEP;
  const double TTIN = par.TTIN;
  const double wt = 6.2831853 * TIME;
  RowSines sines;
  for (std::int32_t J = ib.JS; J <= ib.JE; ++J) {
    bool wet[4];
    for (int m = 0; m < 4; ++m) wet[m] = DEP(ib.I0 - 2 + m, J) > HDRY;
    if (!(wet[0] || wet[1] || wet[2] || wet[3])) continue;
    double sum[4] = {0.0, 0.0, 0.0, 0.0};
    if (wet[0] && wet[1] && wet[2] && wet[3] && !lanes::one_by_one()) {
      row_sines<4>(inc, c, J, kCells, wt, par.NS, sines);
      for (std::int32_t n = 1; n <= par.NS; ++n) {
        const double amp = c.AMPB(n, J);
        const double* v = sines + static_cast<std::ptrdiff_t>(n - 1) * 4;
        for (int m = 0; m < 4; ++m) sum[m] += amp * v[m];
      }
    } else {
      for (std::int32_t n = 1; n <= par.NS; ++n) {
        const double amp = c.AMPB(n, J), wk = c.WKB(n, J), phy = c.PHY(n, J);
        const double time_part = c.FRN(n) * wt, phn = c.PHN(n);
        for (int m = 0; m < 4; ++m)
          if (wet[m])
            sum[m] += amp * std::sin(wk * inc.GPRJ(1 + kCells + m, n) + phy - time_part + phn);
      }
    }
    for (int m = 0; m < 4; ++m) {
      if (!wet[m]) continue;
      const std::int32_t I = ib.I0 - 2 + m;
      EINCO(I, J) = EINC(I, J);
      EINC(I, J) = TTIN > TIME ? (sum[m] * TIME) / TTIN : sum[m];
    }
  }
}

// Flux sums at time T of the two faces of row J of point kinds `kind` and
// `kind` + 1, with the direction factor dir (cos THN for the x-flux, sin THN
// for the y-flux), each in component order as FLXCMX and FLXCMY form them.
void face_sums(const Incident& inc, const Components& c, std::int32_t J, int kind,
               const Table<double>& dir, double T, std::int32_t NS, const bool wet[2],
               double sum[2]) {
  const double wt = 6.2831853 * T;
  sum[0] = sum[1] = 0.0;
  if (wet[0] && wet[1] && !lanes::one_by_one()) {
    // Both faces wet: the sines from row_sines. A component without a wave
    // number in this row has no phase speed and adds nothing; its sines are
    // formed but not taken.
    RowSines sines;
    row_sines<2>(inc, c, J, kind, wt, NS, sines);
    for (std::int32_t n = 1; n <= NS; ++n) {
      const double wk = c.WKB(n, J);
      if (wk == 0.0) continue;
      const double weight = c.AMPB(n, J) * (6.2831853 * c.FRN(n) / wk) * dir(n);
      const double* v = sines + static_cast<std::ptrdiff_t>(n - 1) * 2;
      for (int m = 0; m < 2; ++m) sum[m] += weight * v[m];
    }
    return;
  }
  for (std::int32_t n = 1; n <= NS; ++n) {
    const double wk = c.WKB(n, J);
    if (wk == 0.0) continue;  // no wave number in this row: no phase speed, no flux
    const double weight = c.AMPB(n, J) * (6.2831853 * c.FRN(n) / wk) * dir(n);
    const double phy = c.PHY(n, J), time_part = c.FRN(n) * wt, phn = c.PHN(n);
    for (int m = 0; m < 2; ++m)
      if (wet[m]) sum[m] += weight * std::sin(wk * inc.GPRJ(1 + kind + m, n) + phy - time_part + phn);
  }
}

}  // namespace

double ETACMP(const Components& c, const Mesh& mesh, std::int32_t I, std::int32_t J,
              std::int32_t I0, double T, double x_offset, double y_fraction, std::int32_t NS) {
  const double x = (static_cast<double>(I - I0) + x_offset) * mesh.DX;
  double sum = 0.0;
  for (std::int32_t n = 1; n <= NS; ++n)
    sum += c.AMPB(n, J) * std::sin(phase(c, n, J, x, y_fraction, mesh.DY, T));
  return sum;
}

double FLXCMX(const Components& c, const Mesh& mesh, std::int32_t I, std::int32_t J,
              std::int32_t I0, double T, double x_offset, double y_fraction, std::int32_t NS) {
  return flux_sum<true>(c, mesh, I, J, I0, T, x_offset, y_fraction, NS);
}

double FLXCMY(const Components& c, const Mesh& mesh, std::int32_t I, std::int32_t J,
              std::int32_t I0, double T, double x_offset, double y_fraction, std::int32_t NS) {
  return flux_sum<false>(c, mesh, I, J, I0, T, x_offset, y_fraction, NS);
}

// The fluxes are evaluated half a step ahead, at the level the sweep solves
// for, but the ramp test compares TTIN with TIME, not with TIME + DT/2: in the
// one half step with TIME < TTIN < TIME + DT/2 the flux factor exceeds 1.
void WAVGN2(Incident& inc, const Components& comp, const Depths& dep, const IndexBlock& ib,
            const Mesh& mesh, const RunParams& par, double HDRY, double TIME) {
  direction_factors(inc, comp, mesh, par.NS);
  generate_elevation(inc, comp, dep, ib, par, HDRY, TIME);
  Field& PINC = inc.PINC;
  Field& PINCO = inc.PINCO;
  const Field& DEP = dep.DEP;
  const double TTIN = par.TTIN;
  const double t = TIME + 0.5 * par.DT;
  for (std::int32_t J = ib.JS; J <= ib.JE; ++J) {
    const bool wet[2] = {DEP(ib.I0 - 2, J) > HDRY && DEP(ib.I0 - 1, J) > HDRY,
                         DEP(ib.I0 - 1, J) > HDRY && DEP(ib.I0, J) > HDRY};
    if (!(wet[0] || wet[1])) continue;
    double S[2];
    face_sums(inc, comp, J, kXFaces, inc.GCOS, t, par.NS, wet, S);
    for (int m = 0; m < 2; ++m) {
      if (!wet[m]) continue;
      const std::int32_t I = ib.I0 - 1 + m;
      PINCO(I, J) = PINC(I, J);
      PINC(I, J) = TTIN > TIME ? (S[m] * t) / TTIN : S[m];
    }
  }
}

void WAVGN1(Incident& inc, const Components& comp, const Depths& dep, const IndexBlock& ib,
            const Mesh& mesh, const RunParams& par, double HDRY, double TIME) {
  direction_factors(inc, comp, mesh, par.NS);
  generate_elevation(inc, comp, dep, ib, par, HDRY, TIME);
  Field& QINC = inc.QINC;
  Field& QINCO = inc.QINCO;
  const Field& DEP = dep.DEP;
  const double TTIN = par.TTIN;
  const double t = TIME + 0.5 * par.DT;
  for (std::int32_t J = ib.JS + 1; J <= ib.JE; ++J) {
    const bool wet[2] = {DEP(ib.I0 - 1, J - 1) > HDRY && DEP(ib.I0 - 1, J) > HDRY,
                         DEP(ib.I0, J - 1) > HDRY && DEP(ib.I0, J) > HDRY};
    if (!(wet[0] || wet[1])) continue;
    double S[2];
    face_sums(inc, comp, J, kYFaces, inc.GSIN, t, par.NS, wet, S);
    for (int m = 0; m < 2; ++m) {
      if (!wet[m]) continue;
      const std::int32_t I = ib.I0 - 1 + m;
      QINCO(I, J) = QINC(I, J);
      QINC(I, J) = TTIN > TIME ? (S[m] * t) / TTIN : S[m];
    }
  }
}

}  // namespace wt
