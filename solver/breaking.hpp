#pragma once
// Eddy-viscosity wave breaking.
//
// After every half step (when the breaking switch is on, and after the
// statistics of that half step) CALBRK
//  1. takes the horizontal velocity at the surface from the depth-averaged
//     velocity of the Boussinesq profile,
//       u_s = u - (d2u/dx2) (D^2/2 - h^2/6),  D = h + surface at the face,
//  2. decides along the x computation lines whether each cell is breaking:
//     onset when the surface speed reaches RB times the celerity
//     sqrt(g (DEP + EAVG)) on a crest (ETA > HDRY) with the flow running up
//     the bottom slope (u_s . grad h < 0); continuation, after the speed has
//     dropped, while the crest still runs up the slope,
//  3. gives a breaking cell the viscosity
//       nu = (X alpha g s / sigma^2) sqrt((g/X)(Qa - Qr) / (0.4 c0 X (5.3 s + 0.57) - Qr)),
//     X the previous total depth, c0 = sqrt(g X), s = |u_s . grad h| / |u_s|,
//     sigma = 2 pi / T13, Qa the flux amplitude of the previous wave at the
//     cell and Qr = 0.135 c0 X the flux below which nothing breaks,
//  4. keeps the running flux extremes per cell and wave,
//  5. spreads the viscosity over a disc of radius sqrt(g X) T13 / DX cells,
//     falling linearly to zero at the rim, and turns it into the face
//     viscosities VISX (after y half steps) and VISY (after x half steps)
//     that the next momentum systems read, east of column I0 + 2 only.
#include <cstdint>

#include "model/state.hpp"
#include "record/record.hpp"

namespace wt {

// Copies the cells 1..N1 x 1..N2 of SRC into DST; nothing when N1 <= 0 or N2 <= 0.
void COPY2D(int N1, int N2, const Field& SRC, Field& DST);
// Sets the cells 1..N1 x 1..N2 of A to 0; nothing when N1 <= 0 or N2 <= 0.
void ZERO2D(int N1, int N2, Field& A);

// The breaking model of one half step, after the statistics of that half
// step: writes the breaking part alone, from the flow, the depths, the
// extremes EMIN, EMAX of the wave statistics, the mean level EAVG, the
// velocities U, V, the lines, the index block (IS, I0, IE, JS, JE), the
// spacing and the run parameters NS, T13 and RB (the scaled threshold). The
// diagnostic " calbrk  nstep=" line, written whenever the first cell of an x
// line carries breaking viscosity, goes to console.
void CALBRK(Breaking& brk, rec::Sink& console, const Flow& flow, const Depths& dep,
            const WaveStats& waves, const LevelStats& level, const VelocityStats& vel,
            const Lines& lines, const IndexBlock& ib, const Mesh& mesh, const RunParams& par,
            double HDRY, std::int32_t NSTEP);

}  // namespace wt
