/*
 * Fills PHY along the generation line: a straight product sin(THN) WKB DY (J - J0) when one wave
 * number holds in every row, otherwise a running sum of DY sin(THN) WKB(n, k) over the rows
 * between J0 and J, so WKB must be filled before this call.
 */
#include "incident/phase_offsets.hpp"

#include <algorithm>
#include <cmath>

namespace wt {

void set_phase_offsets(Table2<double>& PHY, const Table<double>& THN, const Table2<double>& WKB,
                       std::int32_t NS, std::int32_t NRP, double H1, std::int32_t J0, double DY) {
  const int JMAX = PHY.m();
  const int jlo = 3, jhi = JMAX - 2;
  if (NRP == 1 && H1 > 0.0) {
    for (int J = jlo; J <= jhi; ++J)
      for (int n = 1; n <= NS; ++n)
        PHY(n, J) = (std::sin(THN(n)) * WKB(n, J)) * (DY * static_cast<double>(J - J0));
    return;
  }
  for (int n = 1; n <= NS; ++n) {
    const double f = DY * std::sin(THN(n));
    for (int J = jlo; J <= jhi; ++J) {
      double sum = 0.0;
      if (J > J0) {
        // With J0 = 5 and J = 8 the sum takes rows 5, 6 and 7; the clamp leaves out rows below 3.
        for (int k = std::max(J0, jlo); k <= J - 1; ++k) sum = sum + f * WKB(n, k);
        PHY(n, J) = sum;
      } else if (J < J0) {
        for (int k = J; k <= std::min(J0 - 1, jhi); ++k) sum = sum + f * WKB(n, k);
        PHY(n, J) = -sum;
      } else {
        PHY(n, J) = 0.0;
      }
    }
  }
}

}  // namespace wt
