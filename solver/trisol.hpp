#pragma once
#include "model/grid.hpp"
#include "model/state.hpp"

namespace wt {

// Solves the tridiagonal system of one computation line,
//   A(k) X(k-1) + B(k) X(k) + C(k) X(k+1) = D(k),   k = first..last,
// held in rows first..last of a work block (rows addressed by the grid
// index of the flux face). Thomas algorithm without pivoting: forward
// elimination leaves the multipliers in A(first+1..last) and the eliminated
// diagonal and right-hand side in B and D (C is kept); back substitution
// writes X(first..last). A(first) and C(last) are never read.
//
// Every divisor is tested before use, B(first) .. B(last) in that order;
// a magnitude below 1e-7 (strict) writes the console line "  VERY SMALL"
// and abandons the solve at once: the remaining rows stay uneliminated and
// X is left as it was. Returns true when the solve completed.
// Requires first <= last.
bool TRISOL(int first, int last, Table<TriRow>& block);

}  // namespace wt
