#pragma once
// The field files written during the run, one labelled grid after another:
// the surface, the two wave heights, the counted waves, the mean level, the
// mean velocities, the mean crest celerity and direction with the mean
// period, and the linear phase speed in the direction of the mean
// elevation-velocity correlation; at the end of the run the breaking count.
#include "control/run.hpp"
#include "model/state.hpp"
#include "record/record.hpp"

namespace wt {

// Direction of the vector (a, b) in degrees counter-clockwise from +x, in
// [0, 360), or -900 for the zero vector. A component that is not a number
// gives no direction and leaves d as it was.
void direction_of(double a, double b, double& d);

// AVGCWX, AVGCWY: mean crest celerity of the waves that gave one; DIRM its
// direction. Cells without such waves get 0 in all three.
void mean_celerity(State& s);

// MX, MY: covariance of level and velocity, <eta u> - <eta><u>, the mean
// wave-induced flux whose direction DIRM2 is the mean propagation direction;
// AGCWX2, AGCWY2: the linear phase speed of the mean period over the mean
// depth DEP - EAVG in that direction. Only over IS..IE x JS..JE; 0 where
// there is no wave motion, no direction or no positive depth.
void phase_speed_mean_flux(State& s);

// One set of the eight field files; the grids averaged since the statistics
// start ("EAVG2", "UAVG2", "VAVG2") only when final.
void write_field_files(OutputFiles& f, State& s, bool final);

// SAIHA: how many of the two cells beside the west face of each cell are
// breaking (column 1 only its own cell), and the file "saiha".
void write_breaking_count(rec::Sink& out, State& s);

}  // namespace wt
