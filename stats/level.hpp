#pragma once
#include <cstdint>

#include "model/state.hpp"

namespace wt {

// Mean water level and surface sums, once per half step (both directions).
// The sample of every cell, wet or dry, is ETA at the end of the half step.
// EAVG is the level of the cell's running window regression over NAVE half
// steps (window sums ESUMW1/ESUMW2 = Q0/Q1, line ECOEF1/ECOEF2 = a/b, window
// scalars EWN, EWST, EWST2 shared by all cells). SUM1 and N1 count every call;
// SUM2, ESQ, ERMS and N2 only the calls with NSTEP >= NSVE.
// Writes the level statistics and the counts and window scalars of lp (N1,
// N2, EWN, EWST, EWST2); reads NSTEP of lp and the surface ETA of the flow.
void CALETA(LevelStats& level, LoopState& lp, const Flow& flow, std::int32_t NSVE,
            std::int64_t NAVE);

// Standard deviation of the surface about the running mean level, after each
// full step: SIGMA = sqrt(ERMS^2 - EAVG^2) where ERMS > HDRY, 0 where that
// difference does not exceed HDRY; cells with ERMS <= HDRY keep their SIGMA.
void update_sigma(LevelStats& level, double HDRY);

}  // namespace wt
