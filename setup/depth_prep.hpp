#pragma once
#include "model/state.hpp"

namespace wt {

// Prepares the still-water depths once, in set-up: raises shallow wet cells
// to HLIMIT2, smooths the cells inside the index block KAISU times, derives
// the depths at the x faces (DEPX), y faces (DEPY) and south-west corners
// (DEPC) from the wet cells around them, gives each wet face its friction
// coefficient (FF1 up to FFHLM, FF2 deeper) and starts the total depths of
// the breaking model at max(DEP, HLIMIT3). DEPMIN is the lower depth bound:
// depths not above it are land and are never raised. HLIMIT2, HLIMIT3, KAISU,
// FFHLM, FF1 and FF2 are those of par. Writes the depths part and the total
// depths DTOT, DTOTO of the breaking part.
void CALDEP(Depths& dep, Breaking& brk, const IndexBlock& ib, const RunParams& par, double HDRY,
            double DEPMIN);

}  // namespace wt
