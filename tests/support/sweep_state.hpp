#pragma once
// A bare state for the flow solver alone: no control file, no set-up steps;
// the tests lay the bottom, faces and lines themselves.
#include <memory>

#include "model/grid.hpp"
#include "model/state.hpp"
#include "solver/coefdf.hpp"
#include "solver/row_factors.hpp"
#include "solver/sweepx.hpp"
#include "solver/sweepy.hpp"

namespace wt::test {

// A state of ni x nj cells with square cells of DX and time step DT, a cell
// dry only where its total depth is not above zero (HDRY = 0), the predictor
// smoothed and the flux not filtered (ISMTH = 2). The index
// block spans columns 1..ni-2 and rows 1..nj-2 with no absorbing layers;
// the generation column is I0 (column 1 lies west of every wet cell of a
// basin inside a dry border, so no line meets it).
inline std::unique_ptr<State> sweep_state(int ni, int nj, double DX, double DT, int I0 = 1) {
  auto s = std::make_unique<State>(Capacity{ni, nj});
  s->mesh.DX = DX;
  s->mesh.DY = DX;
  s->par.DT = DT;
  s->su.HDRY = 0.0;
  s->su.ISMTH = 2;
  s->ib = IndexBlock{1, I0, ni - 2, ni - 2, 1, 1, nj - 2, nj - 2};
  COEFDF(DT, DX, DX, s->mesh.COEF);
  return s;
}

// The x and the y half-step sweep of a whole state, on its own threshold,
// selector and time step; the row factors of the x sweep are formed from the
// depths as the test has laid them.
inline void sweep_x(State& s) {
  form_row_factors(s.factors, s.depths, s.mesh, s.par.DT);
  SWEEPX(s.flow, s.incident, s.depths, s.factors, s.breaking, s.lines, s.ib, s.mesh, s.su.HDRY,
         s.su.ISMTH, s.par.DT);
}
inline void sweep_y(State& s) {
  SWEEPY(s.flow, s.incident, s.depths, s.breaking, s.lines, s.ib, s.mesh, s.su.HDRY, s.su.ISMTH,
         s.par.DT);
}

inline bool wet(const State& s, int i, int j) { return s.depths.DEP(i, j) > 0; }

// Sum of the surface over the wet cells.
inline double wet_sum(const State& s) {
  double sum = 0.0;
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i)
      if (wet(s, i, j)) sum += s.flow.ETA(i, j);
  return sum;
}

// The two fields hold the same values everywhere, the halo included.
inline bool same_fields(const Field& x, const Field& y) {
  for (int j = 0; j <= x.jmax() + 1; ++j)
    for (int i = 0; i <= x.imax() + 1; ++i)
      if (x(i, j) != y(i, j)) return false;
  return true;
}

}  // namespace wt::test
