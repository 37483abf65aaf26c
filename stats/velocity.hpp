#pragma once
#include <cstdint>

#include "model/state.hpp"

namespace wt {

// Depth-averaged velocities at the faces of the computation lines, every half
// step: U = flux / h at x faces, V at y faces, with the total depth
// h = mean ETA0 of the two cells + still-water face depth. The flux of the
// direction just solved (x after odd NSTEP, y after even) is the mean of its
// two levels, the other the newest level alone. A face whose h is not
// positive gets velocity 0.
// Writes U and V of the velocity statistics alone.
void CALVEL(VelocityStats& vel, const Flow& flow, const Depths& dep, const Lines& lines,
            std::int32_t NSTEP);

// Cell velocities of the computation lines and their statistics: after odd
// half steps the x velocity u of every cell of each x line with more than one
// face, after even ones v along the y lines. u is the mean of the cell's two
// face velocities, except in the cell I0-1 west of the generation line, whose
// u is that of its west face alone. Each component keeps a plain sum over all
// its samples (USUM), sums since NSVE (U2SUM, and SUMU2 of ETA0*u), and the
// running window regression of NAVE/2 samples (one per full step, so the same
// NAVE half steps as the surface) whose level is UAVG.
// Writes the velocity statistics (from their U, V) and the counts and window
// scalars of lp (NCU, NCV, NU, NV, UWN.., VWN..); reads NSTEP of lp and the
// start surface ETA0 of the flow.
void CALUVA(VelocityStats& vel, LoopState& lp, const Flow& flow, const Lines& lines,
            std::int32_t NSVE, std::int64_t NAVE, std::int32_t I0);

}  // namespace wt
