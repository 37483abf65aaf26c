#pragma once
#include "model/state.hpp"

namespace wt {

// Computation lines: maximal runs of wet faces, a face being wet when both
// of its cells have DEP + ETA > HDRY. Lines are numbered in scan order.
//
// BDCALX scans rows 2..JMAX-1, faces K = 2..IMAX-1 (face K lies between
// cells K-1 and K): line n covers faces ISLX(n)..IELX(n) of row JLX(n).
// Face IMAX is never part of a line: the grid edge is a closed wall, so a run
// still open at the end of its row ends at face IMAX-1 and every line has a
// face and a cell after its last face inside the grid.
// More lines than the tables hold (NLMAX in a run) stop with
// "** KEISANSEN NO KAZU GA TARINAI (BDCALX) **" and the line number; no line
// at all with "** KEISANSEN GA NAI (BDCALX) **". Writes the x lines and NLX;
// reads DEP and the surface ETA of the flow.
void BDCALX(Lines& lines, const Depths& dep, const Flow& flow, double HDRY);

// The same along columns 2..IMAX-1, faces K = 2..JMAX-1 of column ILY(n).
void BDCALY(Lines& lines, const Depths& dep, const Flow& flow, double HDRY);

}  // namespace wt
