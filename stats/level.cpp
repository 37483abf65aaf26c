/*
 * Accumulates per-cell surface statistics on each call, all cells of each row handled alike: a
 * running sum, and once NSTEP reaches NSVE a second sum, the sum of squares and its root mean
 * square, plus the window regression level from window_sample. update_sigma then forms the spread
 * about that level from ERMS and EAVG, so it relies on CALETA having filled both.
 */
#include "stats/level.hpp"

#include <cmath>

#include "model/lanes.hpp"
#include "stats/window_regression.hpp"

namespace wt {

namespace {

// The cells i..i+W-1 of one row (V a pack of W, or double for one cell): the
// plain sums, the root mean square and the window regression of each.
template <class V>
[[gnu::always_inline]] inline void level_cells(const WindowStep& w, bool stats, std::int32_t N1,
                                               std::int32_t N2, int i, const double* eta,
                                               double* sum1, double* sum2, double* esq,
                                               double* erms, double* eavg, double* a, double* b,
                                               double* q0, double* q1) {
  using lanes::load;
  using lanes::store;
  const V y = load<V>(eta + i);
  const V s1 = load<V>(sum1 + i) + y;
  store(sum1 + i, s1);
  if (stats) {
    store(sum2 + i, load<V>(sum2 + i) + y);
    const V sq = load<V>(esq + i) + y * y;
    store(esq + i, sq);
    // ERMS is rebuilt from the whole sum each time; samples 0.1 and -0.3 with N2=2 give ESQ=0.10
    // and ERMS=sqrt(0.05), about 0.224.
    store(erms + i, lanes::sqrt(sq / static_cast<double>(N2)));
  }
  // The regression state is taken into locals that window_sample works on, then stored so the next
  // call continues from it.
  V Q0 = load<V>(q0 + i), Q1 = load<V>(q1 + i), A = load<V>(a + i), B = load<V>(b + i);
  store(eavg + i, window_sample<V>(w, y, s1, N1, Q0, Q1, A, B));
  store(q0 + i, Q0);
  store(q1 + i, Q1);
  store(a + i, A);
  store(b + i, B);
}

}  // namespace

void CALETA(LevelStats& level, LoopState& lp, const Flow& flow, std::int32_t NSVE,
            std::int64_t NAVE) {
  Field& EAVG = level.EAVG;
  Field& SUM1 = level.SUM1;
  Field& SUM2 = level.SUM2;
  Field& ESQ = level.ESQ;
  Field& ERMS = level.ERMS;
  Field& ECOEF1 = level.ECOEF1;
  Field& ECOEF2 = level.ECOEF2;
  Field& ESUMW1 = level.ESUMW1;
  Field& ESUMW2 = level.ESUMW2;
  std::int32_t& N1 = lp.N1;
  std::int32_t& N2 = lp.N2;
  const std::int32_t NSTEP = lp.NSTEP;
  const Field& ETA = flow.ETA;
  // The counts rise before advance_window so that the window step and the divisor N2 include this
  // sample.
  N1 += 1;
  const bool stats = NSTEP >= NSVE;
  if (stats) N2 += 1;
  const WindowStep w = advance_window(N1, NAVE, lp.EWN, lp.EWST, lp.EWST2);

  // Every cell on its own, two at a time along each row.
  const int imax = ETA.imax();
  const bool packs = !lanes::one_by_one();
  for (int j = 1; j <= ETA.jmax(); ++j) {
    const double* eta = ETA.row(j);
    double* sum1 = SUM1.row(j);
    double* sum2 = SUM2.row(j);
    double* esq = ESQ.row(j);
    double* erms = ERMS.row(j);
    double* eavg = EAVG.row(j);
    double* a = ECOEF1.row(j);
    double* b = ECOEF2.row(j);
    double* q0 = ESUMW1.row(j);
    double* q1 = ESUMW2.row(j);
    int i = 0;
    // Pairs run while two cells remain and the single loop takes the rest; with imax=5, cells 0
    // and 2 start pairs and cell 4 goes alone.
    for (; packs && i + 2 <= imax; i += 2)
      level_cells<lanes::d2>(w, stats, N1, N2, i, eta, sum1, sum2, esq, erms, eavg, a, b, q0, q1);
    for (; i < imax; ++i)
      level_cells<double>(w, stats, N1, N2, i, eta, sum1, sum2, esq, erms, eavg, a, b, q0, q1);
  }
}

void update_sigma(LevelStats& level, double HDRY) {
  const Field& ERMS = level.ERMS;
  const Field& EAVG = level.EAVG;
  Field& SIGMA = level.SIGMA;
  const int imax = ERMS.imax();
  const bool packs = !lanes::one_by_one();
  for (int j = 1; j <= ERMS.jmax(); ++j) {
    const double* erms = ERMS.row(j);
    const double* eavg = EAVG.row(j);
    double* sigma = SIGMA.row(j);
    int i = 0;
    for (; packs && i + 2 <= imax; i += 2) {
      // Two cells at a time, each on its own.
      using lanes::d2;
      const d2 r = lanes::load<d2>(erms + i), m = lanes::load<d2>(eavg + i);
      const d2 x = r * r - m * m;
      // Both choices are formed for each lane and the comparisons pick per lane, so a cell with
      // ERMS <= HDRY reloads its old SIGMA as the single-cell loop leaves it.
      const d2 root = x > HDRY ? lanes::sqrt(x) : lanes::splat<d2>(0.0);
      lanes::store(sigma + i, r > HDRY ? root : lanes::load<d2>(sigma + i));
    }
    for (; i < imax; ++i) {
      if (erms[i] > HDRY) {
        // With ERMS 0.5 and EAVG 0.3, x is 0.16 and SIGMA becomes 0.4 when HDRY is below 0.16.
        const double x = erms[i] * erms[i] - eavg[i] * eavg[i];
        sigma[i] = x > HDRY ? std::sqrt(x) : 0.0;
      }
    }
  }
}

}  // namespace wt
