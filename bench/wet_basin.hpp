#pragma once
// The largest grid, fully wet: 223 x 183 inner cells inside a one-cell dry
// border (IMAX = 225, JMAX = 185), a bottom deepening gently to the west,
// friction everywhere, absorbing layers along all four sides,
// one x line per row and one y line per column, and a smooth surface
// disturbance to start from.
#include <cmath>
#include <memory>

#include "model/state.hpp"
#include "solver/coefdf.hpp"
#include "solver/row_factors.hpp"

namespace wt::bench {

inline std::unique_ptr<State> wet_basin() {
  auto s = std::make_unique<State>(Capacity{225, JMAX_BUILD});
  State& st = *s;
  st.ib = IndexBlock{2, 12, 214, 223, 2, 12, 174, 183};
  st.mesh.DX = st.mesh.DY = 2.0;
  st.par.DT = 0.1;
  st.su.HDRY = 0.0;
  st.su.ISMTH = 2;
  COEFDF(st.par.DT, st.mesh.DX, st.mesh.DY, st.mesh.COEF);
  for (int j = 2; j <= st.JMAX - 1; ++j)
    for (int i = 2; i <= st.IMAX - 1; ++i) st.depths.DEP(i, j) = 8.0 - 0.02 * i;
  auto in_layer = [&](int i, int j) { return i < 12 || i > 214 || j < 12 || j > 174; };
  for (int j = 1; j <= st.JMAX; ++j)
    for (int i = 1; i <= st.IMAX; ++i) {
      const bool wet_x = st.depths.DEP(i - 1, j) > 0 && st.depths.DEP(i, j) > 0;
      const bool wet_y = st.depths.DEP(i, j - 1) > 0 && st.depths.DEP(i, j) > 0;
      st.depths.DEPX(i, j) = wet_x ? 0.5 * (st.depths.DEP(i - 1, j) + st.depths.DEP(i, j)) : 0.0;
      st.depths.DEPY(i, j) = wet_y ? 0.5 * (st.depths.DEP(i, j - 1) + st.depths.DEP(i, j)) : 0.0;
      st.depths.DEPC(i, j) = 8.0 - 0.02 * (i - 0.5);
      st.depths.FRX(i, j) = wet_x ? 0.01 : 0.0;
      st.depths.FRY(i, j) = wet_y ? 0.01 : 0.0;
      st.depths.FDX(i, j) = wet_x && in_layer(i, j) ? 0.05 : 0.0;
      st.depths.FDY(i, j) = wet_y && in_layer(i, j) ? 0.05 : 0.0;
      if (st.depths.DEP(i, j) > 0)
        st.flow.ETA(i, j) = 0.2 * std::sin(0.15 * i) * std::cos(0.05 * j);
    }
  int n = 0;
  for (int j = 2; j <= st.JMAX - 1; ++j) {
    ++n;
    st.lines.JLX(n) = j;
    st.lines.ISLX(n) = 3;
    st.lines.IELX(n) = st.IMAX - 1;
  }
  st.lines.NLX = n;
  n = 0;
  for (int i = 2; i <= st.IMAX - 1; ++i) {
    ++n;
    st.lines.ILY(n) = i;
    st.lines.JSLY(n) = 3;
    st.lines.JELY(n) = st.JMAX - 1;
  }
  st.lines.NLY = n;
  form_row_factors(st.factors, st.depths, st.mesh, st.par.DT);
  return s;
}

}  // namespace wt::bench
