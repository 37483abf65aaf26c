#include "solver/sweepy.hpp"

#include <algorithm>
#include <utility>

#include "model/lanes.hpp"
#include "model/lines_by_row.hpp"
#include "solver/filter.hpp"
#include "solver/line_groups.hpp"
#include "solver/momlny.hpp"
#include "solver/smoothing_options.hpp"

namespace wt {

void SWEEPY(Flow& flow, const Incident& inc, const Depths& dep, const Breaking& brk,
            const Lines& lines, const IndexBlock& ib, const Mesh& mesh, double HDRY,
            std::int32_t ISMTH, double DT) {
  Field& ETA = flow.ETA;
  Field& ETA0 = flow.ETA0;
  Field& P = flow.P;
  Field& POLD = flow.POLD;
  Field& Q = flow.Q;
  Field& QOLD = flow.QOLD;
  Field& XTERM = flow.XTERM;
  const Field& EINCO = inc.EINCO;
  const Field& PINC = inc.PINC;
  const Field& PINCO = inc.PINCO;
  const Field& DEP = dep.DEP;
  const double DY = mesh.DY;
  const CoefBlock& COEF = mesh.COEF;
  const int IS = ib.IS, I0 = ib.I0, IE = ib.IE, JS = ib.JS, JE = ib.JE;
  const bool smoothing = smooths_predictor(ISMTH);
  const bool filter = filters_flux(ISMTH);

  // Steps 1, 3, 5 and 7 visit the line cells row by row (model/lines_by_row.hpp):
  // each reads at other rows only what it does not write.

  // 1. Start surface of the half step at the line cells.
  y_runs_by_row(lines, -1,
                [&](int, int i, int j, int m) { std::copy_n(&ETA(i, j), m, &ETA0(i, j)); });

  // 2. One end face of each line closed.
  for (int k = 1; k <= lines.NLY; ++k) {
    const int i = lines.ILY(k), a = lines.JSLY(k), b = lines.JELY(k);
    if (a > JS + 1) {
      Q(i, a - 1) = 0.0;
      QOLD(i, a - 1) = 0.0;
    } else if (b < JE) {
      Q(i, b + 1) = 0.0;
      QOLD(i, b + 1) = 0.0;
    }
  }

  // 3. Continuity predictor: the dry-neighbour test reads the surface that
  // lines further west have already predicted in the same row. Two
  // neighbouring interior lines at a time where no dry neighbour is to be
  // closed, judged with the first cell's new surface as the second cell's
  // west neighbour, as cell after cell sees it; else cell after cell.
  const double half_dt_dy = 0.5 * (DT / DY);
  auto predict = [&](int i, int j) {
    const bool edge = (i == IS || i == IE);
    const bool west_of_line = !edge && i == I0 - 1;
    const bool east_of_line = !edge && !west_of_line && i == I0;
    // No x-flux through a face whose neighbour cell has fallen dry.
    if (!edge) {
      if (ETA(i + 1, j) + DEP(i + 1, j) <= HDRY) {
        P(i + 1, j) = 0.0;
        POLD(i + 1, j) = 0.0;
      }
      if (ETA(i - 1, j) + DEP(i - 1, j) <= HDRY) {
        P(i, j) = 0.0;
        POLD(i, j) = 0.0;
      }
    }
    double XT;
    if (west_of_line) {
      XT = COEF[1] * ((P(I0, j) - PINC(I0, j) - P(I0 - 1, j)) +
                      (POLD(I0, j) - PINCO(I0, j) - POLD(I0 - 1, j)));
    } else {
      XT = COEF[1] * ((P(i + 1, j) - P(i, j)) + (POLD(i + 1, j) - POLD(i, j)));
    }
    XTERM(i, j) = XT;

    const double YT = half_dt_dy * (Q(i, j + 1) - Q(i, j));

    double Ebar;
    const double Ec = ETA0(i, j);
    if (smoothing) {
      double W = DEP(i - 1, j) <= HDRY ? Ec : ETA0(i - 1, j);
      double E = DEP(i + 1, j) <= HDRY ? Ec : ETA0(i + 1, j);
      const double S = DEP(i, j - 1) <= HDRY ? Ec : ETA0(i, j - 1);
      const double N = DEP(i, j + 1) <= HDRY ? Ec : ETA0(i, j + 1);
      if (west_of_line && DEP(I0, j) > HDRY) E = ETA0(I0, j) - EINCO(I0, j);
      if (east_of_line && DEP(I0 - 1, j) > HDRY) W = ETA0(I0 - 1, j) + EINCO(I0 - 1, j);
      Ebar = 0.5 * (Ec + 0.25 * (W + E + S + N));
    } else {
      Ebar = Ec;
    }
    ETA(i, j) = Ebar - XT - YT;
  };
  auto interior = [&](int i) { return i != IS && i != IE && i != I0 - 1 && i != I0; };
  auto predict_two = [&](int i, int j) {
    using lanes::d2;
    using lanes::load;
    // All grids share the extents: the cell's place once, neighbours by offsets.
    const std::ptrdiff_t o = ETA.index(i, j), row = ETA.stride();
    auto at = [&](const Field& g, int di, int dj) {
      return load<d2>(g.base() + (o + di + dj * row));
    };
    const d2 XT = COEF[1] * ((at(P, 1, 0) - at(P, 0, 0)) + (at(POLD, 1, 0) - at(POLD, 0, 0)));
    const d2 YT = half_dt_dy * (at(Q, 0, 1) - at(Q, 0, 0));
    const d2 Ebar = predictor_start<d2>(at, ETA0, DEP, HDRY, smoothing);
    const d2 eta = Ebar - XT - YT;
    const d2 east = at(ETA, 1, 0) + at(DEP, 1, 0);
    const d2 west = d2{ETA(i - 1, j), eta[0]} + at(DEP, -1, 0);
    if (lanes::any((east <= HDRY) | (west <= HDRY))) return false;
    lanes::store(XTERM.base() + o, XT);
    lanes::store(ETA.base() + o, eta);
    return true;
  };
  y_runs_by_row(lines, -1, [&](int, int i0, int j, int m) {
    for (int q = 0; q < m;) {
      const int i = i0 + q;
      if (q + 1 < m && interior(i) && interior(i + 1) && predict_two(i, j)) {
        q += 2;
      } else {
        predict(i, j);
        ++q;
      }
    }
  });

  // 4. Momentum: every line solves from the entry level of Q into QOLD.
  const MomentumYFields f = momentum_y_fields(flow, inc, dep, brk, mesh, HDRY, DT, I0);
  // Lines in groups solved side by side; a solve abandoned at a near-zero
  // pivot gives its line the entry level, as MOMLNY does.
  momentum_in_groups(
      lines.NLY, flow.TRIY,
      [&](int k, int& first, int& last) { first = lines.JSLY(k), last = lines.JELY(k); },
      [&](int n, const int group[]) {
        int column[kLanes], first[kLanes], last[kLanes];
        for (int l = 0; l < n; ++l) {
          column[l] = lines.ILY(group[l]);
          first[l] = lines.JSLY(group[l]);
          last[l] = lines.JELY(group[l]);
        }
        momlny_group_rows(f, n, column, first, last, flow.TRIY);
      },
      [&](int k, int lane, bool completed) {
        const int i = lines.ILY(k), a = lines.JSLY(k);
        for (int j = a; j <= lines.JELY(k); ++j)
          QOLD(i, j) = completed ? flow.TRIY((j - a) * kLanes + lane + 1).X : Q(i, j);
      },
      [&](int k) { MOMLNY(f, lines.ILY(k), lines.JSLY(k), lines.JELY(k), QOLD, flow.TRIY); });

  // 5. Exchange of levels: Q new, QOLD the entry level.
  y_runs_by_row(lines, 0, [&](int, int i, int j, int m) {
    std::swap_ranges(&Q(i, j), &Q(i, j) + m, &QOLD(i, j));
  });

  // 6. Flux filter of the new level.
  if (filter) FILTR2(flow, inc, dep, lines, HDRY, I0);

  // 7. Continuity corrector with the mean of both y-flux levels.
  y_runs_by_row(lines, -1, [&](int, int i0, int j, int m) {
    int i = i0;
    for (; i + 1 < i0 + m; i += 2) {
      using lanes::d2;
      using lanes::load;
      const d2 ydiv = (load<d2>(&Q(i, j + 1)) - load<d2>(&Q(i, j))) +
                      (load<d2>(&QOLD(i, j + 1)) - load<d2>(&QOLD(i, j)));
      lanes::store(&ETA(i, j), load<d2>(&ETA0(i, j)) - COEF[9] * ydiv - load<d2>(&XTERM(i, j)));
    }
    for (; i < i0 + m; ++i)
      ETA(i, j) = ETA0(i, j) - COEF[9] * ((Q(i, j + 1) - Q(i, j)) + (QOLD(i, j + 1) - QOLD(i, j))) -
                  XTERM(i, j);
  });
}

}  // namespace wt
