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

// Start level of the continuity predictor away from the generation line, for a
// cell or a pack of cells: with smoothing, half the old level plus half the mean
// of its four neighbours, a dry neighbour counting with the cell's own level.
// at(g, di, dj) loads grid g at the neighbour (di, dj).
template <class V, class At, class G>
V predictor_start(const At& at, const G& ETA0, const G& DEP, double HDRY, bool smoothing) {
  const V Ec = at(ETA0, 0, 0);
  if (!smoothing) return Ec;
  const V W = at(DEP, -1, 0) <= HDRY ? Ec : at(ETA0, -1, 0);
  const V E = at(DEP, 1, 0) <= HDRY ? Ec : at(ETA0, 1, 0);
  const V S = at(DEP, 0, -1) <= HDRY ? Ec : at(ETA0, 0, -1);
  const V N = at(DEP, 0, 1) <= HDRY ? Ec : at(ETA0, 0, 1);
  return 0.5 * (Ec + 0.25 * (W + E + S + N));
}

}  // namespace wt
