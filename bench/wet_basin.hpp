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

namespace wt::bench {

inline std::unique_ptr<State> wet_basin() {
  auto s = std::make_unique<State>(Capacity{225, JMAX_BUILD});
  State& st = *s;
  st.ib = IndexBlock{2, 12, 214, 223, 2, 12, 174, 183};
  st.DX = st.DY = 2.0;
  st.par.DT = 0.1;
  st.su.HDRY = 0.0;
  st.su.ISMTH = 2;
  COEFDF(st.par.DT, st.DX, st.DY, st.COEF);
  for (int j = 2; j <= st.JMAX - 1; ++j)
    for (int i = 2; i <= st.IMAX - 1; ++i) st.DEP(i, j) = 8.0 - 0.02 * i;
  auto in_layer = [&](int i, int j) { return i < 12 || i > 214 || j < 12 || j > 174; };
  for (int j = 1; j <= st.JMAX; ++j)
    for (int i = 1; i <= st.IMAX; ++i) {
      const bool wet_x = st.DEP(i - 1, j) > 0 && st.DEP(i, j) > 0;
      const bool wet_y = st.DEP(i, j - 1) > 0 && st.DEP(i, j) > 0;
      st.DEPX(i, j) = wet_x ? 0.5 * (st.DEP(i - 1, j) + st.DEP(i, j)) : 0.0;
      st.DEPY(i, j) = wet_y ? 0.5 * (st.DEP(i, j - 1) + st.DEP(i, j)) : 0.0;
      st.DEPC(i, j) = 8.0 - 0.02 * (i - 0.5);
      st.FRX(i, j) = wet_x ? 0.01 : 0.0;
      st.FRY(i, j) = wet_y ? 0.01 : 0.0;
      st.FDX(i, j) = wet_x && in_layer(i, j) ? 0.05 : 0.0;
      st.FDY(i, j) = wet_y && in_layer(i, j) ? 0.05 : 0.0;
      if (st.DEP(i, j) > 0) st.ETA(i, j) = 0.2 * std::sin(0.15 * i) * std::cos(0.05 * j);
    }
  int n = 0;
  for (int j = 2; j <= st.JMAX - 1; ++j) {
    ++n;
    st.JLX(n) = j;
    st.ISLX(n) = 3;
    st.IELX(n) = st.IMAX - 1;
  }
  st.su.NLX = n;
  n = 0;
  for (int i = 2; i <= st.IMAX - 1; ++i) {
    ++n;
    st.ILY(n) = i;
    st.JSLY(n) = 3;
    st.JELY(n) = st.JMAX - 1;
  }
  st.su.NLY = n;
  return s;
}

}  // namespace wt::bench
