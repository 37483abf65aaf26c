// The run driver: the start state, the half-step counter and time, the field
// output schedule with its " CHECK" line, the output files of a run that
// stops early or runs to the end, and the floating-point environment.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/state.hpp"
#include "run/fpenv.hpp"
#include "run/run.hpp"
#include "setup/control_file.hpp"
#include "support/fixtures.hpp"
#include "support/run_inputs.hpp"
#include "support/state_grids.hpp"

namespace {

using namespace wt;
using wt::test::Basin;
using wt::test::Control;
using wt::test::kOutputNames;
using wt::test::read_file;
using wt::test::TempDir;
using wt::test::write_file;

// ---------------------------------------------------------------------------
// Start state

// The start of a run, a state as built and then INITAL, holds its start
// value in every cell of every grid, the halo included: 0, but EMIN =
// +100000 and EMAX = -100000. The grids are those the state's arena has
// handed out, so a grid added to the state that the start-up misses fails
// here without being named in the test. On storage that an earlier use has
// dirtied, INITAL brings back exactly its own items; every other grid keeps
// what it held, and relies on the zero of a fresh state.
TEST(Inital, StartValuesOverTheWholeCapacity) {
  auto s = std::make_unique<State>(Capacity{12, 10});
  State& st = *s;
  ASSERT_EQ(st.arena->overflows(), 0) << "a grid of the state outside its arena";
  const std::vector<test::StateGrid> grids = test::state_grids(st);
  ASSERT_FALSE(grids.empty());
  EXPECT_EQ(grids.front().start, static_cast<const void*>(st.flow.ETA.base()));
  EXPECT_EQ(grids.back().start, static_cast<const void*>(st.output.PIC.base()));
  auto start_value = [&](const test::StateGrid& g) {
    if (g.start == static_cast<const void*>(st.waves.EMIN.base())) return 100000.0;
    if (g.start == static_cast<const void*>(st.waves.EMAX.base())) return -100000.0;
    return 0.0;
  };
  // "" when the grid holds v in every cell and 0 in its halo, else the first
  // cell that does not.
  auto holds = [&](const test::StateGrid& g, double v) -> std::string {
    for (int j = 0; j <= st.JMAX + 1; ++j)
      for (int i = 0; i <= st.IMAX + 1; ++i) {
        const bool halo = i == 0 || j == 0 || i == st.IMAX + 1 || j == st.JMAX + 1;
        if (g.value(i, j) != (halo ? 0.0 : v))
          return "cell (" + std::to_string(i) + "," + std::to_string(j) + ") holds " +
                 std::to_string(g.value(i, j));
      }
    return "";
  };

  INITAL(st);
  for (const test::StateGrid& g : grids) EXPECT_EQ(holds(g, start_value(g)), "") << g.name();

  // INITAL's own items.
  std::set<const void*> items;
  for (const Field* f :
       {&st.flow.ETA,       &st.flow.ETA0,       &st.flow.P,         &st.flow.POLD,
        &st.flow.Q,         &st.flow.QOLD,       &st.flow.PFLT,      &st.flow.QFLT,
        &st.incident.EINC,  &st.incident.EINCO,  &st.incident.PINC,  &st.incident.PINCO,
        &st.incident.QINC,  &st.incident.QINCO,  &st.depths.DEP,     &st.depths.DEPX,
        &st.depths.DEPY,    &st.depths.DEPC,     &st.depths.DWORK,   &st.depths.FD,
        &st.depths.FDX,     &st.depths.FDY,      &st.breaking.VISX,  &st.breaking.VISY,
        &st.waves.HMEAN,    &st.level.SIGMA,     &st.velocity.UAVG,  &st.velocity.VAVG,
        &st.flow.YTERM,     &st.flow.XTERM,      &st.depths.FRX,     &st.depths.FRY,
        &st.level.EAVG,     &st.level.ESQ,       &st.velocity.USUM,  &st.velocity.VSUM,
        &st.level.SUM1,     &st.level.SUM2,      &st.waves.HSUM,     &st.breaking.USURF,
        &st.breaking.VSURF, &st.breaking.SLOPEU, &st.breaking.VISC,  &st.breaking.VISB,
        &st.breaking.DTOT,  &st.breaking.DTOTO,  &st.breaking.SPEED, &st.breaking.PMAX,
        &st.breaking.PMAXO, &st.breaking.PMIN,   &st.breaking.PMINO, &st.breaking.QMAX,
        &st.breaking.QMAXO, &st.breaking.QMIN,   &st.breaking.QMINO, &st.velocity.U,
        &st.velocity.V,     &st.output.SAIHA,    &st.waves.EMIN,     &st.waves.EMAX})
    items.insert(f->base());
  for (const IField* f : {&st.waves.NWAVE, &st.breaking.IBFLAG}) items.insert(f->base());
  const std::vector<Table<double>*> tzero = {
      &st.components.AMPN, &st.components.WKN, &st.components.THN, &st.components.FRN,
      &st.components.PHN,  &st.points.PE,      &st.points.PU,      &st.points.PV};
  const std::vector<Table<std::int32_t>*> itzero = {&st.lines.JLX,   &st.lines.ISLX, &st.lines.IELX,
                                                    &st.lines.ILY,   &st.lines.JSLY, &st.lines.JELY,
                                                    &st.points.IPNT, &st.points.JPNT};
  // Dirty every cell of every grid and every table, as a previous use of the
  // storage would.
  const double dirt = 7.0;
  for (const test::StateGrid& g : grids)
    for (int j = 1; j <= st.JMAX; ++j)
      for (int i = 1; i <= st.IMAX; ++i) {
        const double d = dirt;
        const std::int32_t n = 7;
        const char c = 7;
        std::memcpy(g.at(i, j), g.cell_bytes == 8 ? static_cast<const void*>(&d)
                                : g.cell_bytes == 4 ? static_cast<const void*>(&n)
                                                    : static_cast<const void*>(&c),
                    g.cell_bytes);
      }
  for (Table<double>* t : tzero) t->fill(7.0);
  for (Table<std::int32_t>* t : itzero) t->fill(7);
  st.lp.TIME = 3.0;
  st.lp.NSTEP = st.lp.N1 = st.lp.N2 = st.lp.NCU = st.lp.NCV = 9;

  INITAL(st);

  for (const test::StateGrid& g : grids)
    EXPECT_EQ(holds(g, items.count(g.start) ? start_value(g) : dirt), "")
        << g.name() << (items.count(g.start) ? ", one of INITAL's items" : ", left by INITAL");
  EXPECT_EQ(items.size(), 62u);  // every item is a grid of its own
  for (Table<double>* t : tzero)
    for (int k = 1; k <= t->size(); ++k) ASSERT_EQ((*t)(k), 0.0);
  for (Table<std::int32_t>* t : itzero)
    for (int k = 1; k <= t->size(); ++k) ASSERT_EQ((*t)(k), 0);
  EXPECT_EQ(st.lines.JLX.size(), NLMAX);
  EXPECT_EQ(st.points.IPNT.size(), NPMAX);
  EXPECT_EQ(st.components.FRN.size(), NCMAX);
  EXPECT_EQ(st.lp.TIME, 0.0);
  EXPECT_EQ(st.lp.NSTEP, 0);
  EXPECT_EQ(st.lp.N1 + st.lp.N2 + st.lp.NCU + st.lp.NCV, 0);

  // Tables that no routine clears rely on the zero of a fresh state.
  for (int j = 1; j <= st.JMAX; ++j)
    for (int n = 1; n <= NCMAX; ++n)
      ASSERT_TRUE(st.components.AMPB(n, j) == 0.0 && st.components.WKB(n, j) == 0.0 &&
                  st.components.PHY(n, j) == 0.0);
  for (int k = 1; k <= NLMAX; ++k)
    ASSERT_TRUE(st.flow.TRIX(k).A == 0.0 && st.flow.TRIX(k).D == 0.0 && st.flow.TRIY(k).B == 0.0);
}

TEST(Inital, LoopCountersAndAveragingWindow) {
  auto s = std::make_unique<State>(Capacity{12, 10});
  struct Case {
    std::int32_t NS, NAVE;
  };
  for (const Case c : {Case{1, 30 * 40}, Case{0, 100 * 40}, Case{5, 100 * 40}, Case{-1, 100 * 40}}) {
    LoopState& lp = s->lp;
    lp.TIME = 5.0;
    lp.NSTEP = lp.N1 = lp.N2 = lp.NCU = lp.NCV = lp.NU = lp.NV = 3;
    lp.EWN = lp.EWST = lp.EWST2 = lp.UWN = lp.UWST = lp.UWST2 = lp.VWN = lp.VWST = lp.VWST2 = 2.0;
    s->su.NPER = 40;
    s->par.NS = c.NS;
    start_loop_counters(s->lp, s->su, s->par.NS);
    EXPECT_EQ(s->su.NAVE, c.NAVE) << "NS " << c.NS;
    EXPECT_EQ(lp.TIME, 0.0);
    EXPECT_EQ(lp.NSTEP + lp.N1 + lp.N2 + lp.NCU + lp.NCV + lp.NU + lp.NV, 0);
    EXPECT_EQ(lp.EWN + lp.EWST + lp.EWST2 + lp.UWN + lp.UWST + lp.UWST2 + lp.VWN + lp.VWST + lp.VWST2, 0.0);
  }
}

// ---------------------------------------------------------------------------
// The time loop

// The " CHECK" lines of a console text: NSTEP and NEND of each.
std::vector<std::pair<int, int>> check_lines(const std::string& out) {
  std::vector<std::pair<int, int>> v;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() == 46 && line.compare(0, 7, " CHECK ") == 0)
      v.emplace_back(std::stoi(line.substr(6, 20)), std::stoi(line.substr(26, 20)));
  }
  return v;
}

// With DT = 0.1 the field output comes at NSTEP = NEND and at the pass that
// reaches TEND: once when they coincide, twice when TEND/DT has a fraction.
TEST(TimeLoop, FieldOutputTimesAndTheEndOfTheRun) {
  struct Case {
    const char* TEND;
    std::vector<std::pair<int, int>> checks;
  };
  const Case cases[] = {
      {"10.0", {{200, 200}}},
      {"10.05", {{200, 200}, {202, 200}}},
      {"0.095", {{2, 2}}},  // NEND = 2: one full step, the end test follows the first pass
  };
  std::vector<std::string> eta;
  for (const Case& c : cases) {
    TempDir d;
    Control ctl;
    ctl.TEND = c.TEND;
    const Basin b{.imax = 24, .jmax = 20};
    wt::test::write_run(d.path(), ctl, b);
    auto s = std::make_unique<State>(Capacity{b.imax, b.jmax});
    auto files = std::make_unique<OutputFiles>();
    RunContext ctx;
    ctx.workdir = d.path();
    testing::internal::CaptureStdout();
    try {
      run_model(*s, *files, ctx);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "TEND " << c.TEND << ": " << e.what();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(check_lines(out), c.checks) << "TEND " << c.TEND;
    const int last = c.checks.back().first;
    EXPECT_EQ(s->lp.NSTEP, last) << "TEND " << c.TEND;
    // TIME is the product of the counter and the half step, never a sum.
    EXPECT_EQ(s->lp.TIME, last * (0.5 * 0.1)) << "TEND " << c.TEND;
    const std::string line = rec::format("(' CHECK',2I20)", c.checks[0].first, c.checks[0].second);
    EXPECT_NE(out.find("\n" + line + "\n"), std::string::npos);
    // Each field-output time writes one set of grids; the second set follows
    // the first. Over a still surface the sets of "eta" are alike.
    eta.push_back(read_file(d.file("eta")));
  }
  ASSERT_FALSE(eta[0].empty());
  EXPECT_EQ(eta[1], eta[0] + eta[0]);
  EXPECT_EQ(eta[2], eta[0]);
  // The sum of 202 half steps differs from their product in the last bits:
  // the comparison above tells the two apart.
  double sum = 0.0;
  for (int k = 0; k < 202; ++k) sum += 0.5 * 0.1;
  EXPECT_NE(sum, 202 * (0.5 * 0.1));
}

// ---------------------------------------------------------------------------
// Output files of a run

// Fills an output directory with the records of an "earlier run".
std::string old_content(const std::string& name) { return "OLD RECORD OF " + name + "\r\n"; }
void fill_old_outputs(const std::string& outdir) {
  std::filesystem::create_directories(outdir);
  for (const char* name : kOutputNames) write_file(outdir + name, old_content(name));
}

TEST(OutputFiles, EarlierRunUntouchedByARunThatStopsAtACheck) {
  struct Case {
    std::string text;
    void (*set)(Control&, Basin&);
    bool setup_files_written;  // "depth2" and "fd" come before the stop
  };
  const Case cases[] = {
      {" CHECK TOUT", [](Control& c, Basin&) { c.TOUT = "9.0"; }, false},
      {" CHECK NFOR", [](Control& c, Basin&) { c.T13 = "1.0"; }, false},
      {" CHECK IE", [](Control&, Basin& b) { b.ie = b.imax - 3; }, false},
      // A spectrum type that only a component file gives stops in the
      // incident-wave set-up, after the prepared depth and damping grids.
      {" \x90\xac\x95\xaa\x94\x67\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8a\x4f\x95\x94\x93\xfc"
       "\x97\xcd\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2",
       [](Control& c, Basin&) { c.NS = "50"; c.IWTP = "3"; }, true},
  };
  for (const Case& k : cases) {
    TempDir d;
    Control c;
    c.indir = "in/";
    c.outdir = "out/";
    Basin b;
    k.set(c, b);
    wt::test::write_run(d.path(), c, b);
    fill_old_outputs(d.file("out/"));
    const auto r = wt::test::run_exe(wt::test::exe124(), d.path());
    EXPECT_EQ(r.status, 1) << k.text;
    const std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
    EXPECT_TRUE(last.starts_with(k.text + ": ")) << r.out;
    for (const char* name : kOutputNames) {
      const std::string got = read_file(d.file(std::string("out/") + name));
      const std::string n = name;
      if (k.setup_files_written && (n == "depth2" || n == "fd")) {
        EXPECT_EQ(got.find("OLD RECORD"), std::string::npos) << k.text << ": " << name;
        EXPECT_GT(got.size(), 1000u) << k.text << ": " << name;
      } else {
        EXPECT_EQ(got, old_content(name)) << k.text << ": " << name;
      }
    }
  }
}

// After a run to its end every output file holds only this run's records; a
// file that did not exist is there. Without output points "te" receives
// nothing and keeps an earlier run's records.
TEST(OutputFiles, AFullRunLeavesOnlyItsOwnRecords) {
  for (const int npnt : {0, 1}) {
    TempDir d;
    Control c;
    c.indir = "in/";
    c.outdir = "out/";
    c.TEND = "1.0";
    c.TSVE = "0.9";  // two snapshots, at TIME 0.9 and 1.0
    Basin b;
    b.npnt = npnt;
    wt::test::write_run(d.path(), c, b);
    fill_old_outputs(d.file("out/"));
    std::filesystem::remove(d.file("out/nwave"));
    const auto r = wt::test::run_exe(wt::test::exe124(), d.path());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find('\r'), std::string::npos) << "console lines end with LF alone";
    for (const char* name : kOutputNames) {
      const std::string got = read_file(d.file(std::string("out/") + name));
      if (npnt == 0 && std::string(name) == "te") {
        EXPECT_EQ(got, old_content(name));
        continue;
      }
      EXPECT_EQ(got.find("OLD RECORD"), std::string::npos) << name;
      ASSERT_GE(got.size(), 2u) << name << " was not written";
      EXPECT_EQ(got.substr(got.size() - 2), "\r\n") << name;
      for (std::size_t k = got.find('\n'); k != std::string::npos; k = got.find('\n', k + 1))
        ASSERT_TRUE(k > 0 && got[k - 1] == '\r') << name << ": every record ends with CR LF";
    }
  }
}

// A surface that is no longer finite ends the run with status 3 and one line
// naming the step, the time and the cell, before anything more is written.
TEST(OutputFiles, AnUnstableRunStopsWithStatusThree) {
  TempDir d;
  Control c;
  c.outdir = "out/";
  c.NS = "1";
  c.H13 = "1.0E300";  // a regular wave far beyond any finite flux
  Basin b;
  b.nx = b.ny = 20;
  wt::test::write_run(d.path(), c, b);
  const auto r = wt::test::run_exe(wt::test::exe124(), d.path());
  EXPECT_EQ(r.status, 3) << r.out;
  ASSERT_GE(r.out.size(), 2u);
  const std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
  EXPECT_NE(last.find("NSTEP"), std::string::npos) << last;
  EXPECT_NE(last.find("TIME"), std::string::npos) << last;
  EXPECT_EQ(check_lines(r.out).size(), 0u) << "no field output after the surface broke down";
  for (const char* name : {"eta", "h", "h13", "eavg", "saiha", "eh"})
    EXPECT_EQ(read_file(d.file(std::string("out/") + name)), "") << name;
}

// ---------------------------------------------------------------------------
// Floating-point environment

TEST(FloatingPoint, FlushToZeroAndDenormalsAreZero) {
  const unsigned saved = _mm_getcsr();
  volatile double tiny = 1.0e-300, small = 1.0e-10, big = 1.0e300;
  volatile double subnormal = std::numeric_limits<double>::denorm_min();
  _mm_setcsr(saved & ~0x8040u);
  ASSERT_FALSE(flush_to_zero_enabled());
  ASSERT_NE(tiny * small, 0.0);       // a subnormal result ...
  ASSERT_NE(subnormal * big, 0.0);    // ... and a subnormal input, without the modes
  enable_flush_to_zero();
  EXPECT_TRUE(flush_to_zero_enabled());
  EXPECT_EQ(tiny * small, 0.0);       // subnormal results flushed to zero
  EXPECT_EQ(subnormal * big, 0.0);    // subnormal inputs taken as zero
  EXPECT_EQ(1.0 / (tiny * small), std::numeric_limits<double>::infinity());  // exceptions stay masked
  _mm_setcsr(saved);
}

// The program switches the modes on before anything else it does.
TEST(FloatingPoint, TheProgramSetsTheModesFirst) {
  const std::string src = read_file(std::string(WAVETRANS_SOURCE_DIR) + "/run/main.cpp");
  const std::size_t m = src.find("int main(");
  ASSERT_NE(m, std::string::npos);
  std::size_t k = src.find('{', m) + 1;
  // Skip blanks and comments up to the first statement of main.
  for (;;) {
    while (k < src.size() && std::isspace(static_cast<unsigned char>(src[k]))) ++k;
    if (src.compare(k, 2, "//") == 0) k = src.find('\n', k);
    else if (src.compare(k, 2, "/*") == 0) k = src.find("*/", k) + 2;
    else break;
  }
  const std::string first = src.substr(k, src.find(';', k) - k);
  EXPECT_TRUE(first == "wt::enable_flush_to_zero()" || first == "enable_flush_to_zero()") << first;
}

}  // namespace
