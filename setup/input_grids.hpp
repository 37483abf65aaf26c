#pragma once
// The geometry of a run from the input directory: the output points ("pnt"),
// the still-water depths with the index block ("depth_d") and the damping
// field ("addfd_d"), the checks of the mesh against the build, the mesh
// summary, and the depth profile along the generation column.
#include "model/state.hpp"
#include "record/record.hpp"

namespace wt {

// Reads the point file: NPNT, then one line (2I5) per point when NPNT > 0.
// A count above NPMAX is refused before any point is stored; a point outside
// columns 1..IMAX-1 or rows 1..JMAX-1 is refused with its number and indices
// (the time series reads the cell and its east and north faces), and, for a
// column beyond IMAX-1, with IMAX and the hint that a wider build may be needed.
void read_points(rec::InputFile& pnt, Points& points, int IMAX, int JMAX);

// A run with output points needs a positive time-series interval NDEL; the
// refusal names TDEL and DT, whose quotient it is.
void check_point_interval(const SetupValues& su, const Points& points, const RunParams& par);

// Reads the depth file: the index block and DX, the title record with NX, NY,
// then NY rows of NX depths into DEP (cells not given stay 0, dry).
// NX > IMAX or NY > JMAX is refused before any depth is stored. Writes the
// index block, DX, the title and NX, NY of su, and DEP.
void read_depth_grid(rec::InputFile& depth, Depths& dep, IndexBlock& ib, Mesh& mesh,
                     SetupValues& su);

// Adds the water level WL to every wet depth (above the lower depth bound);
// land, zero depths and cells the file did not give are left as they are.
void add_water_level(Field& DEP, double WL, double DEPMIN);

// The mesh checks, in this order: "CHECK IE" (IE must be IMAX-2), "CHECK JE"
// (JE must be JMAX-2), "CHECK DX" (DX must be positive); then the index block
// must nest inside the grid, 1 <= IS <= I0 <= I1 <= IE with I0 >= 3 and
// 1 <= JS <= J0 <= J1 <= JE, else "CHECK IS I0 I1 IE" / "CHECK JS J0 J1 JE".
// Each text is followed by the values read and their record and columns in
// depth_d; an IE beyond this build's adds that a wider program may be needed.
void check_mesh(const IndexBlock& ib, double DX, int IMAX, int JMAX);

// "*** MESH CONDITION ***", the two index lines and the spacing.
void print_mesh_summary(rec::Sink& con, const IndexBlock& ib, double DX);

// Depth profile along the generation column, HZ(J) = DEPX(I0,J), J = 1..JMAX,
// from the prepared x-face depths.
void take_depth_profile(Components& comp, const Depths& dep, std::int32_t I0);

// The incident-wave tables hold no wave for the rows below 3, so a wet cell
// there among the generation columns I0-2..I0+1 stands beside a fully
// generated row 3, and the jump drives a disturbance that grows into a
// blow-up unless a south layer reaching past it damps it. After the depth
// preparation, rows 1 and 2 upward, columns eastward: a wet cell there must
// get the south layer's damping, in rows JS..J0-1 with J0 >= 9, whatever the
// depth: its column one of I0..I1-1 whose cell of row J0 is wet, or in the
// corner block of a west layer (IS <= I0-2) or of an east layer
// (I1 <= IE-1) whose reference cell (I0, J0) or (I1, J0) is wet; else
// "CHECK JS IN depth_d: ..." names the cell and what it needs.
void check_generation_rows(const Depths& dep, const IndexBlock& ib, double HDRY);

// Waves enter through the west face of column I0: the face between the cells
// I0-1 and I0 of a generated row. When the components carry a wave (an
// amplitude AMPB other than 0 in a generated row JS..JE of 3..JMAX-2) and no
// such row has both cells wet, the run would be a calm basin: refused with
// "CHECK I0 IN depth_d: ...". A sea at rest (NS 0, or components without
// amplitude) passes.
void check_generation_line(const Depths& dep, const Components& comp, const IndexBlock& ib,
                           std::int32_t NS, double HDRY);

// Reads the damping file into FD: its two index records are read and
// discarded, its own NX, NY govern the rows (same refusals as the depths).
// Writes the title and NX, NY of su, and FD.
void read_damping_grid(rec::InputFile& addfd, Depths& dep, SetupValues& su);

}  // namespace wt
