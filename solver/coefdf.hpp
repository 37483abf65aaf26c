#pragma once
#include "model/state.hpp"

namespace wt {

// The twenty finite-difference factors of the line systems and sweeps,
// entries 1..20 (entry 0 unused):
//   1 DT/(4DX)    2 1/(4DX)    3 DT/(4DX^2)    4 1/(3DX^2 DT)
//   5 DT/(2DX^2)  6 2/(3DX^2 DT)  7 1/DX^2     8 1/(DX^2 DT)
//   9..16 the same eight factors in y (DY in place of DX)
//  17 1/(DX DY DT)  18 1/(DX DY)  19 1/(4DX^2)  20 1/(4DY^2)
// Each entry is formed with its own fixed order of operations, so the
// factors are bit-for-bit reproducible.
void COEFDF(double DT, double DX, double DY, CoefBlock& COEF);

}  // namespace wt
