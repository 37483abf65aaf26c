#pragma once
// A basin set up and run in-process as the program does it, by the program's
// own set-up, without the input and output files: the physics tests lay
// their own bottom and run parameters, then watch the state after every half
// step.
#include <cmath>
#include <functional>
#include <memory>
#include <string_view>

#include "model/state.hpp"
#include "record/record.hpp"
#include "run/run.hpp"
#include "stats/level.hpp"

namespace wt::test {

// The inputs of a basin laid in the test: no output points, the given index
// block, spacing and still-water depth of every cell of the block (every
// other cell is land), no damping coefficients, no set-up files.
class LaidBottom final : public SetupInputs {
 public:
  LaidBottom(const IndexBlock& ib, double DX, const std::function<double(int, int)>& depth)
      : ib_(ib), DX_(DX), depth_(depth) {
    component_file = "spectdat.in";
  }
  void points(State&) override {}
  void depths(State& s) override {
    s.ib = ib_;
    s.mesh.DX = DX_;
    for (int j = ib_.JS; j <= ib_.JE; ++j)
      for (int i = ib_.IS; i <= ib_.IE; ++i) s.depths.DEP(i, j) = depth_(i, j);
  }
  void damping(State&) override {}
  void prepared(const State&) override {}

 private:
  IndexBlock ib_;
  double DX_;
  std::function<double(int, int)> depth_;
};

// Set-up of a state from run parameters, an index block and a depth per cell
// of the index block, by the program's own set-up.
inline std::unique_ptr<State> set_up(Capacity cap, const RunParams& par, const IndexBlock& ib,
                                     double DX, const std::function<double(int, int)>& depth) {
  auto sp = std::make_unique<State>(cap);
  State& s = *sp;
  INITAL(s);
  s.par = par;
  LaidBottom bottom(ib, DX, depth);
  wt::set_up(s, bottom);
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
