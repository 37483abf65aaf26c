/*
 * CALVEL turns the fluxes on the faces of the computation lines into face velocities. CALUVA
 * averages those face velocities to cells and accumulates their sums and running window levels,
 * reading the U and V that CALVEL formed. Both take the direction of the half step from NSTEP: odd
 * is x, even is y. Faces outside the current lines keep their previous U and V.
 */
#include "control/stat_velocity.hpp"

#include "control/window_regression.hpp"

namespace wt {

void CALVEL(const Field& P, const Field& Q, const Field& POLD, const Field& QOLD,
            const Field& ETA0, Field& U, Field& V, const Field& DEPX, const Field& DEPY,
            std::int32_t NSTEP, std::int32_t NLX, const Table<std::int32_t>& JLX,
            const Table<std::int32_t>& ISLX, const Table<std::int32_t>& IELX, std::int32_t NLY,
            const Table<std::int32_t>& ILY, const Table<std::int32_t>& JSLY,
            const Table<std::int32_t>& JELY) {
  // An odd NSTEP is the x half step, so P has both its old and new levels and Q only its newest.
  const bool x_step = NSTEP % 2 != 0;
  for (int k = 1; k <= NLX; ++k) {
    const int j = JLX(k);
    for (int i = ISLX(k); i <= IELX(k); ++i) {
      const double h = (ETA0(i - 1, j) + ETA0(i, j)) * 0.5 + DEPX(i, j);
      // The negated test also sends a NaN depth to zero velocity.
      if (!(h > 0.0)) {
        U(i, j) = 0.0;  // the face has run dry at the start of the half step
      } else if (x_step) {
        // Example: P = 1.0, POLD = 0.6 and h = 2 give U = 0.4.
        U(i, j) = ((P(i, j) + POLD(i, j)) * 0.5) / h;
      } else {
        U(i, j) = P(i, j) / h;
      }
    }
  }
  for (int k = 1; k <= NLY; ++k) {
    const int i = ILY(k);
    for (int j = JSLY(k); j <= JELY(k); ++j) {
      const double h = (ETA0(i, j - 1) + ETA0(i, j)) * 0.5 + DEPY(i, j);
      if (!(h > 0.0)) {
        V(i, j) = 0.0;
      } else if (x_step) {
        V(i, j) = Q(i, j) / h;
      } else {
        V(i, j) = ((Q(i, j) + QOLD(i, j)) * 0.5) / h;
      }
    }
  }
}

void CALUVA(std::int32_t& NCU, std::int32_t& NCV, std::int32_t& NU, std::int32_t& NV,
            const Field& U, const Field& V, Field& USUM, Field& VSUM, Field& U2SUM,
            Field& V2SUM, Field& UAVG, Field& VAVG, const Field& ETA0, Field& SUMU2,
            Field& SUMV2, std::int32_t NSVE, std::int32_t NAVE, Field& UCOEF1, Field& UCOEF2,
            Field& USUMW1, Field& USUMW2, double& UWN, double& UWST, double& UWST2,
            Field& VCOEF1, Field& VCOEF2, Field& VSUMW1, Field& VSUMW2, double& VWN,
            double& VWST, double& VWST2, std::int32_t NSTEP, std::int32_t NLX,
            const Table<std::int32_t>& JLX, const Table<std::int32_t>& ISLX,
            const Table<std::int32_t>& IELX, std::int32_t NLY, const Table<std::int32_t>& ILY,
            const Table<std::int32_t>& JSLY, const Table<std::int32_t>& JELY, std::int32_t I0) {
  const bool stats = NSTEP >= NSVE;
  // One sample per full step: half the surface window covers the same time.
  const std::int32_t length = NAVE / 2;

  // Only one component is sampled per half step, so each of u and v gets one sample per full step.
  if (NSTEP % 2 != 0) {
    NCU += 1;
    if (stats) NU += 1;
    // The window is advanced once per call, before any cell, and the resulting step is shared by
    // every cell of this component.
    const WindowStep w = advance_window(NCU, length, UWN, UWST, UWST2);
    for (int k = 1; k <= NLX; ++k) {
      // A single-face line has no cell with two line faces: no statistics.
      if (!(IELX(k) > ISLX(k))) continue;
      const int j = JLX(k);
      // Covers each cell touching a line face: from cell ISLX-1 (east face ISLX) to cell IELX
      // (west face IELX); e.g. faces 3..5 give cells 2..5.
      for (int i = ISLX(k) - 1; i <= IELX(k); ++i) {
        // The cell west of the generation line holds the outgoing wave only,
        // its east face (the line) the total wave: take its west face alone.
        const double u = i == I0 - 1 ? U(I0 - 1, j) : (U(i, j) + U(i + 1, j)) * 0.5;
        USUM(i, j) += u;
        if (stats) {
          U2SUM(i, j) += u;
          // ETA0*u is summed for the level-velocity covariance MX in phase_speed_mean_flux.
          SUMU2(i, j) += ETA0(i, j) * u;
        }
        UAVG(i, j) = window_sample(w, u, USUM(i, j), NCU, USUMW1(i, j), USUMW2(i, j),
                                   UCOEF1(i, j), UCOEF2(i, j));
      }
    }
  } else {
    NCV += 1;
    if (stats) NV += 1;
    const WindowStep w = advance_window(NCV, length, VWN, VWST, VWST2);
    for (int k = 1; k <= NLY; ++k) {
      if (!(JELY(k) > JSLY(k))) continue;
      const int i = ILY(k);
      for (int j = JSLY(k) - 1; j <= JELY(k); ++j) {
        // Unlike u, v has no generation-line exception; every cell takes the mean of its two
        // faces.
        const double v = (V(i, j) + V(i, j + 1)) * 0.5;
        VSUM(i, j) += v;
        if (stats) {
          V2SUM(i, j) += v;
          SUMV2(i, j) += ETA0(i, j) * v;
        }
        VAVG(i, j) = window_sample(w, v, VSUM(i, j), NCV, VSUMW1(i, j), VSUMW2(i, j),
                                   VCOEF1(i, j), VCOEF2(i, j));
      }
    }
  }
}

}  // namespace wt
