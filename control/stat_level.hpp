#pragma once
#include <cstdint>

#include "model/grid.hpp"

namespace wt {

// Mean water level and surface sums, once per half step (both directions).
// The sample of every cell, wet or dry, is ETA at the end of the half step.
// EAVG is the level of the cell's running window regression over NAVE half
// steps (window sums ESUMW1/ESUMW2 = Q0/Q1, line ECOEF1/ECOEF2 = a/b, window
// scalars EWN, EWST, EWST2 shared by all cells). SUM1 and N1 count every call;
// SUM2, ESQ, ERMS and N2 only the calls with NSTEP >= NSVE.
void CALETA(Field& ESQ, Field& SUM1, Field& SUM2, const Field& ETA, Field& EAVG,
            std::int32_t& N1, std::int32_t& N2, std::int32_t NSTEP, std::int32_t NSVE,
            Field& ERMS, std::int32_t NAVE, Field& ECOEF1, Field& ECOEF2, Field& ESUMW1,
            Field& ESUMW2, double& EWN, double& EWST, double& EWST2);

// Standard deviation of the surface about the running mean level, after each
// full step: SIGMA = sqrt(ERMS^2 - EAVG^2) where ERMS > HDRY, 0 where that
// difference does not exceed HDRY; cells with ERMS <= HDRY keep their SIGMA.
void update_sigma(const Field& ERMS, const Field& EAVG, double HDRY, Field& SIGMA);

}  // namespace wt
