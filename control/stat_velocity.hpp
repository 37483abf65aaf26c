#pragma once
#include <cstdint>

#include "model/grid.hpp"

namespace wt {

// Depth-averaged velocities at the faces of the computation lines, every half
// step: U = flux / h at x faces, V at y faces, with the total depth
// h = mean ETA0 of the two cells + still-water face depth. The flux of the
// direction just solved (x after odd NSTEP, y after even) is the mean of its
// two levels, the other the newest level alone. A face whose h is not
// positive gets velocity 0.
void CALVEL(const Field& P, const Field& Q, const Field& POLD, const Field& QOLD,
            const Field& ETA0, Field& U, Field& V, const Field& DEPX, const Field& DEPY,
            std::int32_t NSTEP, std::int32_t NLX, const Table<std::int32_t>& JLX,
            const Table<std::int32_t>& ISLX, const Table<std::int32_t>& IELX, std::int32_t NLY,
            const Table<std::int32_t>& ILY, const Table<std::int32_t>& JSLY,
            const Table<std::int32_t>& JELY);

// Cell velocities of the computation lines and their statistics: after odd
// half steps the x velocity u of every cell of each x line with more than one
// face, after even ones v along the y lines. u is the mean of the cell's two
// face velocities, except in the cell I0-1 west of the generation line, whose
// u is that of its west face alone. Each component keeps a plain sum over all
// its samples (USUM), sums since NSVE (U2SUM, and SUMU2 of ETA0*u), and the
// running window regression of NAVE/2 samples (one per full step, so the same
// NAVE half steps as the surface) whose level is UAVG.
void CALUVA(std::int32_t& NCU, std::int32_t& NCV, std::int32_t& NU, std::int32_t& NV,
            const Field& U, const Field& V, Field& USUM, Field& VSUM, Field& U2SUM,
            Field& V2SUM, Field& UAVG, Field& VAVG, const Field& ETA0, Field& SUMU2,
            Field& SUMV2, std::int32_t NSVE, std::int32_t NAVE, Field& UCOEF1, Field& UCOEF2,
            Field& USUMW1, Field& USUMW2, double& UWN, double& UWST, double& UWST2,
            Field& VCOEF1, Field& VCOEF2, Field& VSUMW1, Field& VSUMW2, double& VWN,
            double& VWST, double& VWST2, std::int32_t NSTEP, std::int32_t NLX,
            const Table<std::int32_t>& JLX, const Table<std::int32_t>& ISLX,
            const Table<std::int32_t>& IELX, std::int32_t NLY, const Table<std::int32_t>& ILY,
            const Table<std::int32_t>& JSLY, const Table<std::int32_t>& JELY, std::int32_t I0);

}  // namespace wt
