#include "solver/trisol.hpp"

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

}  // namespace wt
