#include "solver/breaking.hpp"

#include <algorithm>
#include <cmath>

#include "model/lines_by_row.hpp"

namespace wt {

void COPY2D(int N1, int N2, const Field& SRC, Field& DST) {
  if (N1 <= 0 || N2 <= 0) return;
  for (int j = 1; j <= N2; ++j)
    for (int i = 1; i <= N1; ++i) DST(i, j) = SRC(i, j);
}

void ZERO2D(int N1, int N2, Field& A) {
  if (N1 <= 0 || N2 <= 0) return;
  for (int j = 1; j <= N2; ++j)
    for (int i = 1; i <= N1; ++i) A(i, j) = 0.0;
}

void CALBRK(Breaking& brk, rec::Sink& console, const Flow& flow, const Depths& dep,
            const WaveStats& waves, const LevelStats& level, const VelocityStats& vel,
            const Lines& lines, const IndexBlock& ib, const Mesh& mesh, const RunParams& par,
            double HDRY, std::int32_t NSTEP) {
  Field& USURF = brk.USURF;
  Field& VSURF = brk.VSURF;
  Field& SLOPEU = brk.SLOPEU;
  Field& SPEED = brk.SPEED;
  Field& VISC = brk.VISC;
  Field& VISB = brk.VISB;
  Field& VISX = brk.VISX;
  Field& VISY = brk.VISY;
  Field& PMAX = brk.PMAX;
  Field& PMAXO = brk.PMAXO;
  Field& PMIN = brk.PMIN;
  Field& PMINO = brk.PMINO;
  Field& QMAX = brk.QMAX;
  Field& QMAXO = brk.QMAXO;
  Field& QMIN = brk.QMIN;
  Field& QMINO = brk.QMINO;
  IField& IBFLAG = brk.IBFLAG;
  Field& DTOT = brk.DTOT;
  Field& DTOTO = brk.DTOTO;
  const Field& ETA = flow.ETA;
  const Field& ETA0 = flow.ETA0;
  const Field& P = flow.P;
  const Field& Q = flow.Q;
  const Field& DEP = dep.DEP;
  const Field& DEPX = dep.DEPX;
  const Field& DEPY = dep.DEPY;
  const Field& EMIN = waves.EMIN;
  const Field& EMAX = waves.EMAX;
  const Field& EAVG = level.EAVG;
  const Field& U = vel.U;
  const Field& V = vel.V;
  const int IMAX = DTOT.imax(), JMAX = DTOT.jmax();
  const double DX = mesh.DX, DY = mesh.DY;
  const std::int32_t NS = par.NS;
  const double T13 = par.T13, RB = par.RB;
  const double alpha = NS == 1 ? 2.5 : 5.0;  // breaking coefficient: regular wave or sea
  const double sigma = 6.2831853 / T13;

  // 1-2. Surface velocities. The line's end faces keep the mean velocity: the
  // second difference needs both neighbours on the line.
  for (std::int32_t n = 1; n <= lines.NLX; ++n) {
    const int j = lines.JLX(n), a = lines.ISLX(n), b = lines.IELX(n);
    if (b < a) continue;
    for (int c = a; c <= b; ++c) {
      if (c == a || c == b) {
        USURF(c, j) = U(c, j);
      } else {
        const double h = DEPX(c, j);
        const double D = (ETA0(c - 1, j) + ETA0(c, j)) * 0.5 + h;
        USURF(c, j) = U(c, j) - ((U(c + 1, j) - 2.0 * U(c, j) + U(c - 1, j)) / DX / DX) *
                                    (0.5 * D * D - h * h / 6.0);
      }
    }
  }
  // The y lines row by row (model/lines_by_row.hpp), here and in steps 5
  // and 7: every face or cell on its own.
  y_lines_by_row(lines, 0, [&](std::int32_t n, int i, int c) {
    if (c == lines.JSLY(n) || c == lines.JELY(n)) {
      VSURF(i, c) = V(i, c);
    } else {
      const double h = DEPY(i, c);
      const double D = (ETA0(i, c - 1) + ETA0(i, c)) * 0.5 + h;
      VSURF(i, c) = V(i, c) - ((V(i, c + 1) - 2.0 * V(i, c) + V(i, c - 1)) / DY / DY) *
                                  (0.5 * D * D - h * h / 6.0);
    }
  });

  // 3. The total depths of the previous call become the old level.
  COPY2D(IMAX, JMAX, DTOT, DTOTO);
  ZERO2D(IMAX, JMAX, DTOT);

  // 4. Breaking decision, cell by cell along the x lines.
  for (std::int32_t n = 1; n <= lines.NLX; ++n) {
    const int j = lines.JLX(n), a = lines.ISLX(n), b = lines.IELX(n);
    if (b < a - 1) continue;
    for (int c = a - 1; c <= b; ++c) {
      DTOT(c, j) = DEP(c, j) + EAVG(c, j);

      // A zero up-crossing ends the wave: its flux extremes become the
      // previous wave's and the trackers start again.
      if ((ETA0(c, j) - EAVG(c, j)) * (ETA(c, j) - EAVG(c, j)) < HDRY && EAVG(c, j) < ETA(c, j) &&
          EMAX(c, j) - EMIN(c, j) > 1e-4) {
        PMAXO(c, j) = PMAX(c, j);
        PMAX(c, j) = -10000.0;
        PMINO(c, j) = PMIN(c, j);
        PMIN(c, j) = 10000.0;
        QMINO(c, j) = QMIN(c, j);
        QMIN(c, j) = 10000.0;
        QMAXO(c, j) = QMAX(c, j);
        QMAX(c, j) = -10000.0;
      }

      // A cell whose mean total depth is not positive has no celerity.
      const double cw = DEP(c, j) > 1e-5 && DTOT(c, j) > 0.0 ? std::sqrt(DTOT(c, j) * 9.8) : 0.0;

      const double uc = (USURF(c, j) + USURF(c + 1, j)) * 0.5;
      const double vc = (VSURF(c, j) + VSURF(c, j + 1)) * 0.5;
      SPEED(c, j) = std::sqrt(uc * uc + vc * vc);
      SLOPEU(c, j) = (DEPX(c + 1, j) - DEPX(c, j)) * uc / DX + (DEPY(c, j + 1) - DEPY(c, j)) * vc / DY;

      bool breaking;
      if (SPEED(c, j) >= cw * RB)
        breaking = ETA(c, j) > HDRY && SLOPEU(c, j) < 0.0;
      else
        breaking = ETA(c, j) > HDRY && SLOPEU(c, j) < 0.0 && IBFLAG(c, j) == 1;
      if (!breaking) {
        VISB(c, j) = 0.0;
        IBFLAG(c, j) = 0;
        continue;
      }
      IBFLAG(c, j) = 1;

      double X = DTOTO(c, j);
      if (X <= 1e-5) {
        DTOTO(c, j) = 0.0;
        X = 0.0;
      }
      const double s = std::fabs(SLOPEU(c, j) / SPEED(c, j));
      const double c0 = std::sqrt(X * 9.8);
      const double Qr = c0 * 0.135 * X;
      const double dp = (PMAXO(c, j) - PMINO(c, j)) * 0.5;
      const double dq = (QMAXO(c, j) - QMINO(c, j)) * 0.5;
      const double Qa = std::sqrt(dp * dp + dq * dq);
      if (X == 0.0 || Qa <= Qr) {
        VISB(c, j) = 0.0;
      } else {
        VISB(c, j) = (X * (alpha * 9.8) * s / (sigma * sigma)) *
                     std::sqrt(((9.8 / X) * (Qa - Qr)) / (c0 * 0.4 * X * (s * 5.3 + 0.57) - Qr));
      }
    }
  }

  // 5. Flux extremes of the direction just solved. The test uses the flux at
  // the cell's west (south) face, the value kept is the mean of its two faces.
  if (NSTEP % 2 != 0) {
    for (std::int32_t n = 1; n <= lines.NLX; ++n) {
      const int j = lines.JLX(n), a = lines.ISLX(n), b = lines.IELX(n);
      if (b < a - 1) continue;
      for (int c = a - 1; c <= b; ++c) {
        const double m = (P(c, j) + P(c + 1, j)) * 0.5;
        if (P(c, j) < PMIN(c, j)) PMIN(c, j) = m;
        if (P(c, j) > PMAX(c, j)) PMAX(c, j) = m;
      }
    }
  } else {
    y_lines_by_row(lines, -1, [&](std::int32_t, int i, int c) {
      const double m = (Q(i, c) + Q(i, c + 1)) * 0.5;
      if (Q(i, c) < QMIN(i, c)) QMIN(i, c) = m;
      if (Q(i, c) > QMAX(i, c)) QMAX(i, c) = m;
    });
  }

  // 6. Spreading over a disc of one shallow-water wave length, the viscosity
  // falling linearly from the breaking cell to the rim; overlaps keep the
  // larger value. Only the cells of the index block can receive it, so the
  // disc is walked only where it overlaps the block: a disc grown with a
  // blown-up depth costs no more than the block. The radius R = INT(...) is
  // held as a whole double, which no depth can overflow.
  ZERO2D(IMAX, JMAX, VISC);
  for (std::int32_t n = 1; n <= lines.NLX; ++n) {
    const int j = lines.JLX(n), a = lines.ISLX(n), b = lines.IELX(n);
    if (b < a - 1) continue;
    for (int c = a - 1; c <= b; ++c) {
      if (!(VISB(c, j) > 0.0)) continue;
      if (c == a - 1) {
        const std::int32_t first = a - 1, last = b, row = j;
        rec::put(console, "(A15,I10,3I5)", " calbrk  nstep=", NSTEP, first, last, row);
      }
      const double c0 = DEP(c, j) > 1e-5 ? std::sqrt(DTOTO(c, j) * 9.8) : 0.0;
      const double R = std::trunc(c0 * T13 / DX + 0.5);
      if (!(R > 0.0)) continue;  // R = 0 reaches no cell: r < 0 never holds
      const int reach = R < IMAX + JMAX ? static_cast<int>(R) : IMAX + JMAX;
      const int kmin = std::max(-reach, ib.IS - c), kmax = std::min(reach, ib.IE - c);
      const int lmin = std::max(-reach, ib.JS - j), lmax = std::min(reach, ib.JE - j);
      for (int l = lmin; l <= lmax; ++l)
        for (int k = kmin; k <= kmax; ++k) {
          const double r = std::sqrt(static_cast<double>(k) * k + static_cast<double>(l) * l);
          if (!(r < R)) continue;
          const int ci = c + k, cj = j + l;
          if (!(DEP(ci, cj) > HDRY)) continue;
          VISC(ci, cj) = std::max(VISC(ci, cj), (1.0 - r / R) * VISB(c, j));
        }
    }
  }

  // 7. Face viscosities for the sweep that comes next: x faces after a y half
  // step, y faces after an x half step. End faces take their one cell on the line.
  if (NSTEP % 2 == 0) {
    for (std::int32_t n = 1; n <= lines.NLX; ++n) {
      const int j = lines.JLX(n), a = lines.ISLX(n), b = lines.IELX(n);
      for (int c = std::max(a, ib.I0 + 3); c <= b; ++c) {
        if (c == a)
          VISX(c, j) = VISC(c, j);
        else if (c == b)
          VISX(c, j) = VISC(c - 1, j);
        else
          VISX(c, j) = (VISC(c - 1, j) + VISC(c, j)) * 0.5;
      }
    }
  } else {
    y_lines_by_row(lines, 0, [&](std::int32_t n, int i, int c) {
      if (i < ib.I0 + 3) return;
      if (c == lines.JSLY(n))
        VISY(i, c) = VISC(i, c);
      else if (c == lines.JELY(n))
        VISY(i, c) = VISC(i, c - 1);
      else
        VISY(i, c) = (VISC(i, c - 1) + VISC(i, c)) * 0.5;
    });
  }
}

}  // namespace wt
