#include "solver/sweepx.hpp"

#include <utility>

#include "model/lanes.hpp"
#include "solver/filter.hpp"
#include "solver/line_groups.hpp"
#include "solver/momlnx.hpp"
#include "solver/smoothing_options.hpp"

namespace wt {

void SWEEPX(Flow& flow, const Incident& inc, const Depths& dep, const RowFactors& rf,
            const Breaking& brk, const Lines& lines, const IndexBlock& ib, const Mesh& mesh,
            double HDRY, std::int32_t ISMTH, double DT) {
  Field& ETA = flow.ETA;
  Field& ETA0 = flow.ETA0;
  Field& P = flow.P;
  Field& POLD = flow.POLD;
  Field& Q = flow.Q;
  Field& QOLD = flow.QOLD;
  Field& YTERM = flow.YTERM;
  const Field& EINCO = inc.EINCO;
  const Field& PINC = inc.PINC;
  const Field& PINCO = inc.PINCO;
  const Field& DEP = dep.DEP;
  const double DX = mesh.DX;
  const CoefBlock& COEF = mesh.COEF;
  const int IS = ib.IS, I0 = ib.I0, IE = ib.IE, JS = ib.JS, JE = ib.JE;
  const bool smoothing = smooths_predictor(ISMTH);
  const bool filter = filters_flux(ISMTH);
  const bool packs = !lanes::one_by_one();

  // 1. Start surface of the half step at the line cells.
  for (int k = 1; k <= lines.NLX; ++k) {
    const int j = lines.JLX(k), a = lines.ISLX(k), b = lines.IELX(k);
    if (b < a - 1) continue;
    for (int i = a - 1; i <= b; ++i) ETA0(i, j) = ETA(i, j);
  }

  // 2. One end face of each line closed.
  for (int k = 1; k <= lines.NLX; ++k) {
    const int j = lines.JLX(k), a = lines.ISLX(k), b = lines.IELX(k);
    if (a > IS + 1) {
      P(a - 1, j) = 0.0;
      POLD(a - 1, j) = 0.0;
    } else if (b < IE) {
      P(b + 1, j) = 0.0;
      POLD(b + 1, j) = 0.0;
    }
  }

  // 3. Continuity predictor, line after line: the dry-neighbour test reads
  // the surface that earlier lines have already predicted. Along a line the
  // cells do not read each other's results, so two at a time where neither
  // is beside the generation line nor has a dry neighbour to close.
  const double half_dt_dx = 0.5 * (DT / DX);
  auto predict = [&](int i, int j, bool zeroing) {
    // No y-flux through a face whose neighbour cell has fallen dry.
    if (zeroing) {
      if (ETA(i, j + 1) + DEP(i, j + 1) <= HDRY) {
        Q(i, j + 1) = 0.0;
        QOLD(i, j + 1) = 0.0;
      }
      if (ETA(i, j - 1) + DEP(i, j - 1) <= HDRY) {
        Q(i, j) = 0.0;
        QOLD(i, j) = 0.0;
      }
    }
    const double YT = COEF[9] * ((Q(i, j + 1) - Q(i, j)) + (QOLD(i, j + 1) - QOLD(i, j)));
    YTERM(i, j) = YT;

    double XT;
    if (i == I0 - 1) {
      XT = half_dt_dx * ((P(I0, j) - PINCO(I0, j)) - P(I0 - 1, j));
    } else {
      XT = half_dt_dx * (P(i + 1, j) - P(i, j));
    }

    double Ebar;
    const double Ec = ETA0(i, j);
    if (smoothing) {
      double W = DEP(i - 1, j) <= HDRY ? Ec : ETA0(i - 1, j);
      double E = DEP(i + 1, j) <= HDRY ? Ec : ETA0(i + 1, j);
      const double S = DEP(i, j - 1) <= HDRY ? Ec : ETA0(i, j - 1);
      const double N = DEP(i, j + 1) <= HDRY ? Ec : ETA0(i, j + 1);
      if (i == I0 - 1 && DEP(I0, j) > HDRY) E = ETA0(I0, j) - EINCO(I0, j);
      if (i == I0 && DEP(I0 - 1, j) > HDRY) W = ETA0(I0 - 1, j) + EINCO(I0 - 1, j);
      Ebar = 0.5 * (Ec + 0.25 * (W + E + S + N));
    } else {
      Ebar = Ec;
    }
    ETA(i, j) = Ebar - YT - XT;
  };
  auto predict_two = [&](int i, int j, bool zeroing) {
    using lanes::d2;
    using lanes::load;
    // All grids share the extents: the cell's place once, neighbours by offsets.
    const std::ptrdiff_t o = ETA.index(i, j), row = ETA.stride();
    auto at = [&](const Field& g, int di, int dj) {
      return load<d2>(g.base() + (o + di + dj * row));
    };
    if (zeroing && lanes::any((at(ETA, 0, 1) + at(DEP, 0, 1) <= HDRY) |
                              (at(ETA, 0, -1) + at(DEP, 0, -1) <= HDRY)))
      return false;
    const d2 YT = COEF[9] * ((at(Q, 0, 1) - at(Q, 0, 0)) + (at(QOLD, 0, 1) - at(QOLD, 0, 0)));
    lanes::store(YTERM.base() + o, YT);
    const d2 XT = half_dt_dx * (at(P, 1, 0) - at(P, 0, 0));
    const d2 Ebar = predictor_start<d2>(at, ETA0, DEP, HDRY, smoothing);
    lanes::store(ETA.base() + o, Ebar - YT - XT);
    return true;
  };
  for (int k = 1; k <= lines.NLX; ++k) {
    const int j = lines.JLX(k), a = lines.ISLX(k), b = lines.IELX(k);
    if (b < a - 1) continue;
    const bool zeroing = JS < j && j < JE;
    for (int i = a - 1; i <= b;) {
      if (packs && i + 1 <= b && (i + 1 < I0 - 1 || i > I0) && predict_two(i, j, zeroing)) {
        i += 2;
      } else {
        predict(i, j, zeroing);
        ++i;
      }
    }
  }

  // 4. Momentum: every line solves from the entry level of P into POLD.
  const MomentumXFields f = momentum_x_fields(flow, inc, dep, rf, brk, mesh, HDRY, DT, I0);
  // Lines in groups solved side by side; a solve abandoned at a near-zero
  // pivot gives its line the entry level, as MOMLNX does.
  momentum_in_groups(
      lines.NLX, flow.TRIX,
      [&](int k, int& first, int& last) { first = lines.ISLX(k), last = lines.IELX(k); },
      [&](int n, const int group[]) {
        for (int l = 0; l < n; ++l) {
          const int k = group[l];
          momlnx_rows(f, lines.JLX(k), lines.ISLX(k), lines.IELX(k), flow.TRIX, l);
        }
      },
      [&](int k, int lane, bool completed) {
        const int j = lines.JLX(k), a = lines.ISLX(k);
        for (int i = a; i <= lines.IELX(k); ++i)
          POLD(i, j) = completed ? flow.TRIX((i - a) * kLanes + lane + 1).X : P(i, j);
      },
      [&](int k) { MOMLNX(f, lines.JLX(k), lines.ISLX(k), lines.IELX(k), POLD, flow.TRIX); });

  // 5. Exchange of levels: P new, POLD the entry level.
  for (int k = 1; k <= lines.NLX; ++k) {
    const int j = lines.JLX(k), a = lines.ISLX(k), b = lines.IELX(k);
    if (b < a) continue;
    for (int i = a; i <= b; ++i) std::swap(P(i, j), POLD(i, j));
  }

  // 6. Flux filter of the new level.
  if (filter) FILTR1(flow, inc, dep, lines, HDRY, I0);

  // 7. Continuity corrector with the mean of both x-flux levels; the east
  // flux of cell I0-1 is total at both levels and is made outgoing.
  for (int k = 1; k <= lines.NLX; ++k) {
    const int j = lines.JLX(k), a = lines.ISLX(k), b = lines.IELX(k);
    if (b < a - 1) continue;
    for (int i = a - 1; i <= b;) {
      if (packs && i + 1 <= b && i + 1 != I0 - 1 && i != I0 - 1) {
        // Two cells away from the generation line, each on its own.
        using lanes::d2;
        using lanes::load;
        const d2 xdiv = (load<d2>(&P(i + 1, j)) - load<d2>(&P(i, j))) +
                        (load<d2>(&POLD(i + 1, j)) - load<d2>(&POLD(i, j)));
        lanes::store(&ETA(i, j), load<d2>(&ETA0(i, j)) - COEF[1] * xdiv - load<d2>(&YTERM(i, j)));
        i += 2;
        continue;
      }
      double xdiv;
      if (i == I0 - 1) {
        xdiv = (P(I0, j) - PINC(I0, j) - P(I0 - 1, j)) +
               (POLD(I0, j) - PINCO(I0, j) - POLD(I0 - 1, j));
      } else {
        xdiv = (P(i + 1, j) - P(i, j)) + (POLD(i + 1, j) - POLD(i, j));
      }
      ETA(i, j) = ETA0(i, j) - COEF[1] * xdiv - YTERM(i, j);
      ++i;
    }
  }
}

}  // namespace wt
