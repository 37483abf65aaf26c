#pragma once
// A basin set up and run in-process as the program does it, without the input
// and output files: the physics tests lay their own bottom and run
// parameters, then watch the state after every half step.
#include <cmath>
#include <functional>
#include <memory>
#include <string_view>

#include "incident/components.hpp"
#include "incident/generation.hpp"
#include "incident/phase_offsets.hpp"
#include "incident/ratios.hpp"
#include "model/state.hpp"
#include "record/record.hpp"
#include "run/run.hpp"
#include "setup/control_file.hpp"
#include "setup/depth_prep.hpp"
#include "setup/input_grids.hpp"
#include "setup/lines.hpp"
#include "solver/absorbing.hpp"
#include "solver/breaking.hpp"
#include "solver/coefdf.hpp"
#include "solver/row_factors.hpp"
#include "solver/sweepx.hpp"
#include "solver/sweepy.hpp"
#include "stats/level.hpp"
#include "stats/velocity.hpp"
#include "stats/waves.hpp"

namespace wt::test {

// Set-up of a state from run parameters, an index block and a depth per cell
// of the index block (every other cell is land), in the program's order.
inline std::unique_ptr<State> set_up(Capacity cap, const RunParams& par, const IndexBlock& ib,
                                     double DX, const std::function<double(int, int)>& depth) {
  auto sp = std::make_unique<State>(cap);
  State& s = *sp;
  INITAL(s);
  s.par = par;
  derive_setup_values(s.par, s.su);
  s.ib = ib;
  s.mesh.DX = s.mesh.DY = DX;
  for (int j = ib.JS; j <= ib.JE; ++j)
    for (int i = ib.IS; i <= ib.IE; ++i) s.depths.DEP(i, j) = depth(i, j);
  add_water_level(s.depths.DEP, s.par.WL, s.su.DEPMIN);
  CALDEP(s.depths, s.breaking, s.ib, s.par, s.su.HDRY, s.su.DEPMIN);
  take_depth_profile(s.components, s.depths, s.ib.I0);
  CALDMP(s.depths, s.ib, s.mesh, s.su.HDRY, s.su.DMPA);
  COEFDF(s.par.DT, s.mesh.DX, s.mesh.DY, s.mesh.COEF);
  form_row_factors(s.factors, s.depths, s.mesh, s.par.DT);
  setup_components(s.components, s.par, s.su, "spectdat.in", nullptr);
  set_phase_offsets(s.components.PHY, s.components.THN, s.components.WKB, s.par.NS, s.su.NRP,
                    s.par.H1, s.ib.J0, s.mesh.DY);
  start_loop_counters(s.lp, s.su, s.par.NS);
  choose_ratios(s.par.NS, s.par.IWTP, s.su.GAMMA, s.su.NRP, s.components.FRN, s.components.AMPN,
                s.su.RLH, s.su.RLG);
  BDCALX(s.lines, s.depths, s.flow, s.su.HDRY);
  BDCALY(s.lines, s.depths, s.flow, s.su.HDRY);
  return sp;
}

struct Quiet final : rec::Sink {
  void record(std::string_view) override {}
};

// A surface that is no longer a number or has grown to ten times the
// incident height: the run has failed.
inline bool failed(const State& s) {
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i)
      if (!(std::fabs(s.flow.ETA(i, j)) <= 10.0 * s.par.H13)) return true;
  return false;
}

// Runs passes of two half steps while TIME < TEND; after every half step
// with TIME > t_sample the observer sees the state. Returns the time at which
// the run failed, or TEND.
inline double run(State& s, double t_sample, const std::function<void(const State&)>& observe) {
  Quiet console;
  do {
    for (bool x : {true, false}) {
      wt::half_step(s, x, console);
      if (failed(s)) return s.lp.TIME;
      if (s.lp.TIME > t_sample) observe(s);
    }
    update_sigma(s.level, s.su.HDRY);
  } while (s.lp.TIME < s.par.TEND);
  return s.par.TEND;
}

}  // namespace wt::test
