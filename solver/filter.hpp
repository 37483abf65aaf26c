#pragma once
// Nonlinear filter of the newest volume flux along the computation lines.
//
// For a face of value A with neighbours m1 and m2 in one direction the
// correction is L*(|L|*1e-5/S) with L = m2 + (m1 - 2A), S = |m2 + (2A + m1)|,
// and nothing when S <= 0.01; the filtered value is A plus the along-line and
// the across-line correction. A linear flux has L = 0 and passes unchanged.
// Every filtered value is built from unfiltered neighbours (all lines go to
// the work grid first, then back into the flux). A neighbour across the line
// at a dry flux point (depth <= HDRY) is replaced by A; a neighbour on the
// other side of the generation line (face I0 for x, columns I0-1/I0 for y)
// is converted to the field of the face (outgoing west of I0, total from I0).
//
// The sweeps call it only when ISMTH asks for it (filters_flux,
// solver/smoothing_options.hpp).
#include "model/state.hpp"

namespace wt {

// x-flux P along the x lines (row JLX(k), faces ISLX(k)..IELX(k)), k = 1..NLX,
// with the work grid PFLT (both in flow). Reads the incident x-flux PINC of
// the level of P and the still-water depth DEPX at the x-flux points; I0 is
// the generation column.
void FILTR1(Flow& flow, const Incident& inc, const Depths& dep, const Lines& lines, double HDRY,
            int I0);

// y-flux Q along the y lines (column ILY(k), faces JSLY(k)..JELY(k)), k = 1..NLY,
// with the work grid QFLT. Reads QINC of the level of Q and DEPY.
void FILTR2(Flow& flow, const Incident& inc, const Depths& dep, const Lines& lines, double HDRY,
            int I0);

}  // namespace wt
