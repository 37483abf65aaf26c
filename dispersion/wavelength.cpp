#include "dispersion/wavelength.hpp"

#include <cmath>

namespace wt {

void WAVLEN(double h, double T, double& L) {
  const double L0 = std::sqrt(9.8 * h) * T;  // shallow-water length, the first guess
  // 6.2831853^2/15 and 0.4*6.2831853^2, both times h^2.
  const double b = 2.6318945009424066 * (h * h);
  const double c = 15.791367005654438 * (h * h);
  double Lk = L0;
  for (;;) {
    const double L2 = Lk * Lk;
    const double num = Lk - L0 * std::sqrt((L2 + b) / (L2 + c));
    const double den = 1.0 - Lk * L0 * std::sqrt((L2 + c) / (L2 + b)) * (c - b) / ((L2 + c) * (L2 + c));
    const double Lnew = Lk - num / den;
    // A NaN fails this test and is handed back as it is.
    if (std::fabs(1.0 - Lnew / Lk) > 0.0005) {
      Lk = Lnew;
      continue;
    }
    L = Lnew;
    return;
  }
}

void WAVLNL(double h, double T, double& L) {
  const double w = 6.2831853 / T;
  const double a = h * w * w / 9.8;
  double x;
  if (a > 10.0) {
    x = a;  // deep water: tanh(x) is 1 to working accuracy
  } else {
    x = a >= 1.0 ? a : std::sqrt(a);
    for (;;) {
      const double t = std::tanh(x);
      const double r = 1.0 / t;
      const double xnew = x - (x - a * r) / ((r * r - 1.0) * a + 1.0);
      if (std::fabs(1.0 - xnew / x) >= 0.0005) {
        x = xnew;
        continue;
      }
      x = xnew;
      break;
    }
  }
  L = 6.2831853 / (x / h);
}

}  // namespace wt
