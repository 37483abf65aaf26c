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
void write_picture(rec::Sink& out, State& s);

// "T=" with the time of the last full step, and NSTEP.
void write_time_line(rec::Sink& out, const State& s);

// NSTEP, TIME and the surface statistics at the centre cell (I1-1, (J0+J1)/2);
// "--" in place of the mean since the statistics start while NSTEP < NSVE.
void write_centre_line(rec::Sink& out, const State& s);

// Picture, time line and centre-cell line, once per wave period.
void write_progress(rec::Sink& out, State& s);

// " CHECK" with NSTEP and NEND, just before the field files are written.
void write_check_line(rec::Sink& out, const State& s);

}  // namespace wt
