#pragma once
#include <cstdint>

#include "model/state.hpp"

namespace wt {

// x half step of the alternating-direction scheme: along every x line the
// surface goes from ETA to its value half a step later and the x-flux one
// level ahead, the y-flux held at its two stored levels Q and QOLD.
//
//   predictor  ETA* = smooth(ETA0) - YT - (DT/2DX) (P(i+1) - P(i))
//   momentum   new x-flux of every line from ETA*, ETA0 and YT (MOMLNX)
//   corrector  ETA  = ETA0 - DT/(4DX) [(P(i+1) - P(i)) + (POLD(i+1) - POLD(i))] - YT
//   with       YT   = DT/(4DY) [(Q(i,j+1) - Q(i,j)) + (QOLD(i,j+1) - QOLD(i,j))]
//
// Each step runs over all lines in table order before the next one: every
// momentum solve sees the entry level of P, and the predictor of a line
// reads the surface that earlier lines have already predicted. Cells and
// faces west of the generation column I0 hold the outgoing field only; the
// fluxes and surfaces taken across that line are converted with the
// incident fields. ISMTH switches the smoothing of the predictor and the
// flux filter (solver/smoothing_options.hpp).
//
// On exit P holds the new level and POLD the entry level at the faces of
// every line; one end face per line is closed to zero (the west one when the
// line starts east of IS+1, else the east one when it ends west of IE).
//
// Writes the flow alone (the y-fluxes only where a neighbour cell has fallen
// dry); reads the incident fields, the depths with friction and damping and
// the row factors formed from them (a sweep on factors formed from other
// depths throws std::logic_error), the eddy viscosity VISX of the breaking model and the x lines.
void SWEEPX(Flow& flow, const Incident& inc, const Depths& dep, const RowFactors& rf,
            const Breaking& brk, const Lines& lines, const IndexBlock& ib, const Mesh& mesh,
            double HDRY, std::int32_t ISMTH, double DT);

}  // namespace wt
