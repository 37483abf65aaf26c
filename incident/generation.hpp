#pragma once
// Incident waves at the generation line, the west face of column I0.
//
// East of the line the model carries the total wave field, west of it only
// the outgoing part; the sweeps add or remove the incident part wherever a
// stencil crosses the line. The incident part is the superposition of the
// NS component waves
//
//   eta_n = AMPB(n,J) sin(phi_n),
//   phi_n = WKB(n,J) (x cos THN(n) + y sin THN(n)) + PHY(n,J) - 2 pi FRN(n) T + PHN(n),
//
// with x measured eastward from the generation line and y northward from the
// south face of row J (PHY holds the phase at that face). A component's flux
// is its elevation times its phase speed 2 pi FRN / WKB, resolved along its
// direction. The sums are formed only at the points the sweeps read: cells
// I0-2..I0+1, x faces I0-1 and I0, y faces of columns I0-1 and I0.
//
// The routines read the component tables (FRN, THN, PHN, AMPB, WKB, PHY) and
// write the incident fields alone. WAVGN1 and WAVGN2 form the sums term by
// term as the point functions do, in the same component order, with the
// direction factors of the terms formed once per call (Incident::GCOS, GSIN,
// GPRJ), so that their values equal those of the point functions.
#include <cstdint>

#include "model/state.hpp"

namespace wt {

// Point sums at (I,J): x = (I - I0 + x_offset) DX, y = y_fraction DY, time T.
// x_offset is 0.5 at cell centres and y faces, 0.0 at x faces; y_fraction is
// 0.5 at cell centres and x faces, 0.0 at y faces. Each sum is 0 for NS <= 0.
// A component without a wave number in row J (rows outside the filled rows
// of the tables) carries no flux.
double ETACMP(const Components& comp, const Mesh& mesh, std::int32_t I, std::int32_t J,
              std::int32_t I0, double T, double x_offset, double y_fraction, std::int32_t NS);
double FLXCMX(const Components& comp, const Mesh& mesh, std::int32_t I, std::int32_t J,
              std::int32_t I0, double T, double x_offset, double y_fraction, std::int32_t NS);
double FLXCMY(const Components& comp, const Mesh& mesh, std::int32_t I, std::int32_t J,
              std::int32_t I0, double T, double x_offset, double y_fraction, std::int32_t NS);

// Before the x sweep: EINC at cells I0-2..I0+1 (time TIME) and PINC at x faces
// I0-1, I0 (time TIME + DT/2), rows JS..JE, each copied to its old level first.
// Only points wet by still-water depth are generated. While TTIN > TIME the
// values are ramped by TIME/TTIN (elevation) and (TIME + DT/2)/TTIN (flux).
// NS, TTIN and DT are those of par.
void WAVGN2(Incident& inc, const Components& comp, const Depths& dep, const IndexBlock& ib,
            const Mesh& mesh, const RunParams& par, double HDRY, double TIME);

// Before the y sweep: EINC as in WAVGN2, and QINC at the y faces of columns
// I0-1, I0, rows JS+1..JE (time TIME + DT/2), with the same ramp.
void WAVGN1(Incident& inc, const Components& comp, const Depths& dep, const IndexBlock& ib,
            const Mesh& mesh, const RunParams& par, double HDRY, double TIME);

}  // namespace wt
