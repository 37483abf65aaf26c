#include "solver/breaking.hpp"

#include <algorithm>
#include <cmath>

#include "model/lanes.hpp"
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

namespace {

using lanes::load;
using lanes::store;

// The surface velocity of the faces (i..i+W-1, j) (V a pack of W, or double
// for one face) from the mean velocity F at the face and its two neighbours
// along the line, (i-di, j-dj) and (i+di, j+dj), spacing DL:
//   F_s = F - (d2F/dl2) (D^2/2 - h^2/6).
template <class V>
[[gnu::always_inline]] inline void surface_velocity(const Field& F, const Field& ETA0,
                                                    const Field& DEPF, double DL, int di, int dj,
                                                    Field& FS, int i, int j) {
  const std::ptrdiff_t o = F.index(i, j), d = di + dj * static_cast<std::ptrdiff_t>(F.stride());
  const V h = load<V>(DEPF.base() + o);
  const V D = (load<V>(ETA0.base() + (o - d)) + load<V>(ETA0.base() + o)) * 0.5 + h;
  const V f = load<V>(F.base() + o);
  store(FS.base() + o,
        f - ((load<V>(F.base() + (o + d)) - 2.0 * f + load<V>(F.base() + (o - d))) / DL / DL) *
                (0.5 * D * D - h * h / 6.0));
}

// The running extremes of the flux at the cells (i..i+W-1, j): the test on
// the cell's west (south) face F(i,j), the value kept the mean over its two
// faces, the other at (i+di, j+dj); both tests strict.
template <class V>
[[gnu::always_inline]] inline void flux_extremes(const Field& F, int di, int dj, Field& FMIN,
                                                 Field& FMAX, int i, int j) {
  const std::ptrdiff_t o = F.index(i, j), d = di + dj * static_cast<std::ptrdiff_t>(F.stride());
  const V f = load<V>(F.base() + o);
  const V m = (f + load<V>(F.base() + (o + d))) * 0.5;
  const V lo = load<V>(FMIN.base() + o), hi = load<V>(FMAX.base() + o);
  store(FMIN.base() + o, f < lo ? m : lo);
  store(FMAX.base() + o, f > hi ? m : hi);
}

// The viscosity of the faces (i..i+W-1, j) between two cells of a line, the
// other cell at (i-di, j-dj).
template <class V>
[[gnu::always_inline]] inline void face_viscosity(const Field& VISC, int di, int dj, Field& VISF,
                                                  int i, int j) {
  const std::ptrdiff_t o = VISC.index(i, j),
                       d = di + dj * static_cast<std::ptrdiff_t>(VISC.stride());
  store(VISF.base() + o, (load<V>(VISC.base() + (o - d)) + load<V>(VISC.base() + o)) * 0.5);
}

}  // namespace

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
  const bool packs = !lanes::one_by_one();

  // 1-2. Surface velocities. The line's end faces keep the mean velocity: the
  // second difference needs both neighbours on the line.
  // Every face on its own, two at a time. The faces a..b of an x line in
  // row j, done line by line together with the line's decision below.
  auto x_surface = [&](int j, int a, int b) {
    USURF(a, j) = U(a, j);
    int c = a + 1;
    for (; packs && c + 1 <= b - 1; c += 2)
      surface_velocity<lanes::d2>(U, ETA0, DEPX, DX, 1, 0, USURF, c, j);
    for (; c <= b - 1; ++c) surface_velocity<double>(U, ETA0, DEPX, DX, 1, 0, USURF, c, j);
    USURF(b, j) = U(b, j);
  };
  // The y lines row by row (model/lines_by_row.hpp), here and in steps 5
  // and 7, two neighbouring columns at a time where both faces are inner
  // faces of their lines.
  auto end_face = [&](std::int32_t n, int c) { return c == lines.JSLY(n) || c == lines.JELY(n); };
  y_runs_by_row(lines, 0, [&](std::int32_t n, int i, int c, int m) {
    for (int q = 0; q < m;) {
      if (q + 1 < m && !end_face(n + q, c) && !end_face(n + q + 1, c)) {
        surface_velocity<lanes::d2>(V, ETA0, DEPY, DY, 0, 1, VSURF, i + q, c);
        q += 2;
      } else {
        if (end_face(n + q, c))
          VSURF(i + q, c) = V(i + q, c);
        else
          surface_velocity<double>(V, ETA0, DEPY, DY, 0, 1, VSURF, i + q, c);
        ++q;
      }
    }
  });

  // 3-4. Breaking decision, cell by cell along the x lines. Each cell on its
  // own: two at a time where neither ends a wave nor breaks, which is decided
  // from the values the cell-by-cell decision computes in the same way.
  // The decision writes DTOT at every cell of the x lines and nowhere else,
  // and only those cells read DTOT and DTOTO: a cell's total depth of the
  // previous call becomes its old level just before the cell forms the new
  // one. The lines of a row share no cell, so this is the whole-grid copy
  // and clearing done cell by cell.
  bool spread = false;  // some cell got a breaking viscosity
  auto decide = [&](int c, int j) {
    DTOTO(c, j) = DTOT(c, j);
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
    SLOPEU(c, j) =
        (DEPX(c + 1, j) - DEPX(c, j)) * uc / DX + (DEPY(c, j + 1) - DEPY(c, j)) * vc / DY;

    bool breaking;
    if (SPEED(c, j) >= cw * RB)
      breaking = ETA(c, j) > HDRY && SLOPEU(c, j) < 0.0;
    else
      breaking = ETA(c, j) > HDRY && SLOPEU(c, j) < 0.0 && IBFLAG(c, j) == 1;
    if (!breaking) {
      VISB(c, j) = 0.0;
      IBFLAG(c, j) = 0;
      return;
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
      spread = spread || VISB(c, j) > 0.0;
    }
  };
  auto decide_two = [&](int c, int j) {
    using lanes::d2;
    // All grids share the extents: one place for the cell, one for the cell north.
    const std::size_t o = DEP.index(c, j), on = DEP.index(c, j + 1);
    auto at = [](const Field& g, std::size_t k) { return load<d2>(g.base() + k); };
    const d2 dep = at(DEP, o), eavg = at(EAVG, o);
    const d2 eta = at(ETA, o), eta0 = at(ETA0, o);
    const d2 dtot = dep + eavg;
    const auto wave_end =
        ((eta0 - eavg) * (eta - eavg) < HDRY) & (eavg < eta) & (at(EMAX, o) - at(EMIN, o) > 1e-4);
    if (lanes::any(wave_end)) return false;
    const d2 uc = (at(USURF, o) + at(USURF, o + 1)) * 0.5;
    const d2 vc = (at(VSURF, o) + at(VSURF, on)) * 0.5;
    const d2 speed = lanes::sqrt(uc * uc + vc * vc);
    const d2 slope =
        (at(DEPX, o + 1) - at(DEPX, o)) * uc / DX + (at(DEPY, on) - at(DEPY, o)) * vc / DY;
    // Only a cell with a raised surface on a shoaling flow can break; the
    // celerity (a root) and the flag decide only there, and nothing keeps
    // the celerity.
    const auto may_break = (eta > HDRY) & (slope < 0.0);
    if (lanes::any(may_break)) {
      const d2 cw =
          ((dep > 1e-5) & (dtot > 0.0)) ? lanes::sqrt(dtot * 9.8) : lanes::splat<d2>(0.0);
      const auto flagged = lanes::mask_of<d2>(IBFLAG(c, j) == 1, IBFLAG(c + 1, j) == 1);
      if (lanes::any(may_break & ((speed >= cw * RB) | flagged))) return false;
    }
    store(DTOTO.base() + o, at(DTOT, o));
    store(DTOT.base() + o, dtot);
    store(SPEED.base() + o, speed);
    store(SLOPEU.base() + o, slope);
    store(VISB.base() + o, lanes::splat<d2>(0.0));
    IBFLAG(c, j) = 0;
    IBFLAG(c + 1, j) = 0;
    return true;
  };
  // 5. Flux extremes of the direction just solved. The test uses the flux at
  // the cell's west (south) face, the value kept is the mean of its two faces.
  // After an x half step they run over the cells of the x lines, cell after
  // cell just after the cell's decision (which may restart them at a wave's
  // end); after a y half step over the y lines, after all decisions.
  const bool x_step = NSTEP % 2 != 0;
  // Line by line: the surface velocities of the line's faces, then the
  // decision of its cells, then (x step) their flux extremes. A cell of the
  // line reads the surface velocity of its own two faces only, and the lines
  // of a row share no cell, so no line reads a face another line writes:
  // this gives the three steps each over all lines, one after the other.
  for (std::int32_t n = 1; n <= lines.NLX; ++n) {
    const int j = lines.JLX(n), a = lines.ISLX(n), b = lines.IELX(n);
    if (b >= a) x_surface(j, a, b);
    if (b < a - 1) continue;
    int c = a - 1;
    for (; packs && c + 1 <= b; c += 2) {
      if (!decide_two(c, j)) {
        decide(c, j);
        decide(c + 1, j);
      }
      if (x_step) flux_extremes<lanes::d2>(P, 1, 0, PMIN, PMAX, c, j);
    }
    for (; c <= b; ++c) {
      decide(c, j);
      if (x_step) flux_extremes<double>(P, 1, 0, PMIN, PMAX, c, j);
    }
  }
  if (!x_step) {
    y_runs_by_row(lines, -1, [&](std::int32_t, int i, int c, int m) {
      int q = 0;
      for (; q + 1 < m; q += 2) flux_extremes<lanes::d2>(Q, 0, 1, QMIN, QMAX, i + q, c);
      for (; q < m; ++q) flux_extremes<double>(Q, 0, 1, QMIN, QMAX, i + q, c);
    });
  }

  // 6. Spreading over a disc of one shallow-water wave length, the viscosity
  // falling linearly from the breaking cell to the rim; overlaps keep the
  // larger value. Only the cells of the index block can receive it, so the
  // disc is walked only where it overlaps the block: a disc grown with a
  // blown-up depth costs no more than the block. The radius R = INT(...) is
  // held as a whole double, which no depth can overflow.
  ZERO2D(IMAX, JMAX, VISC);
  for (std::int32_t n = 1; spread && n <= lines.NLX; ++n) {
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
      for (int c = std::max(a, ib.I0 + 3); c <= b;) {
        if (c == a) {
          VISX(c, j) = VISC(c, j);
          ++c;
        } else if (c == b) {
          VISX(c, j) = VISC(c - 1, j);
          ++c;
        } else if (packs && c + 1 < b) {
          face_viscosity<lanes::d2>(VISC, 1, 0, VISX, c, j);
          c += 2;
        } else {
          face_viscosity<double>(VISC, 1, 0, VISX, c, j);
          ++c;
        }
      }
    }
  } else {
    y_runs_by_row(lines, 0, [&](std::int32_t n, int i, int c, int m) {
      for (int q = 0; q < m;) {
        if (i + q < ib.I0 + 3) {
          ++q;
        } else if (c == lines.JSLY(n + q)) {
          VISY(i + q, c) = VISC(i + q, c);
          ++q;
        } else if (c == lines.JELY(n + q)) {
          VISY(i + q, c) = VISC(i + q, c - 1);
          ++q;
        } else if (q + 1 < m && !end_face(n + q + 1, c)) {
          face_viscosity<lanes::d2>(VISC, 0, 1, VISY, i + q, c);
          q += 2;
        } else {
          face_viscosity<double>(VISC, 0, 1, VISY, i + q, c);
          ++q;
        }
      }
    });
  }
}

}  // namespace wt
