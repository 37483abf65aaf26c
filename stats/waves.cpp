/*
 * Computes zero-up-crossing wave statistics of every cell once per half step. The lambda cell does
 * the full update of one cell. The lambda two updates a pair of neighbouring inner cells in
 * two-lane packs, but only when neither cell ends a wave; otherwise it returns false and the pair
 * goes through cell. Border rows, column 1, the last column and an unpaired column always use
 * cell, and so does the whole grid when lanes::one_by_one() is set.
 */
#include "stats/waves.hpp"

#include <algorithm>
#include <cmath>

#include "model/lanes.hpp"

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
  // Odd NSTEP means P was just solved, so P is averaged with POLD; even NSTEP does the same for Q
  // with QOLD.
  const bool x_step = NSTEP % 2 != 0;
  auto cell = [&](int i, int j) {
    const double eta = ETA(i, j);
    const double eavg = EAVG(i, j);
    // e is the deviation of the start surface from the mean level and d that of the new surface;
    // together with eavg < eta, the test on e*d marks the up-crossing.
    const double e = ETA0(i, j) - eavg;
    const double d = eta - eavg;
    const double D = DEP(i, j) + ETA0(i, j) - eavg;

    double emin_candidate = EMIN(i, j);
    if (e * d < HDRY && eavg < eta && EMAX(i, j) - EMIN(i, j) > 0.0001) {
      // Before NSVE every crossing clears the sums, so counting starts with the first wave that
      // ends from NSVE on, and its period runs from the last crossing before then.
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
        // The period is in half steps: crossings at NSTEP 40 and 58 add 18.
        TSUM(i, j) += static_cast<double>(NSTEP - LASTUP(i, j));
        LASTUP(i, j) = NSTEP;
        HMEAN(i, j) = HSUM(i, j) / NWAVE(i, j);
        TMEAN(i, j) = TSUM(i, j) / NWAVE(i, j);
        const double cmax = D >= 0.0001 ? std::sqrt(9.8 * D) : 0.0;
        const double c2 = CX(i, j) * CX(i, j) + CY(i, j) * CY(i, j);
        // A zero estimate gets speed 999, which fails the test below unless D exceeds about 101800
        // (999^2/9.8).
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

    // The celerity is estimated only while the maximum rises, so at a crossing CX, CY hold the
    // estimate made at the crest.
    if (EMAX(i, j) < eta) {
      EMAX(i, j) = eta;
      double cx = 0.0;
      double cy = 0.0;
      // Border cells have no neighbour on one side, so they give no estimate.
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
          // The four flux terms over 4 are the mean over both faces and both levels; 2*D*(UAVG
          // sum)*0.25 is the mean current flux D*(UAVG sum)/2.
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

    // This runs after a possible restart, so a restarted wave's EMIN is min(eavg, eta).
    EMIN(i, j) = std::min(emin_candidate, eta);
  };

  // Two inner cells at a time where neither ends a wave: the running maximum,
  // its crest celerity and the running minimum of each, lane by lane as the
  // cell-by-cell code forms them. A pair where a wave ends goes cell by cell.
  auto two = [&](int i, int j) {
    using lanes::d2;
    using lanes::load;
    using lanes::store;
    // All grids share the extents: the cell's place once, neighbours by offsets.
    const std::ptrdiff_t o = ETA.index(i, j), row = ETA.stride();
    // Loads the two cells from offset k; o±1 are the x neighbours and o±row the y neighbours.
    auto at = [](const Field& g, std::ptrdiff_t k) { return load<d2>(g.base() + k); };
    const d2 eta = at(ETA, o), eavg = at(EAVG, o);
    const d2 eta0 = at(ETA0, o);
    const d2 e = eta0 - eavg;
    const d2 d = eta - eavg;
    const d2 emax = at(EMAX, o), emin = at(EMIN, o);
    // Returns before any store, so the caller's cell() calls do both cells with their counters.
    if (lanes::any((e * d < HDRY) & (eavg < eta) & (emax - emin > 0.0001))) return false;
    const auto rise = emax < eta;
    if (lanes::any(rise)) {
      const d2 D = at(DEP, o) + eta0 - eavg;
      const auto ok = (e != 0.0) & (lanes::abs(eta - eavg) >= 0.00005) &
                      ((at(ETA, o - 1) + eta) * 0.5 + at(DEPX, o) >= 0.0001) &
                      ((eta + at(ETA, o + 1)) * 0.5 + at(DEPX, o + 1) >= 0.0001) &
                      ((at(ETA, o - row) + eta) * 0.5 + at(DEPY, o) >= 0.0001) &
                      ((eta + at(ETA, o + row)) * 0.5 + at(DEPY, o + row) >= 0.0001);
      // Both lanes are computed even where they rise not or fail ok; the selections below discard
      // those values, including any from dividing by a zero e.
      d2 cx, cy;
      if (x_step) {
        cx = (at(P, o) + at(P, o + 1) + at(POLD, o) + at(POLD, o + 1) -
              2.0 * D * (at(UAVG, o) + at(UAVG, o + 1))) *
             0.25 / e;
        cy = (at(Q, o) + at(Q, o + row) - D * (at(VAVG, o) + at(VAVG, o + row))) * 0.5 / e;
      } else {
        cx = (at(P, o) + at(P, o + 1) - D * (at(UAVG, o) + at(UAVG, o + 1))) * 0.5 / e;
        cy = (at(Q, o) + at(Q, o + row) + at(QOLD, o) + at(QOLD, o + row) -
              2.0 * D * (at(VAVG, o) + at(VAVG, o + row))) *
             0.25 / e;
      }
      const d2 zero = lanes::splat<d2>(0.0);
      store(EMAX.base() + o, rise ? eta : emax);
      store(CX.base() + o, rise ? (ok ? cx : zero) : at(CX, o));
      store(CY.base() + o, rise ? (ok ? cy : zero) : at(CY, o));
    }
    store(EMIN.base() + o, eta < emin ? eta : emin);
    return true;
  };

  for (int j = 1; j <= jmax; ++j) {
    const bool border_row = j == 1 || j == jmax;
    int i = 1;
    if (!border_row && !lanes::one_by_one()) {
      cell(1, j);
      // Pairs are (2,3), (4,5) and so on up to imax-1. With imax 124 the last pair is (122,123);
      // with 225 it is (222,223), and 224 and 225 go cell by cell.
      for (i = 2; i + 1 <= imax - 1; i += 2)
        if (!two(i, j)) {
          cell(i, j);
          cell(i + 1, j);
        }
    }
    for (; i <= imax; ++i) cell(i, j);
  }
}

}  // namespace wt
