#include "stats/velocity.hpp"

#include "model/lines_by_row.hpp"
#include "stats/window_regression.hpp"

namespace wt {

void CALVEL(VelocityStats& vel, const Flow& flow, const Depths& dep, const Lines& lines,
            std::int32_t NSTEP) {
  Field& U = vel.U;
  Field& V = vel.V;
  const Field& P = flow.P;
  const Field& POLD = flow.POLD;
  const Field& Q = flow.Q;
  const Field& QOLD = flow.QOLD;
  const Field& ETA0 = flow.ETA0;
  const Field& DEPX = dep.DEPX;
  const Field& DEPY = dep.DEPY;
  const bool x_step = NSTEP % 2 != 0;
  for (int k = 1; k <= lines.NLX; ++k) {
    const int j = lines.JLX(k);
    for (int i = lines.ISLX(k); i <= lines.IELX(k); ++i) {
      const double h = (ETA0(i - 1, j) + ETA0(i, j)) * 0.5 + DEPX(i, j);
      if (!(h > 0.0)) {
        U(i, j) = 0.0;  // the face has run dry at the start of the half step
      } else if (x_step) {
        U(i, j) = ((P(i, j) + POLD(i, j)) * 0.5) / h;
      } else {
        U(i, j) = P(i, j) / h;
      }
    }
  }
  // The y faces row by row (model/lines_by_row.hpp): each face on its own.
  y_lines_by_row(lines, 0, [&](int, int i, int j) {
    const double h = (ETA0(i, j - 1) + ETA0(i, j)) * 0.5 + DEPY(i, j);
    if (!(h > 0.0)) {
      V(i, j) = 0.0;
    } else if (x_step) {
      V(i, j) = Q(i, j) / h;
    } else {
      V(i, j) = ((Q(i, j) + QOLD(i, j)) * 0.5) / h;
    }
  });
}

void CALUVA(VelocityStats& vel, LoopState& lp, const Flow& flow, const Lines& lines,
            std::int32_t NSVE, std::int64_t NAVE, std::int32_t I0) {
  const Field& U = vel.U;
  const Field& V = vel.V;
  Field& UAVG = vel.UAVG;
  Field& VAVG = vel.VAVG;
  Field& USUM = vel.USUM;
  Field& VSUM = vel.VSUM;
  Field& U2SUM = vel.U2SUM;
  Field& V2SUM = vel.V2SUM;
  Field& SUMU2 = vel.SUMU2;
  Field& SUMV2 = vel.SUMV2;
  Field& UCOEF1 = vel.UCOEF1;
  Field& UCOEF2 = vel.UCOEF2;
  Field& USUMW1 = vel.USUMW1;
  Field& USUMW2 = vel.USUMW2;
  Field& VCOEF1 = vel.VCOEF1;
  Field& VCOEF2 = vel.VCOEF2;
  Field& VSUMW1 = vel.VSUMW1;
  Field& VSUMW2 = vel.VSUMW2;
  std::int32_t& NCU = lp.NCU;
  std::int32_t& NCV = lp.NCV;
  std::int32_t& NU = lp.NU;
  std::int32_t& NV = lp.NV;
  const std::int32_t NSTEP = lp.NSTEP;
  const Field& ETA0 = flow.ETA0;
  const bool stats = NSTEP >= NSVE;
  // One sample per full step: half the surface window covers the same time.
  const std::int64_t length = NAVE / 2;

  if (NSTEP % 2 != 0) {
    NCU += 1;
    if (stats) NU += 1;
    const WindowStep w = advance_window(NCU, length, lp.UWN, lp.UWST, lp.UWST2);
    for (int k = 1; k <= lines.NLX; ++k) {
      // A single-face line has no cell with two line faces: no statistics.
      if (!(lines.IELX(k) > lines.ISLX(k))) continue;
      const int j = lines.JLX(k);
      for (int i = lines.ISLX(k) - 1; i <= lines.IELX(k); ++i) {
        // The cell west of the generation line holds the outgoing wave only,
        // its east face (the line) the total wave: take its west face alone.
        const double u = i == I0 - 1 ? U(I0 - 1, j) : (U(i, j) + U(i + 1, j)) * 0.5;
        USUM(i, j) += u;
        if (stats) {
          U2SUM(i, j) += u;
          SUMU2(i, j) += ETA0(i, j) * u;
        }
        UAVG(i, j) = window_sample(w, u, USUM(i, j), NCU, USUMW1(i, j), USUMW2(i, j),
                                   UCOEF1(i, j), UCOEF2(i, j));
      }
    }
  } else {
    NCV += 1;
    if (stats) NV += 1;
    const WindowStep w = advance_window(NCV, length, lp.VWN, lp.VWST, lp.VWST2);
    // The cells row by row (model/lines_by_row.hpp): each cell on its own.
    y_lines_by_row(lines, -1, [&](int k, int i, int j) {
      if (!(lines.JELY(k) > lines.JSLY(k))) return;
      const double v = (V(i, j) + V(i, j + 1)) * 0.5;
      VSUM(i, j) += v;
      if (stats) {
        V2SUM(i, j) += v;
        SUMV2(i, j) += ETA0(i, j) * v;
      }
      VAVG(i, j) = window_sample(w, v, VSUM(i, j), NCV, VSUMW1(i, j), VSUMW2(i, j), VCOEF1(i, j),
                                 VCOEF2(i, j));
    });
  }
}

}  // namespace wt
