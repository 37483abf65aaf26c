#include "incident/generation.hpp"

#include <cmath>

namespace wt {

namespace {

// Phase of component n at (x, y_fraction*DY) of row J at time T.
inline double phase(const State& s, std::int32_t n, std::int32_t J, double x, double y_fraction,
                    double DY, double T) {
  const double th = s.components.THN(n);
  return s.components.WKB(n, J) * (x * std::cos(th) + y_fraction * DY * std::sin(th)) + s.components.PHY(n, J) -
         s.components.FRN(n) * (6.2831853 * T) + s.components.PHN(n);
}

// Flux sum with the direction factor cos THN (x) or sin THN (y).
template <bool XFlux>
double flux_sum(const State& s, std::int32_t I, std::int32_t J, std::int32_t I0, double DX,
                double DY, double T, double x_offset, double y_fraction, std::int32_t NS) {
  const double x = (static_cast<double>(I - I0) + x_offset) * DX;
  double sum = 0.0;
  for (std::int32_t n = 1; n <= NS; ++n) {
    const double wk = s.components.WKB(n, J);
    if (wk == 0.0) continue;  // no wave number in this row: no phase speed, no flux
    const double th = s.components.THN(n);
    const double dir = XFlux ? std::cos(th) : std::sin(th);
    sum += s.components.AMPB(n, J) * (6.2831853 * s.components.FRN(n) / wk) * dir *
           std::sin(phase(s, n, J, x, y_fraction, DY, T));
  }
  return sum;
}

// Incident elevation at the four cells I0-2..I0+1 of rows JS..JE, evaluated
// at TIME and ramped by TIME/TTIN while TTIN > TIME.
void generate_elevation(const State& s, Field& EINC, Field& EINCO, const Field& DEP, double HDRY,
                        double DX, double DY, double TIME, double TTIN, std::int32_t NS) {
  const IndexBlock& ib = s.ib;
  for (std::int32_t J = ib.JS; J <= ib.JE; ++J)
    for (std::int32_t I = ib.I0 - 2; I <= ib.I0 + 1; ++I) {
      if (!(DEP(I, J) > HDRY)) continue;
      EINCO(I, J) = EINC(I, J);
      const double S = ETACMP(s, I, J, ib.I0, DX, DY, TIME, 0.5, 0.5, NS);
      EINC(I, J) = TTIN > TIME ? (S * TIME) / TTIN : S;
    }
}

}  // namespace

double ETACMP(const State& s, std::int32_t I, std::int32_t J, std::int32_t I0, double DX,
              double DY, double T, double x_offset, double y_fraction, std::int32_t NS) {
  const double x = (static_cast<double>(I - I0) + x_offset) * DX;
  double sum = 0.0;
  for (std::int32_t n = 1; n <= NS; ++n)
    sum += s.components.AMPB(n, J) * std::sin(phase(s, n, J, x, y_fraction, DY, T));
  return sum;
}

double FLXCMX(const State& s, std::int32_t I, std::int32_t J, std::int32_t I0, double DX,
              double DY, double T, double x_offset, double y_fraction, std::int32_t NS) {
  return flux_sum<true>(s, I, J, I0, DX, DY, T, x_offset, y_fraction, NS);
}

double FLXCMY(const State& s, std::int32_t I, std::int32_t J, std::int32_t I0, double DX,
              double DY, double T, double x_offset, double y_fraction, std::int32_t NS) {
  return flux_sum<false>(s, I, J, I0, DX, DY, T, x_offset, y_fraction, NS);
}

// The fluxes are evaluated half a step ahead, at the level the sweep solves
// for, but the ramp test compares TTIN with TIME, not with TIME + DT/2: in the
// one half step with TIME < TTIN < TIME + DT/2 the flux factor exceeds 1.
void WAVGN2(const State& s, int /*IMAX*/, int /*JMAX*/, Field& EINC, Field& EINCO,
            const Field& DEP, double HDRY, Field& PINC, Field& PINCO, double DX, double DY,
            double TIME, double TTIN, std::int32_t NS, double DT) {
  generate_elevation(s, EINC, EINCO, DEP, HDRY, DX, DY, TIME, TTIN, NS);
  const IndexBlock& ib = s.ib;
  const double t = TIME + 0.5 * DT;
  for (std::int32_t J = ib.JS; J <= ib.JE; ++J)
    for (std::int32_t I = ib.I0 - 1; I <= ib.I0; ++I) {
      if (!(DEP(I - 1, J) > HDRY && DEP(I, J) > HDRY)) continue;
      PINCO(I, J) = PINC(I, J);
      const double S = FLXCMX(s, I, J, ib.I0, DX, DY, t, 0.0, 0.5, NS);
      PINC(I, J) = TTIN > TIME ? (S * t) / TTIN : S;
    }
}

void WAVGN1(const State& s, int /*IMAX*/, int /*JMAX*/, Field& EINC, Field& EINCO,
            const Field& DEP, double HDRY, Field& QINC, Field& QINCO, double DX, double DY,
            double TIME, double TTIN, std::int32_t NS, double DT) {
  generate_elevation(s, EINC, EINCO, DEP, HDRY, DX, DY, TIME, TTIN, NS);
  const IndexBlock& ib = s.ib;
  const double t = TIME + 0.5 * DT;
  for (std::int32_t J = ib.JS + 1; J <= ib.JE; ++J)
    for (std::int32_t I = ib.I0 - 1; I <= ib.I0; ++I) {
      if (!(DEP(I, J - 1) > HDRY && DEP(I, J) > HDRY)) continue;
      QINCO(I, J) = QINC(I, J);
      const double S = FLXCMY(s, I, J, ib.I0, DX, DY, t, 0.5, 0.0, NS);
      QINC(I, J) = TTIN > TIME ? (S * t) / TTIN : S;
    }
}

}  // namespace wt
