#pragma once
#include <cstdint>

#include "model/grid.hpp"

namespace wt {

// Computation lines: maximal runs of wet faces, a face being wet when both
// of its cells have DEP + ETA > HDRY. Lines are numbered in scan order.
//
// BDCALX scans rows 2..JMAX-1, faces K = 2..IMAX-1 (face K lies between
// cells K-1 and K): line n covers faces ISLX(n)..IELX(n) of row JLX(n).
// Face IMAX is never part of a line: the grid edge is a closed wall, so a run
// still open at the end of its row ends at face IMAX-1 and every line has a
// face and a cell after its last face inside the grid.
// More than NLMAX lines stop with "** KEISANSEN NO KAZU GA TARINAI (BDCALX) **"
// and the line number; no line at all with "** KEISANSEN GA NAI (BDCALX) **".
void BDCALX(int IMAX, int JMAX, const Field& DEP, const Field& ETA, double HDRY, int NLMAX,
            std::int32_t& NLX, Table<std::int32_t>& JLX, Table<std::int32_t>& ISLX,
            Table<std::int32_t>& IELX);

// The same along columns 2..IMAX-1, faces K = 2..JMAX-1 of column ILY(n).
void BDCALY(int IMAX, int JMAX, const Field& DEP, const Field& ETA, double HDRY, int NLMAX,
            std::int32_t& NLY, Table<std::int32_t>& ILY, Table<std::int32_t>& JSLY,
            Table<std::int32_t>& JELY);

}  // namespace wt
