#pragma once
// Progress on the console: once per wave period a character picture of the
// surface, the time line and the line of statistics at the centre cell; at
// every field-output time the check line.
#include "model/state.hpp"
#include "record/record.hpp"

namespace wt {

// Level character of a surface value e for the level step HSTEP: 'A'..'Z'
// for 0..25+ steps above zero, '.' for exactly zero, 'a'..'z' for 0..25+
// steps below zero; '*' for a value that is not a number.
char level_char(double e, double HSTEP);

// The picture: every fourth row from JE down to JS, every fourth column from
// IS, one character per cell (kept in PIC), with the ruler line before the
// rows J0 and J1.
void write_picture(rec::Sink& out, OutputGrids& og, const Flow& flow, const IndexBlock& ib,
                   double HSTEP);

// "T=" with the time of the last full step, and NSTEP.
void write_time_line(rec::Sink& out, std::int32_t NSTEP, double DT);

// NSTEP, TIME and the surface statistics at the centre cell (I1-1, (J0+J1)/2);
// "--" in place of the mean since the statistics start while NSTEP < NSVE.
void write_centre_line(rec::Sink& out, const LevelStats& level, const WaveStats& waves,
                       const LoopState& lp, const IndexBlock& ib, std::int32_t NSVE);

// Picture (level step HSTEP of su), time line and centre-cell line (NSVE of
// su), once per wave period.
void write_progress(rec::Sink& out, OutputGrids& og, const Flow& flow, const LevelStats& level,
                    const WaveStats& waves, const LoopState& lp, const IndexBlock& ib,
                    const SetupValues& su, double DT);

// " CHECK" with NSTEP and NEND, just before the field files are written.
void write_check_line(rec::Sink& out, std::int32_t NSTEP, std::int32_t NEND);

}  // namespace wt
