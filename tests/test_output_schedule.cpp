// The outputs of whole runs on a small grid: which sets of field grids the
// field files receive, the snapshots of one wave period, the time-series
// records, the profile and the breaking count at the end, and the progress
// lines on the console.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "run/run.hpp"
#include "support/fixtures.hpp"
#include "support/run_inputs.hpp"

namespace wt {
namespace {

using test::Basin;
using test::Control;
using test::TempDir;

std::vector<std::string> crlf_lines(const std::string& bytes) {
  std::vector<std::string> v;
  std::size_t p = 0;
  for (std::size_t q; (q = bytes.find("\r\n", p)) != std::string::npos; p = q + 2)
    v.push_back(bytes.substr(p, q - p));
  EXPECT_EQ(p, bytes.size()) << "a record without CR LF";
  return v;
}

std::vector<std::string> split_lf(const std::string& text) {
  std::vector<std::string> v;
  std::size_t p = 0;
  for (std::size_t q; (q = text.find('\n', p)) != std::string::npos; p = q + 1)
    v.push_back(text.substr(p, q - p));
  return v;
}

struct Run {
  TempDir dir;
  std::unique_ptr<State> s;
  std::string console;
  std::vector<std::string> file(const char* name) const {
    return crlf_lines(test::read_file(dir.file(name)));
  }
};

// A run of the 24 x 20 basin in process, with its console captured.
std::unique_ptr<Run> run(const Control& c, const Basin& b) {
  auto r = std::make_unique<Run>();
  test::write_run(r->dir.path(), c, b);
  r->s = std::make_unique<State>(Capacity{b.imax, b.jmax});
  auto files = std::make_unique<OutputFiles>();
  RunContext ctx;
  ctx.workdir = r->dir.path();
  testing::internal::CaptureStdout();
  try {
    run_model(*r->s, *files, ctx);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  r->console = testing::internal::GetCapturedStdout();
  return r;
}

// The labels of the grids in a field file of the 24 x 20 grid: the header
// records are its only records of 40 characters (rows are 3 lines of 80).
std::vector<std::string> labels(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    if (l.size() == 80) continue;
    EXPECT_EQ(l.size(), 40u);
    EXPECT_EQ(l.substr(20), "        24        20");
    const std::size_t first = l.find_first_not_of(' ');
    out.push_back(l.substr(first, 20 - first));
  }
  return out;
}

std::vector<std::string> repeat(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> v = a;
  v.insert(v.end(), b.begin(), b.end());
  return v;
}

// DT = 0.5: TEND = 50 gives one set, with the final grids, at NSTEP = 200;
// TEND = 50.25 gives a set at NSTEP = 200 without them and a final one at
// NSTEP = 202.
TEST(FieldOutputSchedule, OneOrTwoSets) {
  struct Case {
    const char* TEND;
    bool two_sets;
  } cases[] = {{"50.0", false}, {"50.25", true}};
  for (const Case& c : cases) {
    Control ctl;
    ctl.DT = "0.5", ctl.T13 = "10.0", ctl.TSVE = "20.0", ctl.TEND = c.TEND, ctl.TDEL = "1.0";
    const auto r = run(ctl, Basin{.imax = 24, .jmax = 20});
    const std::vector<std::string> eavg = {"EAVG"}, eavg_final = {"EAVG", "EAVG2"};
    const std::vector<std::string> uv = {"UAVG", "VAVG"},
                                   uv_final = {"UAVG", "VAVG", "UAVG2", "VAVG2"};
    const std::vector<std::string> cw1 = {"AVGCWX", "AVGCWY", "DIRM", "SYUKI", "NDIRC"};
    const std::vector<std::string> cw2 = {"AGCWX2", "AGCWY2", "DIRM2"};
    struct File {
      const char* name;
      std::vector<std::string> set, final_set;
    } files[] = {
        {"eta", {"ETA"}, {"ETA"}},       {"h13", {"HRMS"}, {"HRMS"}},
        {"h", {"HAKOU"}, {"HAKOU"}},     {"nwave", {"NWAVE"}, {"NWAVE"}},
        {"eavg", eavg, eavg_final},      {"uvavg", uv, uv_final},
        {"cwavg1", cw1, cw1},            {"cwavg2", cw2, cw2},
    };
    for (const File& f : files) {
      const std::vector<std::string> expected = c.two_sets ? repeat(f.set, f.final_set) : f.final_set;
      EXPECT_EQ(labels(r->file(f.name)), expected) << f.name << ", TEND = " << c.TEND;
    }
    std::vector<std::string> checks;
    for (const std::string& l : split_lf(r->console))
      if (l.rfind(" CHECK", 0) == 0) checks.push_back(l);
    const std::vector<std::string> expected_checks =
        c.two_sets ? std::vector<std::string>{rec::format("(' CHECK',2I20)", 200, 200),
                                              rec::format("(' CHECK',2I20)", 202, 200)}
                   : std::vector<std::string>{rec::format("(' CHECK',2I20)", 200, 200)};
    EXPECT_EQ(checks, expected_checks);
    // The end of the run: one breaking grid and one profile line per column.
    EXPECT_EQ(r->file("saiha").size(), 1u + 20u * 2u);
    const std::vector<std::string> eh = r->file("eh");
    ASSERT_EQ(eh.size(), 22u);  // IS..IE = 1..22
    for (const std::string& l : eh) EXPECT_EQ(l.size(), 75u);
    EXPECT_EQ(eh[0].substr(0, 5), "    1");
  }
}

// DT = 0.125, T13 = 10, TSVE = 100: snapshots every 8 half steps (0.5 s)
// from TIME = 100.0 to 110.0 inclusive, 21 of them; the time series every
// NDEL half steps from NSTEP = NDEL on.
TEST(SeriesOutputSchedule, SnapshotsOfOnePeriodAndTimeSeries) {
  Control ctl;
  ctl.DT = "0.125", ctl.T13 = "10.0", ctl.TSVE = "100.0", ctl.TEND = "112.0", ctl.TDEL = "2.0";
  const auto r = run(ctl, Basin{.imax = 24, .jmax = 20, .npnt = 2});
  // Window I0..I1-1 = 3..19 (17 values: 2 lines of 8 and one of 1) by rows J0..J1-1 = 3..15.
  const std::vector<std::string> foravs = r->file("foravs");
  const std::size_t per = 1 + 13 * 3;
  ASSERT_EQ(foravs.size(), 21u * per);
  for (int k = 0; k < 21; ++k) {
    EXPECT_EQ(foravs[k * per], rec::format("(F10.4,2I10)", 100.0 + 0.5 * k, 17, 13));
    EXPECT_EQ(foravs[k * per + 1].size(), 80u);
    EXPECT_EQ(foravs[k * per + 3].size(), 10u);
  }
  // NDEL = 2*INT(2/0.125 + 0.001) = 32 half steps; the run ends at NSTEP = 1792.
  const std::vector<std::string> te = r->file("te");
  EXPECT_EQ(te.size(), 1792u / 32u);
  std::string still;  // level, x and y velocity of both points over the still basin
  for (int k = 0; k < 6; ++k) still += "    0.0000";
  for (const std::string& l : te) EXPECT_EQ(l, still);
}

// Once per period (NPER = 160 half steps): the picture of the 24 x 20 grid
// (every fourth row from JE = 18, every fourth column from IS = 1), the
// time line and the centre-cell line, "--" until the statistics start.
TEST(ProgressSchedule, PictureTimeAndCentreLines) {
  Control ctl;
  ctl.DT = "0.125", ctl.T13 = "10.0", ctl.TSVE = "15.0", ctl.TEND = "30.0";
  const auto r = run(ctl, Basin{.imax = 24, .jmax = 20});
  const std::vector<std::string> lines = split_lf(r->console);
  std::vector<int> times;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].rfind("          T=", 0) != 0) continue;
    ASSERT_EQ(lines[k].size(), 44u);
    times.push_back(std::stoi(lines[k].substr(34)));
    // Rows 18, 14, 10, 6, 2 of 6 characters above the time line; neither
    // J0 = 3 nor J1 = 16 is printed, so no ruler.
    ASSERT_GE(k, 5u);
    for (std::size_t m = k - 5; m < k; ++m) EXPECT_EQ(lines[m].size(), 6u) << lines[m];
    ASSERT_LT(k + 1, lines.size());
    const std::string& centre = lines[k + 1];
    ASSERT_EQ(centre.size(), 70u);
    const bool started = times.back() >= 240;  // NSVE = 2*INT(15/0.125 + 0.1)
    EXPECT_EQ(centre.substr(50, 11), started ? "  0.00E+00 " : "    --     ");
  }
  EXPECT_EQ(times, (std::vector<int>{160, 320, 480}));
  // The still basin: every printed cell shows the exact zero or dry land.
  EXPECT_NE(r->console.find("\n......\n"), std::string::npos);
}

}  // namespace
}  // namespace wt
