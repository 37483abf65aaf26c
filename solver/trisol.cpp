/*
 * Solves tridiagonal line systems by forward elimination and back substitution, either one system
 * in rows first..last or up to kLanes systems interleaved so that lane l's row r sits at offset
 * r*kLanes+l from the block's data. Both paths share one pivot test, which records a warning and
 * makes the solve give up on that system.
 */
#include "solver/trisol.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "record/record.hpp"

namespace wt {

namespace {

// The pivot threshold is absolute, not scaled by the size of the row.
bool pivot_too_small(double b) {
  if (std::fabs(b) < 1e-7) {
    rec::console().record("  VERY SMALL");
    return true;
  }
  return false;
}

}  // namespace

bool TRISOL(int first, int last, Table<TriRow>& block) {
  assert(first <= last);
  for (int k = first + 1; k <= last; ++k) {
    const TriRow& prev = block(k - 1);
    if (pivot_too_small(prev.B)) return false;
    TriRow& row = block(k);
    // The multiplier is stored back in A; with row.A=2 and prev.B=4, m=0.5 and this row loses half
    // of the previous C and D.
    const double m = row.A / prev.B;
    row.A = m;
    row.B = row.B - m * prev.C;
    row.D = row.D - m * prev.D;
  }
  if (pivot_too_small(block(last).B)) return false;
  block(last).X = block(last).D / block(last).B;
  for (int k = last - 1; k >= first; --k)
    block(k).X = (block(k).D - block(k).C * block(k + 1).X) / block(k).B;
  return true;
}

void TRISOL_LANES(int n, const int len[], Table<TriRow>& block, bool completed[]) {
  assert(n <= kLanes);
  TriRow* rows = block.data();
  auto at = [rows](int r, int l) -> TriRow& { return rows[r * kLanes + l]; };
  // The longest lane sets how many rows are eliminated; a shorter lane skips every row at or past
  // its own length.
  int longest = 0;
  for (int l = 0; l < n; ++l) {
    assert(len[l] >= 1 && len[l] * kLanes <= block.size());
    completed[l] = true;
    longest = std::max(longest, len[l]);
  }
  for (int r = 1; r < longest; ++r)
    for (int l = 0; l < n; ++l) {
      if (r >= len[l] || !completed[l]) continue;
      const TriRow& prev = at(r - 1, l);
      // A failed pivot stops only this lane; the other lanes go on, and the caller gives this
      // lane's line its entry level.
      if (pivot_too_small(prev.B)) {
        completed[l] = false;
        continue;
      }
      TriRow& row = at(r, l);
      const double m = row.A / prev.B;
      row.A = m;
      row.B = row.B - m * prev.C;
      row.D = row.D - m * prev.D;
    }
  for (int l = 0; l < n; ++l) {
    if (!completed[l]) continue;
    TriRow& last = at(len[l] - 1, l);
    if (pivot_too_small(last.B)) {
      completed[l] = false;
      continue;
    }
    last.X = last.D / last.B;
  }
  // Each lane's last row already has its X, so lane l goes back from row len-2; with len 3, rows 1
  // and then 0.
  for (int r = longest - 2; r >= 0; --r)
    for (int l = 0; l < n; ++l) {
      if (!completed[l] || r >= len[l] - 1) continue;
      TriRow& row = at(r, l);
      row.X = (row.D - row.C * at(r + 1, l).X) / row.B;
    }
}

}  // namespace wt
