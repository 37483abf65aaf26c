#include "incident/generation.hpp"

#include <cmath>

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

// Incident elevation at the four cells I0-2..I0+1 of rows JS..JE, evaluated
// at TIME and ramped by TIME/TTIN while TTIN > TIME.
void generate_elevation(Incident& inc, const Components& c, const Depths& dep,
                        const IndexBlock& ib, const Mesh& mesh, const RunParams& par, double HDRY,
                        double TIME) {
  Field& EINC = inc.EINC;
  Field& EINCO = inc.EINCO;
  const Field& DEP = dep.DEP;
  const double TTIN = par.TTIN;
  for (std::int32_t J = ib.JS; J <= ib.JE; ++J)
    for (std::int32_t I = ib.I0 - 2; I <= ib.I0 + 1; ++I) {
      if (!(DEP(I, J) > HDRY)) continue;
      EINCO(I, J) = EINC(I, J);
      const double S = ETACMP(c, mesh, I, J, ib.I0, TIME, 0.5, 0.5, par.NS);
      EINC(I, J) = TTIN > TIME ? (S * TIME) / TTIN : S;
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
  generate_elevation(inc, comp, dep, ib, mesh, par, HDRY, TIME);
  Field& PINC = inc.PINC;
  Field& PINCO = inc.PINCO;
  const Field& DEP = dep.DEP;
  const double TTIN = par.TTIN;
  const double t = TIME + 0.5 * par.DT;
  for (std::int32_t J = ib.JS; J <= ib.JE; ++J)
    for (std::int32_t I = ib.I0 - 1; I <= ib.I0; ++I) {
      if (!(DEP(I - 1, J) > HDRY && DEP(I, J) > HDRY)) continue;
      PINCO(I, J) = PINC(I, J);
      const double S = FLXCMX(comp, mesh, I, J, ib.I0, t, 0.0, 0.5, par.NS);
      PINC(I, J) = TTIN > TIME ? (S * t) / TTIN : S;
    }
}

void WAVGN1(Incident& inc, const Components& comp, const Depths& dep, const IndexBlock& ib,
            const Mesh& mesh, const RunParams& par, double HDRY, double TIME) {
  generate_elevation(inc, comp, dep, ib, mesh, par, HDRY, TIME);
  Field& QINC = inc.QINC;
  Field& QINCO = inc.QINCO;
  const Field& DEP = dep.DEP;
  const double TTIN = par.TTIN;
  const double t = TIME + 0.5 * par.DT;
  for (std::int32_t J = ib.JS + 1; J <= ib.JE; ++J)
    for (std::int32_t I = ib.I0 - 1; I <= ib.I0; ++I) {
      if (!(DEP(I, J - 1) > HDRY && DEP(I, J) > HDRY)) continue;
      QINCO(I, J) = QINC(I, J);
      const double S = FLXCMY(comp, mesh, I, J, ib.I0, t, 0.5, 0.0, par.NS);
      QINC(I, J) = TTIN > TIME ? (S * t) / TTIN : S;
    }
}

}  // namespace wt
