#pragma once
// The cells or faces of the y computation lines visited row by row instead of
// line by line: for every row j in ascending order, the lines that hold row
// j in table order. Along a row the grid is contiguous, down a column every
// step is a new cache line.
//
// A pass whose work at (i,j) reads nothing that the same pass writes at
// another row gives the same result in either order: at every row the lines
// come in the same order as line by line, so what the work at (i,j) sees
// written by earlier lines at row j, and not yet written by later ones, is
// the same; and a cell held by two lines is worked on in the same order.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "model/state.hpp"

namespace wt {

// Calls body(k, i, j) for j = JSLY(k) + from .. JELY(k) of every y line k
// (i = ILY(k)); from = -1 gives the line's cells, from = 0 its faces.
template <class Body>
void y_lines_by_row(const Lines& lines, int from, Body body) {
  const int NLY = lines.NLY;
  const std::int32_t* first = lines.JSLY.data();
  const std::int32_t* last = lines.JELY.data();
  const std::int32_t* column = lines.ILY.data();
  int lo = INT_MAX, hi = INT_MIN;
  for (int n = 0; n < NLY; ++n)
    if (last[n] >= first[n] + from) {
      lo = std::min(lo, first[n] + from);
      hi = std::max(hi, static_cast<int>(last[n]));
    }
  for (int j = lo; j <= hi; ++j)
    for (int n = 0; n < NLY; ++n)
      if (first[n] + from <= j && j <= last[n]) body(n + 1, column[n], j);
}

// The same in runs: for every row j and, in table order, every maximal run of
// m table entries k..k+m-1 that hold row j and lie in the neighbouring
// columns i..i+m-1, calls run(k, i, j, m); the run's cells (or faces) lie
// side by side in the row.
template <class Run>
void y_runs_by_row(const Lines& lines, int from, Run run) {
  const int NLY = lines.NLY;
  const std::int32_t* first = lines.JSLY.data();
  const std::int32_t* last = lines.JELY.data();
  const std::int32_t* column = lines.ILY.data();
  int lo = INT_MAX, hi = INT_MIN;
  for (int n = 0; n < NLY; ++n)
    if (last[n] >= first[n] + from) {
      lo = std::min(lo, first[n] + from);
      hi = std::max(hi, static_cast<int>(last[n]));
    }
  for (int j = lo; j <= hi; ++j) {
    auto holds = [&](int n) { return first[n] + from <= j && j <= last[n]; };
    for (int n = 0; n < NLY; ++n) {
      if (!holds(n)) continue;
      const int start = n;
      while (n + 1 < NLY && holds(n + 1) && column[n + 1] == column[n] + 1) ++n;
      run(start + 1, column[start], j, n - start + 1);
    }
  }
}

}  // namespace wt
