#pragma once
#include <cstdint>

#include "model/state.hpp"

namespace wt {

// Zero-up-crossing wave statistics, once per half step, every cell of the
// grid. A wave of a cell ends in the half step in which its surface rises
// through the mean level EAVG (of the previous half step), provided the wave's
// range EMAX - EMIN so far exceeds 0.0001 m. From NSTEP = NSVE on each ended
// wave adds its height EMAX - EMIN to HSUM, its period in half steps to TSUM
// and one to NWAVE (HMEAN, TMEAN are the means); before NSVE a crossing only
// restarts the wave and moves LASTUP.
//
// Whenever the running maximum rises, the crest celerity (CX, CY) is
// estimated anew as the wave part of the flux over the surface deviation,
// (flux - D*mean velocity)/(ETA0 - EAVG), so at the end of a wave it holds the
// estimate made at the crest. An ended wave's estimate enters CXSUM, CYSUM
// and NDIRC when its speed does not exceed the shallow-water speed
// sqrt(9.8*D). Cells on the grid's border, a small deviation or a face that
// is nearly dry give no estimate (CX = CY = 0).
//
// Writes the wave statistics alone; reads the flow, the depths, the mean
// level EAVG and the mean velocities UAVG, VAVG of the previous half step.
void CALWAV(WaveStats& waves, const Flow& flow, const Depths& dep, const LevelStats& level,
            const VelocityStats& vel, double HDRY, std::int32_t NSTEP, std::int32_t NSVE);

}  // namespace wt
