// Cost of a whole run: bench_run DIR [RUNS]
//
// Runs the model of the largest build (IMAX = 225) RUNS times (default 1) in
// the working directory DIR, which holds "calcnd_d" and the directories it
// names, as the program would: start-up, set-up, the time loop, every output.
// The console text goes to standard output as usual; the figures go to
// standard error, one line per run and a closing line with the medians:
//   seconds of the whole run (wall clock), full time steps, wet cells
//   (still-water depth above the wet/dry threshold after the depth
//   preparation), microseconds per wet cell per full step, and the peak
//   resident memory of the process so far.
// Use a copy of a case (for example examples/shoal-beach), not the case
// itself, since the run writes its output directory.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "model/state.hpp"
#include "run/fpenv.hpp"
#include "run/run.hpp"

namespace {

long peak_rss_kib() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: bench_run DIR [RUNS]\n");
    return 64;
  }
  const int runs = argc == 3 ? std::atoi(argv[2]) : 1;
  if (runs < 1) {
    std::fprintf(stderr, "bench_run: RUNS must be at least 1\n");
    return 64;
  }
  wt::enable_flush_to_zero();
  wt::RunContext ctx;
  ctx.workdir = argv[1];

  std::vector<double> seconds, per_cell;
  for (int r = 1; r <= runs; ++r) {
    auto s = std::make_unique<wt::State>(wt::Capacity{225, wt::JMAX_BUILD});
    auto files = std::make_unique<wt::OutputFiles>();
    const auto t0 = std::chrono::steady_clock::now();
    try {
      wt::run_model(*s, *files, ctx);
    } catch (const std::exception& e) {
      std::fflush(stdout);
      std::fprintf(stderr, "bench_run: the run stopped: %s\n", e.what());
      return 1;
    }
    const auto t1 = std::chrono::steady_clock::now();
    std::fflush(stdout);

    long wet = 0;
    for (int j = 1; j <= s->JMAX; ++j)
      for (int i = 1; i <= s->IMAX; ++i)
        if (s->depths.DEP(i, j) > s->su.HDRY) ++wet;
    const long steps = s->lp.NSTEP / 2;
    const double sec = std::chrono::duration<double>(t1 - t0).count();
    const double us = sec * 1e6 / (static_cast<double>(wet) * static_cast<double>(steps));
    seconds.push_back(sec);
    per_cell.push_back(us);
    std::fprintf(stderr,
                 "run %d: %.3f s, %ld full steps, %ld wet cells, %.4f us per wet cell per full "
                 "step, peak RSS %.1f MB\n",
                 r, sec, steps, wet, us, peak_rss_kib() / 1024.0);
  }
  std::fprintf(stderr, "median of %d: %.3f s, %.4f us per wet cell per full step\n", runs,
               median(seconds), median(per_cell));
  return 0;
}
