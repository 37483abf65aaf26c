#include "solver/filter.hpp"

#include <cmath>

namespace wt {

namespace {

// Correction of value A from its two neighbours in one direction: the second
// difference L, weighted by |L| relative to the local sum S, so that only
// sharp kinks are cut; a small local sum switches the direction off.
inline double kink_correction(double A, double m1, double m2) {
  const double L = m2 + (m1 - 2.0 * A);
  const double S = std::fabs(m2 + (2.0 * A + m1));
  if (S > 0.01) return L * (std::fabs(L) * 1e-5 / S);
  return 0.0;
}

}  // namespace

void FILTR1(Flow& flow, const Incident& inc, const Depths& dep, const Lines& lines, double HDRY,
            int I0) {
  Field& P = flow.P;
  Field& PFLT = flow.PFLT;
  const Field& PINC = inc.PINC;
  const Field& DEPX = dep.DEPX;
  for (int k = 1; k <= lines.NLX; ++k) {
    const int j = lines.JLX(k);
    for (int c = lines.ISLX(k); c <= lines.IELX(k); ++c) {
      const double A = P(c, j);
      double w = P(c - 1, j);
      double e = P(c + 1, j);
      // Face I0 carries the total field, the faces west of it the outgoing part.
      if (c == I0 - 1) e = P(I0, j) - PINC(I0, j);
      if (c == I0) w = P(I0 - 1, j) + PINC(I0 - 1, j);
      const double along = kink_correction(A, w, e);
      const double n = DEPX(c, j + 1) > HDRY ? P(c, j + 1) : A;
      const double s = DEPX(c, j - 1) > HDRY ? P(c, j - 1) : A;
      const double across = kink_correction(A, s, n);
      PFLT(c, j) = A + along + across;
    }
  }
  for (int k = 1; k <= lines.NLX; ++k) {
    const int j = lines.JLX(k);
    for (int c = lines.ISLX(k); c <= lines.IELX(k); ++c) P(c, j) = PFLT(c, j);
  }
}

void FILTR2(Flow& flow, const Incident& inc, const Depths& dep, const Lines& lines, double HDRY,
            int I0) {
  Field& Q = flow.Q;
  Field& QFLT = flow.QFLT;
  const Field& QINC = inc.QINC;
  const Field& DEPY = dep.DEPY;
  for (int k = 1; k <= lines.NLY; ++k) {
    const int i = lines.ILY(k);
    for (int c = lines.JSLY(k); c <= lines.JELY(k); ++c) {
      const double A = Q(i, c);
      const double along = kink_correction(A, Q(i, c - 1), Q(i, c + 1));
      double e = A;
      double w = A;
      if (DEPY(i + 1, c) > HDRY) e = i == I0 - 1 ? Q(I0, c) - QINC(I0, c) : Q(i + 1, c);
      if (DEPY(i - 1, c) > HDRY) w = i == I0 ? Q(I0 - 1, c) + QINC(I0 - 1, c) : Q(i - 1, c);
      const double across = kink_correction(A, w, e);
      QFLT(i, c) = A + along + across;
    }
  }
  for (int k = 1; k <= lines.NLY; ++k) {
    const int i = lines.ILY(k);
    for (int c = lines.JSLY(k); c <= lines.JELY(k); ++c) Q(i, c) = QFLT(i, c);
  }
}

}  // namespace wt
