#include "stats/level.hpp"

#include <cmath>

#include "stats/window_regression.hpp"

namespace wt {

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
  N1 += 1;
  const bool stats = NSTEP >= NSVE;
  if (stats) N2 += 1;
  const WindowStep w = advance_window(N1, NAVE, lp.EWN, lp.EWST, lp.EWST2);

  const int imax = ETA.imax();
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
    for (int i = 0; i < imax; ++i) {
      const double y = eta[i];
      sum1[i] += y;
      if (stats) {
        sum2[i] += y;
        esq[i] += y * y;
        erms[i] = std::sqrt(esq[i] / N2);
      }
      eavg[i] = window_sample(w, y, sum1[i], N1, q0[i], q1[i], a[i], b[i]);
    }
  }
}

void update_sigma(LevelStats& level, double HDRY) {
  const Field& ERMS = level.ERMS;
  const Field& EAVG = level.EAVG;
  Field& SIGMA = level.SIGMA;
  const int imax = ERMS.imax();
  for (int j = 1; j <= ERMS.jmax(); ++j) {
    const double* erms = ERMS.row(j);
    const double* eavg = EAVG.row(j);
    double* sigma = SIGMA.row(j);
    for (int i = 0; i < imax; ++i) {
      if (erms[i] > HDRY) {
        const double x = erms[i] * erms[i] - eavg[i] * eavg[i];
        sigma[i] = x > HDRY ? std::sqrt(x) : 0.0;
      }
    }
  }
}

}  // namespace wt
