#pragma once
// The momentum step of a sweep over its lines in groups: up to kLanes lines
// of the table, in table order, have their rows built side by side in the
// work block and are solved together (TRISOL_LANES), then their new fluxes
// are stored line after line. Every row reads only the known levels, which
// the step does not change, and every line's solve is its own, so each line
// gets the rows, the solution and the warning it gets when solved alone; the
// stores keep the table order.
#include "model/grid.hpp"
#include "model/lanes.hpp"
#include "model/state.hpp"
#include "solver/trisol.hpp"

namespace wt {

// span(k, first, last) gives line k's first and last face; a line with
// last < first has nothing to solve and is passed over. build(n, lines)
// writes the rows of the group's lines lines[0..n-1], line lines[l] into
// lane l (row of face first + r at entry r*kLanes + l + 1); store(k, lane,
// completed) stores the new fluxes of line k. A line too long for the block
// side by side, and with lanes::one_by_one() every line, is handed to
// alone(k) in its turn.
template <class Span, class Build, class Store, class Alone>
void momentum_in_groups(int nlines, Table<TriRow>& block, Span span, Build build, Store store,
                        Alone alone) {
  int lines[kLanes], len[kLanes];
  bool completed[kLanes];
  int n = 0;
  auto flush = [&] {
    if (n == 0) return;
    build(n, static_cast<const int*>(lines));
    TRISOL_LANES(n, len, block, completed);
    for (int l = 0; l < n; ++l) store(lines[l], l, completed[l]);
    n = 0;
  };
  for (int k = 1; k <= nlines; ++k) {
    int first, last;
    span(k, first, last);
    if (last < first) continue;
    const int rows = last - first + 1;
    if (rows * kLanes > block.size() || lanes::one_by_one()) {
      flush();
      alone(k);
      continue;
    }
    lines[n] = k;
    len[n] = rows;
    if (++n == kLanes) flush();
  }
  flush();
}

}  // namespace wt
