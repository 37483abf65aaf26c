#pragma once
// The cells or faces of the y computation lines visited across the lines,
// row by row, instead of down each line: along a row the grid is contiguous,
// down a column every step is a new cache line.
//
// The table is cut into runs of consecutive entries whose columns follow each
// other (one run for a basin whose every column holds one line); each run's
// rows go in ascending order, and in each row the run's lines that hold the
// row come as runs of neighbouring cells, in table order. A pass whose work
// at (i,j) reads nothing the pass writes except at the same row gives the
// same result as line after line: two cells of one row are worked on in
// table order whether they lie in one run or in two, and a cell held by two
// lines is worked on in the same order.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "model/lanes.hpp"
#include "model/state.hpp"

namespace wt {

// Calls run(k, i, j, m) for the cells (from = -1) or faces (from = 0) of the
// y lines: table entries k..k+m-1, which hold row j and lie in the
// neighbouring columns i..i+m-1, so that their cells or faces at row j lie
// side by side in the row. With lanes::one_by_one() the lines come one
// after the other, each cell or face on its own (m = 1) from south to north.
template <class Run>
void y_runs_by_row(const Lines& lines, int from, Run run) {
  const int NLY = lines.NLY;
  const std::int32_t* first = lines.JSLY.data();
  const std::int32_t* last = lines.JELY.data();
  const std::int32_t* column = lines.ILY.data();
  if (lanes::one_by_one()) {
    for (int n = 0; n < NLY; ++n)
      for (int j = first[n] + from; j <= last[n]; ++j) run(n + 1, column[n], j, 1);
    return;
  }
  for (int n0 = 0; n0 < NLY;) {
    int n1 = n0;
    while (n1 + 1 < NLY && column[n1 + 1] == column[n1] + 1) ++n1;
    // Rows of the run, and the rows that every line of the run holds.
    int lo = INT_MAX, hi = INT_MIN, all_lo = INT_MIN, all_hi = INT_MAX;
    for (int n = n0; n <= n1; ++n) {
      const int a = first[n] + from, b = last[n];
      if (b >= a) {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
      }
      all_lo = std::max(all_lo, a);
      all_hi = std::min(all_hi, b);
    }
    for (int j = lo; j <= hi; ++j) {
      if (all_lo <= j && j <= all_hi) {
        run(n0 + 1, column[n0], j, n1 - n0 + 1);
        continue;
      }
      auto holds = [&](int n) { return first[n] + from <= j && j <= last[n]; };
      for (int n = n0; n <= n1; ++n) {
        if (!holds(n)) continue;
        const int start = n;
        while (n + 1 <= n1 && holds(n + 1)) ++n;
        run(start + 1, column[start], j, n - start + 1);
      }
    }
    n0 = n1 + 1;
  }
}

}  // namespace wt
