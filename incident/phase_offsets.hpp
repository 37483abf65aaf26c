#pragma once
// Phase offsets PHY(n, J) of the components along the generation line,
// counted from the south face of row J0: a component of direction THN(n)
// advances in phase by its wave number times sin(THN(n)) per metre of y.
#include <cstdint>

#include "model/grid.hpp"

namespace wt {

// Writes PHY(n, J) for n = 1..NS and J = 3..JMAX-2 (JMAX the row extent of
// the tables); the other rows keep their zero.
// With one spectrum and a given boundary depth (NRP = 1, H1 > 0) the wave
// number is the same in every row and the offset is straight,
//   PHY(n, J) = sin(THN) WKB(n, J) DY (J - J0).
// Otherwise the wave number follows the depth row by row and the offset is
// accumulated over the rows between the south faces of J0 and J,
//   PHY(n, J) = +sum_{k=J0}^{J-1} DY sin(THN) WKB(n, k)   (J > J0),
//               -sum_{k=J}^{J0-1} DY sin(THN) WKB(n, k)   (J < J0),
// rows outside 3..JMAX-2 contributing nothing (J0 may lie anywhere).
void set_phase_offsets(Table2<double>& PHY, const Table<double>& THN, const Table2<double>& WKB,
                       std::int32_t NS, std::int32_t NRP, double H1, std::int32_t J0, double DY);

}  // namespace wt
