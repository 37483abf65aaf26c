// The half steps of the time loop allocate nothing: generation, both sweeps
// with their line systems, the statistics and the breaking model, on a
// spectral sea breaking on a beach.
#include <gtest/gtest.h>

#include "support/count_allocations.hpp"
#include "support/model_run.hpp"

namespace wt {
namespace {

TEST(HalfSteps, AllocateNothing) {
  RunParams par;
  par.H13 = 0.1;
  par.T13 = 3.0;
  par.NS = 20;
  par.Smax = 10.0;
  par.TLIMIT = 1.0;
  par.FMAX = 1.0;
  par.H1 = 0.5;
  par.HLIMIT2 = 0.02;
  par.IBRK = 1;
  par.RB = 0.5;
  par.HLIMIT3 = 0.02;
  par.FFHLM = 1.0;
  par.DT = 0.05;
  par.TDEL = 1.0;
  par.TOUT = 30.0;
  par.TTIN = 3.0;
  par.TSVE = 3.0;
  par.TEND = 30.0;
  par.IWTP = 1;
  const IndexBlock ib{2, 12, 60, 64, 3, 8, 20, 24};
  auto sp = test::set_up(Capacity{ib.IE + 2, ib.JE + 2}, par, ib, 0.25, [](int i, int) {
    return i < 30 ? 0.5 : 0.5 - (i - 30) * 0.25 / 40.0;
  });
  State& s = *sp;
  test::Quiet console;
  auto half_steps = [&](int n) {
    for (int k = 0; k < n; ++k) {
      half_step(s, k % 2 == 0, console);
      if (k % 2 == 1) update_sigma(s.level, s.su.HDRY);
    }
  };
  half_steps(200);  // past the ramp and the start of the statistics
  const long before = test::allocations;
  half_steps(200);
  EXPECT_EQ(test::allocations - before, 0);
  EXPECT_GT(s.lp.NSTEP, 2 * static_cast<int>(par.TSVE / par.DT));
}

}  // namespace
}  // namespace wt
