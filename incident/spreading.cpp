/*
 * Gives each synthesised component a direction and a phase from two integer random streams that
 * the caller owns. RNDLCG advances a stream in place and scales it to [0, 1), and random_phase
 * reuses that step. DIRSPR works out a spreading parameter per component from its frequency, draws
 * one number per component first, then for each component tabulates the normalised spreading
 * function, sums it into a trapezoidal cumulative distribution, and inverts that with the
 * component's draw.
 */
#include "incident/spreading.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "model/stops.hpp"
#include "record/record.hpp"

namespace wt {

double RNDLCG(std::int32_t& I) {
  I = (1229 * I + 351750) % 1664501;
  // The state stays an exact integer, so the sequence repeats bit for bit; only the returned value
  // is scaled by the reciprocal of the modulus.
  return I * 6.007806543823044e-7;
}

double random_phase(std::int32_t& I) {
  // The scaled value is discarded: the phase comes straight from the advanced state, in one
  // multiplication.
  RNDLCG(I);
  // 6.2831853/1664501 folded into one constant.
  return I * 3.7748161761392756e-6;
}

double spreading_parameter(double f, double fp, double Smax) {
  const double x = f / fp;
  // Both branches give Smax at f == fp. For example, f = fp/2 gives Smax/32, and f = 4 fp gives
  // Smax/32 too, since 4^2.5 = 32.
  if (f <= fp) {
    const double x2 = x * x;
    return Smax * (x2 * x2 * x);
  }
  return Smax / (std::sqrt(x) * x * x);
}

bool invert_distribution(const double* F, int nodes, double r, double D, double thmin,
                         double& theta) {
  for (int b = 1; b < nodes; ++b)
    if (r < F[b]) {
      // Worked case: b = 3, F[2] = 0.2, F[3] = 0.3, r = 0.25 gives fraction 0.5, so theta = 3.5 D
      // + thmin - D = thmin + 2.5 D, halfway between nodes 2 and 3.
      theta = ((r - F[b - 1]) / (F[b] - F[b - 1]) + b) * D + (thmin - D);
      return true;
    }
  return false;
}

void DIRSPR(double T13, double THETA, double Smax, std::int32_t NS, const Table<double>& FRN,
            Table<double>& THN, std::int32_t& direction_stream) {
  constexpr int NDIR = 101;
  const double TH0 = THETA / 180.0 * 3.14159265;
  // This test comes before the range check, so with Smax >= 200 any THETA is accepted.
  if (Smax >= 200.0) {
    for (int n = 1; n <= NS; ++n) THN(n) = TH0;
    return;
  }
  if (!(THETA >= -90.0 && THETA <= 90.0))
    throw CheckStop(rec::free_line("CHECK THETA: " + control_value("THETA", THETA) +
                                   " IS OUTSIDE -90..90, THE DIRECTIONS THE SPREADING COVERS WITH " +
                                   control_value("Smax", Smax) + " BELOW 200"));

  const double THMIN = -90.0 / 180.0 * 3.14159265;
  const double THMAX = 90.0 / 180.0 * 3.14159265;
  const double fp = 1.0 / (T13 * 1.05);
  std::vector<double> s(static_cast<std::size_t>(NS) + 1), r(static_cast<std::size_t>(NS) + 1);
  for (int n = 1; n <= NS; ++n) s[n] = spreading_parameter(FRN(n), fp, Smax);
  const double D = (THMAX - THMIN) / (NDIR - 1);
  std::array<double, NDIR> th, G, g, F;
  for (int k = 0; k < NDIR; ++k) th[k] = k * D + THMIN;
  // All NS draws are taken before any inversion, in component order, so the stream moves by
  // exactly NS whatever the inversions give.
  for (int n = 1; n <= NS; ++n) r[n] = RNDLCG(direction_stream);

  for (int n = 1; n <= NS; ++n) {
    for (int k = 0; k < NDIR; ++k) G[k] = std::pow(std::cos((th[k] - TH0) * 0.5), 2.0 * s[n]);
    // The trapezoidal area normalises G, so F ends at 1 up to rounding.
    double A = (G[0] + G[NDIR - 1]) * (D * 0.5);
    for (int k = 1; k <= NDIR - 2; ++k) A = A + G[k] * D;
    for (int k = 0; k < NDIR; ++k) g[k] = G[k] / A;
    F[0] = 0.0;
    for (int k = 1; k < NDIR; ++k) F[k] = F[k - 1] + (g[k - 1] + g[k]) * (D * 0.5);
    // A draw at or above the last cumulative value (1 up to rounding) leaves
    // the direction as it is.
    invert_distribution(F.data(), NDIR, r[n], D, THMIN, THN(n));
  }
}

}  // namespace wt
