#pragma once
#include "model/state.hpp"
#include "record/record.hpp"

namespace wt {

// Reads the two directory lines of the open control file, keeps the used part
// of each (cut before the first pair of blanks, without trailing blanks) and
// echoes them. A control
// character in a used part is a file error naming its record and column.
void read_directory_lines(rec::InputFile& control, SetupValues& su);

// Reads lines 3-10 of the control file, checks them in order and echoes them.
void RDCOND(rec::InputFile& control, RunParams& par);

// The values derived in set-up right after the control file is closed:
// thresholds, HB, the scaled RB, the step counts, the picture step, the
// snapshot window and period, DMPA and ISMTH. Refuses step counts of zero or
// below and a run of more time steps than NSTEP can count.
void derive_setup_values(RunParams& par, SetupValues& su);

// The half steps per snapshot, 2*INT((T13/20)/DT + 0.001f).
std::int32_t snapshot_steps(const RunParams& par);

// Set-up step 18: the loop counters, the window scalars and NAVE of su (by
// the NS that the incident-wave set-up leaves and the NPER of su).
void start_loop_counters(LoopState& lp, SetupValues& su, std::int32_t NS);

}  // namespace wt
