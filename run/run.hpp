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

// What set-up takes besides the control file, and where it hands the
// prepared depths: the program reads the output points, the depths and the
// damping from the files of its input directory and writes the set-up files;
// the physics tests lay a bottom of their own.
class SetupInputs {
 public:
  virtual ~SetupInputs() = default;
  // Step 7: the output points.
  virtual void points(State& s) = 0;
  // Step 8: the index block, DX and the still-water depths DEP as given,
  // before the water level; the checks of the mesh against the build.
  virtual void depths(State& s) = 0;
  // Step 11: the damping coefficients FD.
  virtual void damping(State& s) = 0;
  // Step 13: the prepared depths and damping, once the absorbing layers are
  // formed.
  virtual void prepared(const State& s) = 0;
  // The component file (read when NS < 0) and the keyboard (asked when the
  // representative depth is not positive).
  std::string component_file;
  std::istream* keyboard = nullptr;
};

// Set-up of a state whose start condition (INITAL) and run parameters
// (RDCOND) are in place, in the program's order: the derived values, the
// points, the depths with the water level and their preparation, the
// damping and the absorbing layers, the coefficients and row factors, the
// incident components, their phase offsets and summary line, the loop
// counters, the wave-height ratios and the computation lines.
void set_up(State& s, SetupInputs& in);

// One half step (x when x_direction, else y): NSTEP and TIME advance, then
// generation, sweep, the statistics and, with IBRK = 1, breaking, whose
// report goes to console.
void half_step(State& s, bool x_direction, rec::Sink& console);

// The check of the surface after every step of the time loop: the first cell
// (I fastest, then J, over the whole grid) whose surface is not finite or
// exceeds ETALIM in magnitude throws UnstableStop naming NSTEP, TIME and
// the cell.
void check_finite_surface(const Flow& flow, const LoopState& lp, double ETALIM);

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
