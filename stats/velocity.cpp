#include "stats/velocity.hpp"

#include "model/lanes.hpp"
#include "model/lines_by_row.hpp"
#include "stats/window_regression.hpp"

namespace wt {

namespace {

// The velocity of the faces (i..i+W-1, j) (V a pack of W, or double for one
// face): the flux, or the mean of its two levels, over the total depth at
// the face, from the start surface of the face's two cells, the other one at
// (i-di, j-dj). A face whose total depth is not positive (it has run dry at
// the start of the half step) gets 0.
template <class V>
[[gnu::always_inline]] inline void face_velocity(const Field& F, const Field& FOLD, bool mean,
                                                 const Field& ETA0, const Field& DEPF, int di,
                                                 int dj, Field& VEL, int i, int j) {
  using lanes::load;
  const std::ptrdiff_t o = F.index(i, j), d = di + dj * static_cast<std::ptrdiff_t>(F.stride());
  const V h =
      (load<V>(ETA0.base() + (o - d)) + load<V>(ETA0.base() + o)) * 0.5 + load<V>(DEPF.base() + o);
  const V f = load<V>(F.base() + o);
  const V vel = mean ? ((f + load<V>(FOLD.base() + o)) * 0.5) / h : f / h;
  lanes::store(VEL.base() + o, h > 0.0 ? vel : lanes::splat<V>(0.0));
}

}  // namespace

void CALVEL(VelocityStats& vel, const Flow& flow, const Depths& dep, const Lines& lines,
            std::int32_t NSTEP) {
  // The flux of the direction just solved is averaged over its two levels.
  const bool x_step = NSTEP % 2 != 0;
  const bool packs = !lanes::one_by_one();
  // Every face on its own, two at a time along the x lines.
  for (int k = 1; k <= lines.NLX; ++k) {
    const int j = lines.JLX(k), b = lines.IELX(k);
    int i = lines.ISLX(k);
    for (; packs && i + 1 <= b; i += 2)
      face_velocity<lanes::d2>(flow.P, flow.POLD, x_step, flow.ETA0, dep.DEPX, 1, 0, vel.U, i, j);
    for (; i <= b; ++i)
      face_velocity<double>(flow.P, flow.POLD, x_step, flow.ETA0, dep.DEPX, 1, 0, vel.U, i, j);
  }
  // The y faces row by row (model/lines_by_row.hpp), two neighbouring columns
  // at a time.
  y_runs_by_row(lines, 0, [&](int, int i, int j, int m) {
    int q = 0;
    for (; q + 1 < m; q += 2)
      face_velocity<lanes::d2>(flow.Q, flow.QOLD, !x_step, flow.ETA0, dep.DEPY, 0, 1, vel.V, i + q,
                               j);
    for (; q < m; ++q)
      face_velocity<double>(flow.Q, flow.QOLD, !x_step, flow.ETA0, dep.DEPY, 0, 1, vel.V, i + q, j);
  });
}

namespace {

// Where the statistics of one velocity component live.
struct ComponentSums {
  Field &SUM, &SUM2, &SUMP, &AVG, &Q0, &Q1, &A, &B;
  const Field& ETA0;
};

// The samples c of the cells i..i+W-1 of row j (V a pack of W, or double for
// one cell) into their sums and window regressions, each cell on its own.
template <class V>
[[gnu::always_inline]] inline void velocity_cells(const ComponentSums& f, const WindowStep& w,
                                                  bool stats, std::int32_t count, int i, int j,
                                                  V c) {
  using lanes::load;
  using lanes::store;
  const std::size_t o = f.SUM.index(i, j);  // the same place in every grid
  const V sum = load<V>(f.SUM.base() + o) + c;
  store(f.SUM.base() + o, sum);
  if (stats) {
    store(f.SUM2.base() + o, load<V>(f.SUM2.base() + o) + c);
    store(f.SUMP.base() + o, load<V>(f.SUMP.base() + o) + load<V>(f.ETA0.base() + o) * c);
  }
  V Q0 = load<V>(f.Q0.base() + o), Q1 = load<V>(f.Q1.base() + o), A = load<V>(f.A.base() + o),
    B = load<V>(f.B.base() + o);
  store(f.AVG.base() + o, window_sample<V>(w, c, sum, count, Q0, Q1, A, B));
  store(f.Q0.base() + o, Q0);
  store(f.Q1.base() + o, Q1);
  store(f.A.base() + o, A);
  store(f.B.base() + o, B);
}

// The cell velocity from its two faces, the west one at (i,j) and the east
// one at (i+di, j+dj).
template <class V>
[[gnu::always_inline]] inline V cell_mean(const Field& F, int i, int j, int di, int dj) {
  return (lanes::load<V>(&F(i, j)) + lanes::load<V>(&F(i + di, j + dj))) * 0.5;
}

}  // namespace

void CALUVA(VelocityStats& vel, LoopState& lp, const Flow& flow, const Lines& lines,
            std::int32_t NSVE, std::int64_t NAVE, std::int32_t I0) {
  const Field& U = vel.U;
  const Field& V = vel.V;
  std::int32_t& NCU = lp.NCU;
  std::int32_t& NCV = lp.NCV;
  const std::int32_t NSTEP = lp.NSTEP;
  const bool stats = NSTEP >= NSVE;
  // One sample per full step: half the surface window covers the same time.
  const std::int64_t length = NAVE / 2;
  const bool packs = !lanes::one_by_one();

  if (NSTEP % 2 != 0) {
    NCU += 1;
    if (stats) lp.NU += 1;
    const WindowStep w = advance_window(NCU, length, lp.UWN, lp.UWST, lp.UWST2);
    const ComponentSums f{vel.USUM,   vel.U2SUM,  vel.SUMU2,  vel.UAVG, vel.USUMW1,
                          vel.USUMW2, vel.UCOEF1, vel.UCOEF2, flow.ETA0};
    for (int k = 1; k <= lines.NLX; ++k) {
      // A single-face line has no cell with two line faces: no statistics.
      if (!(lines.IELX(k) > lines.ISLX(k))) continue;
      const int j = lines.JLX(k), b = lines.IELX(k);
      // Two cells at a time along the line, each on its own.
      for (int i = lines.ISLX(k) - 1; i <= b;) {
        if (packs && i + 1 <= b && i != I0 - 1 && i + 1 != I0 - 1) {
          velocity_cells(f, w, stats, NCU, i, j, cell_mean<lanes::d2>(U, i, j, 1, 0));
          i += 2;
        } else {
          // The cell west of the generation line holds the outgoing wave
          // only, its east face (the line) the total wave: take its west
          // face alone.
          const double u = i == I0 - 1 ? U(I0 - 1, j) : cell_mean<double>(U, i, j, 1, 0);
          velocity_cells(f, w, stats, NCU, i, j, u);
          ++i;
        }
      }
    }
  } else {
    NCV += 1;
    if (stats) lp.NV += 1;
    const WindowStep w = advance_window(NCV, length, lp.VWN, lp.VWST, lp.VWST2);
    const ComponentSums f{vel.VSUM,   vel.V2SUM,  vel.SUMV2,  vel.VAVG, vel.VSUMW1,
                          vel.VSUMW2, vel.VCOEF1, vel.VCOEF2, flow.ETA0};
    // The cells row by row (model/lines_by_row.hpp), two neighbouring
    // columns at a time, each cell on its own.
    auto treated = [&](int k) { return lines.JELY(k) > lines.JSLY(k); };
    y_runs_by_row(lines, -1, [&](int k, int i, int j, int m) {
      for (int q = 0; q < m;) {
        if (q + 1 < m && treated(k + q) && treated(k + q + 1)) {
          velocity_cells(f, w, stats, NCV, i + q, j, cell_mean<lanes::d2>(V, i + q, j, 0, 1));
          q += 2;
        } else {
          if (treated(k + q))
            velocity_cells(f, w, stats, NCV, i + q, j, cell_mean<double>(V, i + q, j, 0, 1));
          ++q;
        }
      }
    });
  }
}

}  // namespace wt
