#pragma once
// The selector ISMTH of the two sweeps. The bit of value 2 switches on the
// five-point smoothing of the surface in the continuity predictor, the bit of
// value 1 the nonlinear filter of the new flux level. Each bit counts only
// when no other bit but these two is set: with any higher bit, or a negative
// value, neither acts.
#include <cstdint>

namespace wt {

// Five-point smoothing of the predictor: (ISMTH AND NOT 1) = 2.
inline bool smooths_predictor(std::int32_t ISMTH) { return (ISMTH & ~1) == 2; }

// Flux filter of the new level: (ISMTH AND NOT 2) = 1.
inline bool filters_flux(std::int32_t ISMTH) { return (ISMTH & ~2) == 1; }

}  // namespace wt
