#include "stats/waves.hpp"

#include <algorithm>
#include <cmath>

namespace wt {

void CALWAV(WaveStats& waves, const Flow& flow, const Depths& dep, const LevelStats& level,
            const VelocityStats& vel, double HDRY, std::int32_t NSTEP, std::int32_t NSVE) {
  Field& EMAX = waves.EMAX;
  Field& EMIN = waves.EMIN;
  Field& HMEAN = waves.HMEAN;
  Field& HSUM = waves.HSUM;
  Field& TMEAN = waves.TMEAN;
  Field& TSUM = waves.TSUM;
  Field& CX = waves.CX;
  Field& CY = waves.CY;
  Field& CXSUM = waves.CXSUM;
  Field& CYSUM = waves.CYSUM;
  IField& LASTUP = waves.LASTUP;
  IField& NWAVE = waves.NWAVE;
  IField& NDIRC = waves.NDIRC;
  const Field& ETA = flow.ETA;
  const Field& ETA0 = flow.ETA0;
  const Field& P = flow.P;
  const Field& POLD = flow.POLD;
  const Field& Q = flow.Q;
  const Field& QOLD = flow.QOLD;
  const Field& DEP = dep.DEP;
  const Field& DEPX = dep.DEPX;
  const Field& DEPY = dep.DEPY;
  const Field& EAVG = level.EAVG;
  const Field& UAVG = vel.UAVG;
  const Field& VAVG = vel.VAVG;
  const int imax = ETA.imax();
  const int jmax = ETA.jmax();
  const bool x_step = NSTEP % 2 != 0;
  for (int j = 1; j <= jmax; ++j) {
    for (int i = 1; i <= imax; ++i) {
      const double eta = ETA(i, j);
      const double eavg = EAVG(i, j);
      const double e = ETA0(i, j) - eavg;
      const double d = eta - eavg;
      const double D = DEP(i, j) + ETA0(i, j) - eavg;
      const double cmax = D >= 0.0001 ? std::sqrt(9.8 * D) : 0.0;

      double emin_candidate = EMIN(i, j);
      if (e * d < HDRY && eavg < eta && EMAX(i, j) - EMIN(i, j) > 0.0001) {
        if (NSTEP < NSVE) {
          HSUM(i, j) = 0.0;
          TSUM(i, j) = 0.0;
          HMEAN(i, j) = 0.0;
          TMEAN(i, j) = 0.0;
          CXSUM(i, j) = 0.0;
          CYSUM(i, j) = 0.0;
          LASTUP(i, j) = NSTEP;
        } else {
          HSUM(i, j) += EMAX(i, j) - EMIN(i, j);
          NWAVE(i, j) += 1;
          TSUM(i, j) += static_cast<double>(NSTEP - LASTUP(i, j));
          LASTUP(i, j) = NSTEP;
          HMEAN(i, j) = HSUM(i, j) / NWAVE(i, j);
          TMEAN(i, j) = TSUM(i, j) / NWAVE(i, j);
          const double c2 = CX(i, j) * CX(i, j) + CY(i, j) * CY(i, j);
          const double s = c2 > 0.0 ? std::sqrt(c2) : 999.0;
          if (s <= cmax) {
            NDIRC(i, j) += 1;
            CXSUM(i, j) += CX(i, j);
            CYSUM(i, j) += CY(i, j);
          }
        }
        // The next wave starts from the mean level.
        EMAX(i, j) = eavg;
        emin_candidate = eavg;
      }

      if (EMAX(i, j) < eta) {
        EMAX(i, j) = eta;
        double cx = 0.0;
        double cy = 0.0;
        const bool border = i == 1 || i == imax || j == 1 || j == jmax;
        if (!border && e != 0.0 && std::fabs(eta - eavg) >= 0.00005 &&
            (ETA(i - 1, j) + eta) * 0.5 + DEPX(i, j) >= 0.0001 &&
            (eta + ETA(i + 1, j)) * 0.5 + DEPX(i + 1, j) >= 0.0001 &&
            (ETA(i, j - 1) + eta) * 0.5 + DEPY(i, j) >= 0.0001 &&
            (eta + ETA(i, j + 1)) * 0.5 + DEPY(i, j + 1) >= 0.0001) {
          // The flux just solved is averaged over its two levels and two
          // faces, the other over its two faces; the mean current D*UAVG is
          // taken away.
          if (x_step) {
            cx = (P(i, j) + P(i + 1, j) + POLD(i, j) + POLD(i + 1, j) -
                  2.0 * D * (UAVG(i, j) + UAVG(i + 1, j))) *
                 0.25 / e;
            cy = (Q(i, j) + Q(i, j + 1) - D * (VAVG(i, j) + VAVG(i, j + 1))) * 0.5 / e;
          } else {
            cx = (P(i, j) + P(i + 1, j) - D * (UAVG(i, j) + UAVG(i + 1, j))) * 0.5 / e;
            cy = (Q(i, j) + Q(i, j + 1) + QOLD(i, j) + QOLD(i, j + 1) -
                  2.0 * D * (VAVG(i, j) + VAVG(i, j + 1))) *
                 0.25 / e;
          }
        }
        CX(i, j) = cx;
        CY(i, j) = cy;
      }

      EMIN(i, j) = std::min(emin_candidate, eta);
    }
  }
}

}  // namespace wt
