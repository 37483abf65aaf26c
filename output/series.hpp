#pragma once
// The records that follow the run between the field files: the time series
// at the output points ("te"), snapshots of the inner area over one wave
// period ("foravs") and, at the end, the cross-shore profile of the main
// statistics along the centre row ("eh").
#include "model/state.hpp"
#include "record/record.hpp"

namespace wt {

// One snapshot: TIME and the window size, then the rows J0..J1-1 of ETA over
// the columns I0..I1-1.
void write_snapshot(rec::Sink& out, const Flow& flow, const IndexBlock& ib, double TIME);

// One time-series record: the level, then the x and then the y velocity at
// the cell centre of every output point (kept in PE, PU, PV).
void write_time_series(rec::Sink& out, Points& pts, const Flow& flow, const VelocityStats& vel);

// The profile along row (J0+J1)/2, one line per column IS..IE: depth, the
// two wave heights (ratios RLG, RLH of su), RLH times the root mean square,
// the plain mean levels over N1 and N2 samples of lp, and the mean level.
void write_profile(rec::Sink& out, const Depths& dep, const WaveStats& waves,
                   const LevelStats& level, const LoopState& lp, const IndexBlock& ib,
                   const SetupValues& su);

}  // namespace wt
