/*
 * Picks the wave-height ratios RLH and RLG of a run: choose_ratios returns a fixed pair for a
 * single wave and for the tabulated spectra, and otherwise falls to CALKAP, which derives both
 * from the groupiness of the component amplitudes.
 */
#include "incident/ratios.hpp"

#include <cmath>

#include "record/record.hpp"

namespace wt {

void CALKAP(const Table<double>& FRN, const Table<double>& AMPN, std::int32_t NS, double& RLH,
            double& RLG) {
  double m0 = 0.0, m1 = 0.0;
  for (int n = 1; n <= NS; ++n) {
    const double e = 0.5 * (AMPN(n) * AMPN(n));
    m0 = m0 + e;
    m1 = m1 + FRN(n) * e;
  }
  double kappa = 0.0;
  // A zero m0 or m1 leaves kappa at 0, and the polynomials then give their constants, RLH 3.459
  // and RLG 1.493.
  if (m0 != 0.0 && m1 != 0.0) {
    const double T01 = m0 / m1;
    double Cs = 0.0, Sn = 0.0;
    for (int n = 1; n <= NS; ++n) {
      const double e = 0.5 * (AMPN(n) * AMPN(n));
      Cs = Cs + e * std::cos(6.2831853 * T01 * FRN(n));
      Sn = Sn + e * std::sin(6.2831853 * T01 * FRN(n));
    }
    kappa = std::sqrt((Cs / m0) * (Cs / m0) + (Sn / m0) * (Sn / m0));
  }
  RLH = ((0.5786 * kappa - 1.385) * kappa + 1.353) * kappa + 3.459;
  RLG = ((0.0065 * kappa - 0.153) * kappa + 0.233) * kappa + 1.493;
  rec::put(rec::console(), "('\x83\xc8=',F5.2,TR2,'RLH=',F5.2,TR2,'RLG=',F5.2)", kappa, RLH, RLG);
}

void choose_ratios(std::int32_t NS, std::int32_t IWTP, double GAMMA, std::int32_t NRP,
                   const Table<double>& FRN, const Table<double>& AMPN, double& RLH, double& RLG) {
  auto pair = [&](double h, double g) {
    RLH = h;
    RLG = g;
  };
  // NS = 1 is tested first, so a single wave takes 2.828 and 1.0 whatever IWTP is.
  if (NS == 1) return pair(2.828, 1.0);
  if (IWTP == 1) return pair(4.004, 1.597);
  if (IWTP == 2) return pair(3.8, 1.565);
  if (IWTP == 3) {
    if (NS == 0 && NRP == 0) return pair(3.8, 1.565);
    // GAMMA is compared exactly, so any untabulated value, such as 2.0, falls through to CALKAP.
    if (GAMMA == 1.0) return pair(3.8, 1.565);
    if (GAMMA == 3.3) return pair(3.87, 1.573);
    if (GAMMA == 10.0) return pair(3.91, 1.576);
    if (GAMMA == 20.0) return pair(3.93, 1.577);
  }
  CALKAP(FRN, AMPN, NS, RLH, RLG);
}

}  // namespace wt
