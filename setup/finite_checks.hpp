#pragma once
// Finite input can still make infinities in set-up: a sum of two huge depths
// in the smoothing or at a face, a square of a depth over a tiny step, a
// product of a zero direction factor and an overflowed distance. Such a value
// would be written to the set-up files or reach the time loop, where the run
// ends as unstable although the scheme never ran. So each family of set-up
// quantities is checked once it is formed, and the first value that is not
// finite stops the run with
//   " CHECK FINITE: <quantity> AT <cell> | OF COMPONENT <n> ... IS NOT FINITE
//     (FROM <the inputs it is formed from>)"
// naming the cell (I fastest, then J) or the component and row.
//
// The step counts NSVE, NPER, NEND, NDEL and NFOR are integers: a quotient
// beyond 32 bits is held at the largest even count (never reached, since a
// run of more than 1e9 steps is refused), so none of them can be non-finite.
#include "model/state.hpp"

namespace wt {

// The deepest cell of a depth grid (the first of equal ones, I fastest), and
// whether the minimum depth HLIMIT2 raises one of its wet depths (above
// DEPMIN and not above HLIMIT2), so that HLIMIT2 takes part in the prepared
// depths.
struct DeepestCell {
  int i = 1, j = 1;
  double depth = 0.0;
  bool raised = false;
};
DeepestCell deepest_cell(const Field& DEP, double HLIMIT2, double DEPMIN);

// The prepared depths, after the depth preparation: DEP, DEPX, DEPY, DEPC
// (each over the whole grid, in this order), then the bound of a physical
// surface, 10 times the greatest depth. The message names depth_d and, where
// they take part, WL, HLIMIT2 and KAISU; for a non-finite depth also the
// deepest cell of the depths before the preparation (given, with WL added),
// where the smoothing spreads an overflow from. Every later check that names
// the depths takes them from the same given depths.
void check_finite_depths(const Depths& dep, const RunParams& par, const DeepestCell& given);

// The prepared damping, after the absorbing layers: FD (non-finite only from
// a layer's profile over a tiny reference depth), then FDX and FDY (the sum of
// two huge damping coefficients of addfd_d).
void check_finite_damping(const Depths& dep, const RunParams& par, const Mesh& mesh,
                          const DeepestCell& given);

// The finite-difference coefficients COEF(1..20), from DT and DX, then the
// depth quotients of the x-momentum rows at every x face between two wet
// cells (those the computation lines can hold), from the depths, DX and DT.
void check_finite_mesh_factors(const Mesh& mesh, const RowFactors& rf, const Depths& dep,
                               const RunParams& par, double HDRY, const DeepestCell& given);

// The components after their set-up and the phase offsets, components 1..NS:
// FRN, AMPN, THN, PHN; then, row by row of the generated rows (JS..JE within
// 3..JMAX-2, the rows the tables fill), the wave number WKB, the amplitude
// AMPB, the phase offset PHY and the flux amplitude AMPB 2 pi FRN / WKB of
// each component, and the sums over the components of the magnitudes of
// the amplitudes and of the flux amplitudes, which bound every incident value
// of the row. from_file: the components came from the component file (NS < 0
// in the control file), else from H13, T13 and THETA.
void check_finite_components(const Components& comp, const RunParams& par, const SetupValues& su,
                             const IndexBlock& ib, const Mesh& mesh, bool from_file,
                             const DeepestCell& given);

// The wave-height ratios RLH and RLG of the output heights.
void check_finite_ratios(const SetupValues& su, bool from_file);

}  // namespace wt
