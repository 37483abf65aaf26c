#pragma once
// The field files written during the run, one labelled grid after another:
// the surface, the two wave heights, the counted waves, the mean level, the
// mean velocities, the mean crest celerity and direction with the mean
// period, and the linear phase speed in the direction of the mean
// elevation-velocity correlation; at the end of the run the breaking count.
#include "model/state.hpp"
#include "output/output_files.hpp"
#include "record/record.hpp"

namespace wt {

// Direction of the vector (a, b) in degrees counter-clockwise from +x, in
// [0, 360), or -900 for the zero vector. A component that is not a number
// gives no direction and leaves d as it was.
void direction_of(double a, double b, double& d);

// AVGCWX, AVGCWY: mean crest celerity of the waves that gave one; DIRM its
// direction. Cells without such waves get 0 in all three.
void mean_celerity(OutputGrids& og, const WaveStats& waves);

// MX, MY: covariance of level and velocity, <eta u> - <eta><u>, the mean
// wave-induced flux whose direction DIRM2 is the mean propagation direction;
// AGCWX2, AGCWY2: the linear phase speed of the mean period over the mean
// depth DEP - EAVG in that direction. Only over IS..IE x JS..JE; 0 where
// there is no wave motion, no direction or no positive depth. The counts NU,
// NV are those of lp, NS and DT those of par.
void phase_speed_mean_flux(OutputGrids& og, const Depths& dep, const WaveStats& waves,
                           const LevelStats& level, const VelocityStats& vel, const LoopState& lp,
                           const IndexBlock& ib, const RunParams& par);

// One set of the eight field files; the grids averaged since the statistics
// start ("EAVG2", "UAVG2", "VAVG2") only when final. Writes the output grids
// alone; reads the statistics, the surface, the depths, the counts of lp,
// DT and NS of par, and the ratios RLH, RLG of su.
void write_field_files(OutputFiles& f, OutputGrids& og, const Flow& flow, const Depths& dep,
                       const WaveStats& waves, const LevelStats& level, const VelocityStats& vel,
                       const LoopState& lp, const IndexBlock& ib, const RunParams& par,
                       const SetupValues& su, bool final);

// SAIHA: how many of the two cells beside the west face of each cell are
// breaking (column 1 only its own cell), and the file "saiha".
void write_breaking_count(rec::Sink& out, OutputGrids& og, const Breaking& brk);

}  // namespace wt
