#pragma once
#include <cstdint>

#include "model/state.hpp"

namespace wt {

// y half step of the alternating-direction scheme: along every y line the
// surface goes from ETA to its value half a step later and the y-flux one
// level ahead, the x-flux held at the two levels P and POLD that the x half
// step of the same time step left.
//
//   predictor  ETA* = smooth(ETA0) - XT - (DT/2DY) (Q(j+1) - Q(j))
//   momentum   new y-flux of every line from ETA*, ETA0 and XT (MOMLNY)
//   corrector  ETA  = ETA0 - DT/(4DY) [(Q(j+1) - Q(j)) + (QOLD(j+1) - QOLD(j))] - XT
//   with       XT   = DT/(4DX) [(P(i+1,j) - P(i,j)) + (POLD(i+1,j) - POLD(i,j))]
//
// Each step runs over all lines in table order before the next one: every
// momentum solve sees the entry level of Q, and the predictor of a line
// reads the surface that lines of columns further west have already
// predicted. The lines fall into four kinds by their column: edge lines
// (IS or IE: no dry-neighbour zeroing of the x-flux, no incident terms), the
// line of column I0-1 (the total x-flux of face I0 made outgoing at both
// levels, the total surface of cell I0 made outgoing in the smoothing), the
// line of column I0 (the outgoing surface of cell I0-1 made total in the
// smoothing) and interior lines. The y differences stay within one column,
// so the corrector has no incident term. ISMTH switches the smoothing of the
// predictor and the flux filter (solver/smoothing_options.hpp).
//
// On exit Q holds the new level and QOLD the entry level at the faces of
// every line; one end face per line is closed to zero (the south one when the
// line starts north of JS+1, else the north one when it ends south of JE).
//
// Writes the flow alone (the x-fluxes only where a neighbour cell has fallen
// dry); reads the incident fields, the depths with friction and damping, the
// eddy viscosity VISY of the breaking model and the y lines.
void SWEEPY(Flow& flow, const Incident& inc, const Depths& dep, const Breaking& brk,
            const Lines& lines, const IndexBlock& ib, const Mesh& mesh, double HDRY,
            std::int32_t ISMTH, double DT);

}  // namespace wt
