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

// The systems of up to kLanes lines solved side by side: lane l (0-based)
// holds a system of len[l] >= 1 rows, its row r (0 for the line's first
// face) at entry r*kLanes + l + 1 of the block. Each lane runs TRISOL's
// operations in TRISOL's order, with its pivot tests and its warning, and
// the lanes' dependent chains of divisions overlap. completed[l] tells
// whether lane l's solve completed; its X then holds the solution.
// Requires n <= kLanes and len[l]*kLanes <= the rows of the block. Sixteen
// lanes: a y group then spans sixteen columns, two cache lines of every row
// it reads.
inline constexpr int kLanes = 16;
void TRISOL_LANES(int n, const int len[], Table<TriRow>& block, bool completed[]);

}  // namespace wt
