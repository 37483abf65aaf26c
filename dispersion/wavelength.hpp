#pragma once
// Wave lengths from depth h (m) and period T (s) by Newton's method, with
// gravity 9.8 and 2*pi as 6.2831853. A wave number is 6.2831853 / L.

namespace wt {

// Wave length of the model equations: the phase speed of the linearised
// Boussinesq-type equations with dispersion factor B = 1/15,
//   cp^2 = g h (1 + B (kh)^2) / (1 + (B + 1/3) (kh)^2),
// written in L as L = L0 sqrt((L^2 + b) / (L^2 + c)), L0 = sqrt(g h) T.
// Stops at a relative change of at most 5e-4. h <= 0 gives NaN, T = 0 gives 0.
void WAVLEN(double h, double T, double& L);

// Linear (Airy) wave length, from x tanh x = (2 pi / T)^2 h / g with x = k h.
// Stops at a relative change below 5e-4; for a right-hand side above 10 the
// deep-water value x = a is taken without iteration.
void WAVLNL(double h, double T, double& L);

// The same as values, for callers that form expressions.
inline double wavlen(double h, double T) {
  double L;
  WAVLEN(h, T, L);
  return L;
}
inline double wavlnl(double h, double T) {
  double L;
  WAVLNL(h, T, L);
  return L;
}

}  // namespace wt
