#pragma once
#include "model/state.hpp"

namespace wt {

// Absorbing layers. Inside the four side layers and the four corner blocks
// around the inner area I0..I1-1 x J0..J1-1 the linear damping coefficient
// grows from 0 on the inner edge as
//   FD = DMPA * 0.2137 * sqrt(9.8 / href) * (cosh t - 1),  t = min(3, 3 d / W),
// with d the distance from the inner edge (from the inner corner cell in a
// corner block), W the layer width (that of the x layer for a corner block)
// and href the wet depth at the inner edge; a layer row, column or block
// whose href is dry keeps the file values, as does everything outside the
// layers. Then FDX, FDY are the face values of FD over the index block, the
// mean of the two cells where both are wet, else the wet cell's value.
// Reads DEP and the file values of FD; writes FD, FDX, FDY.
void CALDMP(Depths& dep, const IndexBlock& ib, const Mesh& mesh, double HDRY, double DMPA);

}  // namespace wt
