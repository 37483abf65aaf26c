#pragma once
#include <cstdint>

#include "model/grid.hpp"
#include "model/state.hpp"

namespace wt {

// Prepares the still-water depths once, in set-up: raises shallow wet cells
// to HLIMIT2, smooths the cells inside the index block KAISU times, derives
// the depths at the x faces (DEPX), y faces (DEPY) and south-west corners
// (DEPC) from the wet cells around them, gives each wet face its friction
// coefficient (FF1 up to FFHLM, FF2 deeper) and starts the total depths of
// the breaking model at max(DEP, HLIMIT3). DEPMIN is the lower depth bound:
// depths not above it are land and are never raised.
void CALDEP(int IMAX, int JMAX, Field& DEP, Field& DEPX, Field& DEPY, Field& DEPC, Field& DWORK,
            Field& DTOT, Field& DTOTO, double HDRY, double HLIMIT2, double HLIMIT3, Field& FRX,
            Field& FRY, double FFHLM, std::int32_t KAISU, double DEPMIN, double FF1, double FF2,
            const IndexBlock& ib);

}  // namespace wt
