// The outputs written from the time loop allocate nothing once the record
// layer has reached its working size: progress lines, field files, snapshots
// and time-series records, and the check for failed writes that ends a step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "output/console.hpp"
#include "output/field_files.hpp"
#include "output/series.hpp"
#include "support/count_allocations.hpp"
#include "support/fixtures.hpp"

namespace wt {
namespace {

struct Count : rec::Sink {
  long records = 0;
  void record(std::string_view) override { ++records; }
};

TEST(OutputsInTheLoop, WriteWithoutAllocating) {
  auto s = std::make_unique<State>(Capacity{225, 185});
  INITAL(*s);
  s->ib = IndexBlock{1, 21, 196, 223, 1, 23, 163, 183};
  s->par.DT = 0.1;
  s->su.HSTEP = 0.1;
  s->su.NEND = 200;
  s->su.NSVE = 100;
  s->points.NPNT = 3;
  s->lp.NSTEP = 240, s->lp.TIME = 12.0, s->lp.N1 = 240, s->lp.N2 = 140, s->lp.NU = 70, s->lp.NV = 70;
  for (int k = 1; k <= 3; ++k) s->points.IPNT(k) = 30 * k, s->points.JPNT(k) = 90;
  for (int j = 1; j <= 185; ++j)
    for (int i = 1; i <= 225; ++i) {
      s->flow.ETA(i, j) = 0.3 * std::sin(0.2 * i + 0.1 * j);
      s->depths.DEP(i, j) = 5.0;
      s->level.ERMS(i, j) = 0.25;
      s->waves.TMEAN(i, j) = 100.0;
      s->velocity.SUMU2(i, j) = 0.01 * i;
      s->waves.NDIRC(i, j) = i % 3;
      s->waves.CXSUM(i, j) = 1.5 * i;
    }
  test::TempDir dir;
  OutputFiles f;
  for (auto [file, name] : {std::pair{&f.eta, "eta"}, {&f.h13, "h13"}, {&f.h, "h"},
                            {&f.nwave, "nwave"}, {&f.eavg, "eavg"}, {&f.uvavg, "uvavg"},
                            {&f.cwavg1, "cwavg1"}, {&f.cwavg2, "cwavg2"}, {&f.foravs, "foravs"},
                            {&f.te, "te"}})
    file->open(dir.file(name));
  Count console;
  auto one_step = [&] {
    write_progress(console, s->output, s->flow, s->level, s->waves, s->lp, s->ib, s->su, s->par.DT);
    write_check_line(console, s->lp.NSTEP, s->su.NEND);
    write_field_files(f, s->output, s->flow, s->depths, s->waves, s->level, s->velocity, s->lp,
                      s->ib, s->par, s->su, true);
    write_snapshot(f.foravs, s->flow, s->ib, s->lp.TIME);
    write_time_series(f.te, s->points, s->flow, s->velocity);
    // The end of the step's writings: every file handed its records, then
    // checked for a failed write.
    for (rec::OutputFile* file : f.all()) file->flush();
    rec::raise_failures(f.all());
  };
  one_step();
  const long before = test::allocations;
  one_step();
  EXPECT_EQ(test::allocations - before, 0);
  EXPECT_EQ(console.records, 2 * (46 + 2 + 1 + 1 + 1));
}

}  // namespace
}  // namespace wt
