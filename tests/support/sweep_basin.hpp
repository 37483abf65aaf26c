#pragma once
// Basins for the sweeps: computation lines from the wet cells, face and
// corner depths from the cells, and a closed basin with an island and a
// notch in its coast, laid out along x for the x sweep and the same basin
// transposed for the y sweep.
#include <functional>
#include <memory>

#include "model/state.hpp"

namespace wt::test {

// Runs of wet faces along the rows 2..JMAX-1, west to east (a face is wet
// when both its cells hold water, DEP + ETA above HDRY).
void build_x_lines(State& s);
// Runs of wet faces along the columns 2..IMAX-1, south to north (a face is
// wet when both its cells have a positive depth).
void build_y_lines(State& s);
// The x and the y lines of the faces whose two cells are wet by wet(i, j).
void build_lines(State& s, const std::function<bool(int, int)>& wet);

// Face depths, corner depths and the coefficient fields of a bottom: DEPX
// (DEPY) the mean of the two cells where both are wet, DEPC the mean of the
// wet cells around a corner, friction fr, viscosity vis and damping fd at
// the wet faces.
void prepare_x_faces(State& s, double fr, double vis, double fd);
void prepare_y_faces(State& s, double fr, double vis, double fd);

// The closed basin of 16 x 12 cells (DX = 0.5 m, DT = 0.05 s) with its x
// lines; every wet cell has a wet neighbour along its row, so every wet cell
// lies on an x line. No generation line (I0 = 1).
std::unique_ptr<State> closed_x_basin();
// The same basin transposed, 12 x 16 cells, with its y lines. No
// generation line (I0 outside the grid).
std::unique_ptr<State> closed_y_basin();

// A smooth disturbance with fluxes at the faces between wet cells only: the
// x basin's, with no flux at the east end face of a line (the sweep closes
// the west one), and the same transposed for the y basin.
void disturb_x_basin(State& s);
void disturb_y_basin(State& s);

// Incident fields of their own at both levels, different in every column and
// row, in the columns I0-1 and I0 beside a generation line at I0 (rows
// 2..10): the fields a y sweep reads there.
void lay_incident_beside(State& s, int I0);

// The closed x basin, disturbed, crossed by a generation line at I0 = 5 with
// incident fields at both levels in its wet cells of the columns I0-2..I0+1
// (different in every column and row) and a dry cell (I0, 4) next to the line
// in row 4, whose line ends at face I0-1. The closed y basin, disturbed, with
// a generation line at I0 = 5 and incident fields beside it
// (lay_incident_beside).
std::unique_ptr<State> generation_x_basin();
std::unique_ptr<State> generation_y_basin();

}  // namespace wt::test
