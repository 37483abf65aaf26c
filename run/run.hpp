#pragma once
#include <istream>
#include <string>

#include "model/state.hpp"
#include "output/output_files.hpp"
#include "record/record.hpp"

namespace wt {

// Where a run reads and writes besides its state: the working directory that
// holds "calcnd_d" (empty: the process's own) and the keyboard.
struct RunContext {
  std::string workdir;
  std::istream* keyboard = nullptr;
  // Path of a file named relative to the working directory.
  std::string path(const std::string& name) const;
};

// One half step (x when x_direction, else y): NSTEP and TIME advance, then
// generation, sweep, the statistics and, with IBRK = 1, breaking, whose
// report goes to console.
void half_step(State& s, bool x_direction, rec::Sink& console);

// A whole run on a state of the given capacity: start-up, set-up, the time
// loop and the end of the run. Returns normally at the normal end; the stops
// of the program's own checks, of the file layer and of an unstable run are
// thrown (model/stops.hpp).
void run_model(State& s, OutputFiles& files, const RunContext& ctx);

// run_model on a fresh state of IMAX columns, with every stop turned into its
// console text and exit status (0 normal end, 1 own check, 2 file layer,
// 3 unstable run). This is the program.
int run_program(int imax, const RunContext& ctx);

}  // namespace wt
