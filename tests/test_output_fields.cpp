// The field files: their sets of labelled grids, the grids computed only for
// output (direction, mean celerity, mean period, linear phase speed in the
// mean flux direction) and the breaking count.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dispersion/wavelength.hpp"
#include "output/field_files.hpp"
#include "support/fixtures.hpp"

namespace wt {
namespace {

using test::TempDir;

// One set of field files from a whole state, as the run writes it.
void field_files(OutputFiles& f, State& s, bool final) {
  write_field_files(f, s.output, s.flow, s.depths, s.waves, s.level, s.velocity, s.lp, s.ib, s.par,
                    s.su, final);
}

std::vector<std::string> crlf_lines(const std::string& bytes) {
  std::vector<std::string> v;
  std::size_t p = 0;
  while (p < bytes.size()) {
    const std::size_t q = bytes.find("\r\n", p);
    EXPECT_NE(q, std::string::npos) << "record without CR LF";
    if (q == std::string::npos) break;
    v.push_back(bytes.substr(p, q - p));
    p = q + 2;
  }
  return v;
}

std::string header(const std::string& label, int imax, int jmax) {
  return std::string(20 - label.size(), ' ') + label + rec::format("(2I10)", imax, jmax);
}

struct FieldRun {
  TempDir dir;
  OutputFiles f;
  FieldRun() {
    for (auto [file, name] : {std::pair{&f.eta, "eta"}, {&f.h13, "h13"}, {&f.h, "h"},
                              {&f.nwave, "nwave"}, {&f.eavg, "eavg"}, {&f.uvavg, "uvavg"},
                              {&f.cwavg1, "cwavg1"}, {&f.cwavg2, "cwavg2"}, {&f.saiha, "saiha"}})
      file->open(dir.file(name));
  }
  std::vector<std::string> lines(const char* name) {
    for (rec::OutputFile* file : {&f.eta, &f.h13, &f.h, &f.nwave, &f.eavg, &f.uvavg, &f.cwavg1,
                                  &f.cwavg2, &f.saiha})
      file->close();
    return crlf_lines(test::read_file(dir.file(name)));
  }
};

// The header records of a file, each followed by JMAX rows of `per_row` lines.
std::vector<std::string> labels(const std::vector<std::string>& lines, int jmax, int per_row) {
  std::vector<std::string> out;
  const std::size_t block = 1 + static_cast<std::size_t>(jmax) * per_row;
  EXPECT_EQ(lines.size() % block, 0u);
  for (std::size_t k = 0; k < lines.size(); k += block) out.push_back(lines[k]);
  return out;
}

std::unique_ptr<State> make_state(int imax, int jmax) {
  auto s = std::make_unique<State>(Capacity{imax, jmax});
  INITAL(*s);
  s->ib = IndexBlock{1, 3, imax - 4, imax - 2, 1, 3, jmax - 4, jmax - 2};
  s->par.DT = 0.5;
  s->par.NS = 1;
  s->su.RLH = 2.0;
  s->su.RLG = 1.5;
  return s;
}

// Every file's labelled grids, in order, for a set with and without the
// final grids; rows of the largest build take 28 lines of 80 characters and
// one of 10.
TEST(FieldFiles, SetsLabelsAndRowLayout) {
  for (bool final : {false, true}) {
    auto s = make_state(225, 3);
    s->lp.N2 = 4, s->lp.NU = 4, s->lp.NV = 4;
    FieldRun run;
    field_files(run.f, *s, final);
    struct Expect {
      const char* file;
      std::vector<std::string> labels;
    } files[] = {
        {"eta", {"ETA"}},
        {"h13", {"HRMS"}},
        {"h", {"HAKOU"}},
        {"nwave", {"NWAVE"}},
        {"eavg", final ? std::vector<std::string>{"EAVG", "EAVG2"} : std::vector<std::string>{"EAVG"}},
        {"uvavg", final ? std::vector<std::string>{"UAVG", "VAVG", "UAVG2", "VAVG2"}
                        : std::vector<std::string>{"UAVG", "VAVG"}},
        {"cwavg1", {"AVGCWX", "AVGCWY", "DIRM", "SYUKI", "NDIRC"}},
        {"cwavg2", {"AGCWX2", "AGCWY2", "DIRM2"}},
    };
    for (const Expect& e : files) {
      const std::vector<std::string> lines = run.lines(e.file);
      std::vector<std::string> expected;
      for (const std::string& l : e.labels) expected.push_back(header(l, 225, 3));
      EXPECT_EQ(labels(lines, 3, 29), expected) << e.file << (final ? " final" : "");
      for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k % (1 + 3 * 29) == 0) continue;
        const bool last = (k % (1 + 3 * 29)) % 29 == 0;
        ASSERT_EQ(lines[k].size(), last ? 10u : 80u) << e.file << " line " << k;
      }
    }
  }
}

// The grids as written: scaled heights, the counts, the averages of the
// final set and the mean period in seconds, border cells included.
TEST(FieldFiles, GridValues) {
  auto s = make_state(9, 4);
  s->par.DT = 0.2;
  s->lp.N2 = 8, s->lp.NU = 4, s->lp.NV = 2;
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 9; ++i) {
      s->flow.ETA(i, j) = 0.01 * i - 0.1 * j;
      s->level.SIGMA(i, j) = 0.125 * i;
      s->waves.HMEAN(i, j) = 0.25 * j;
      s->waves.NWAVE(i, j) = 10 * i + j;
      s->level.EAVG(i, j) = -0.001 * i;
      s->level.SUM2(i, j) = 1.0 * i;
      s->velocity.UAVG(i, j) = 0.5;
      s->velocity.VAVG(i, j) = -0.5;
      s->velocity.U2SUM(i, j) = 2.0;
      s->velocity.V2SUM(i, j) = 1.0 * j;
      s->waves.TMEAN(i, j) = 50.0 + i;
    }
  FieldRun run;
  field_files(run.f, *s, true);
  const auto row = [](const std::vector<std::string>& lines, int grid, int j) {
    // grid k (0-based) in the file, row j: 9 values take a line of 8 and one of 1
    const std::size_t first = static_cast<std::size_t>(grid) * (1 + 4 * 2) + 1 + (j - 1) * 2;
    return lines.at(first) + lines.at(first + 1);
  };
  const std::vector<std::string> eta = run.lines("eta"), h13 = run.lines("h13"),
                                 h = run.lines("h"), nwave = run.lines("nwave"),
                                 eavg = run.lines("eavg"), uvavg = run.lines("uvavg"),
                                 cwavg1 = run.lines("cwavg1");
  EXPECT_EQ(row(eta, 0, 1), "  -0.09000  -0.08000  -0.07000  -0.06000  -0.05000  -0.04000  -0.03000  -0.02000  -0.01000");
  EXPECT_EQ(row(h13, 0, 4), "   0.25000   0.50000   0.75000   1.00000   1.25000   1.50000   1.75000   2.00000   2.25000");
  EXPECT_EQ(row(h, 0, 2), "   0.75000   0.75000   0.75000   0.75000   0.75000   0.75000   0.75000   0.75000   0.75000");
  EXPECT_EQ(row(nwave, 0, 3), "        13        23        33        43        53        63        73        83        93");
  EXPECT_EQ(row(eavg, 0, 1), "  -0.00100  -0.00200  -0.00300  -0.00400  -0.00500  -0.00600  -0.00700  -0.00800  -0.00900");
  EXPECT_EQ(row(eavg, 1, 1), "   0.12500   0.25000   0.37500   0.50000   0.62500   0.75000   0.87500   1.00000   1.12500");
  EXPECT_EQ(row(uvavg, 2, 4), "   0.50000   0.50000   0.50000   0.50000   0.50000   0.50000   0.50000   0.50000   0.50000");
  EXPECT_EQ(row(uvavg, 3, 4), "   2.00000   2.00000   2.00000   2.00000   2.00000   2.00000   2.00000   2.00000   2.00000");
  EXPECT_EQ(row(cwavg1, 3, 1), "   5.10000   5.20000   5.30000   5.40000   5.50000   5.60000   5.70000   5.80000   5.90000");
}

// When the statistics never started the averages are quotients by zero.
TEST(FieldFiles, FinalGridsWithoutStatistics) {
  auto s = make_state(9, 4);
  s->level.SUM2(2, 1) = 1.0;
  s->level.SUM2(3, 1) = -1.0;
  FieldRun run;
  field_files(run.f, *s, true);
  const std::vector<std::string> eavg = run.lines("eavg");
  EXPECT_EQ(eavg.at(1 + 4 * 2 + 1).substr(0, 30), "       NaN  Infinity -Infinity");
}

TEST(Direction, Rule) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double a, b, d;
  } cases[] = {
      {-1.0, 0.0, 180.0}, {1.0, -1.0, 315.0}, {0.0, -2.0, 270.0}, {0.0, 0.0, -900.0},
      {0.0, 3.0, 90.0},   {2.0, 0.0, 0.0},    {1.0, 1.0, 45.0},   {-1.0, -1.0, 225.0},
      {-1.0, 1.0, 135.0}, {3.0, std::sqrt(3.0), 30.0},
  };
  for (const Case& c : cases) {
    double d = 12345.0;
    direction_of(c.a, c.b, d);
    EXPECT_NEAR(d, c.d, 1e-6) << "(" << c.a << ", " << c.b << ")";
    EXPECT_EQ(rec::format("(F10.5)", d), rec::format("(F10.5)", c.d));
  }
  for (auto [a, b] : {std::pair{nan, 1.0}, {1.0, nan}, {0.0, nan}, {nan, nan}}) {
    double d = 12.5;
    direction_of(a, b, d);
    EXPECT_EQ(d, 12.5);
  }
}

// A cell without waves for the direction shows 0 in all three grids; one
// whose celerities cancel shows the direction -900.
TEST(MeanCelerity, CountsAndDirections) {
  auto s = make_state(6, 5);
  s->waves.NDIRC(2, 2) = 4;
  s->waves.CXSUM(2, 2) = -4.0;
  s->waves.CYSUM(2, 2) = 0.0;
  s->waves.NDIRC(3, 2) = 2;
  s->waves.CXSUM(3, 2) = 2.0;
  s->waves.CYSUM(3, 2) = -2.0;
  s->waves.NDIRC(4, 2) = 2;  // celerities that cancel
  s->waves.NDIRC(1, 1) = 1;  // border cells count like any other
  s->waves.CYSUM(1, 1) = -2.0;
  s->waves.CXSUM(5, 5) = 7.0;  // no counted wave: the sums are ignored
  s->output.DIRM(5, 5) = 33.0;
  mean_celerity(s->output, s->waves);
  EXPECT_EQ(s->output.AVGCWX(2, 2), -1.0);
  EXPECT_EQ(s->output.DIRM(2, 2), 180.0);
  EXPECT_EQ(s->output.AVGCWY(3, 2), -1.0);
  EXPECT_NEAR(s->output.DIRM(3, 2), 315.0, 1e-6);
  EXPECT_EQ(s->output.DIRM(4, 2), -900.0);
  EXPECT_EQ(s->output.DIRM(1, 1), 270.0);
  EXPECT_EQ(s->output.AVGCWY(1, 1), -2.0);
  EXPECT_EQ(s->output.AVGCWX(5, 5), 0.0);
  EXPECT_EQ(s->output.DIRM(5, 5), 0.0);
}

// A cell with wave motion, mean period T over the mean depth h, and a mean
// flux <eta u> - <eta><u> pointing along theta.
void set_wave_cell(State& s, int i, int j, double dep, double eavg, double tmean_steps,
                   double theta_deg) {
  const double th = theta_deg / 180.0 * 3.14159265;
  s.depths.DEP(i, j) = dep;
  s.level.EAVG(i, j) = eavg;
  s.level.ERMS(i, j) = std::fabs(eavg) + 0.3;
  s.waves.TMEAN(i, j) = tmean_steps;
  s.velocity.UAVG(i, j) = 0.1;
  s.velocity.VAVG(i, j) = -0.2;
  s.velocity.SUMU2(i, j) = (0.05 * std::cos(th) + 0.1 * eavg) * s.lp.NU;
  s.velocity.SUMV2(i, j) = (0.05 * std::sin(th) - 0.2 * eavg) * s.lp.NV;
}

// Physics: the phase speed is the linear one, (2 pi / T)^2 = g k tanh(k h)
// to the tolerance of the wave-length iteration, tends to sqrt(g h) in
// shallow water and to g T / (2 pi) in deep water, and points along the
// mean flux.
TEST(PhaseSpeed, LinearDispersionAlongTheMeanFlux) {
  auto s = make_state(12, 10);
  s->par.DT = 0.1;
  s->lp.NU = 50, s->lp.NV = 60;
  struct Case {
    int i, j;
    double dep, eavg, tmean, theta;
  } cases[] = {
      {3, 3, 10.0, 0.0, 200.0, 10.0},    // T = 10 s over 10 m
      {4, 3, 50.0, -0.1, 160.0, 120.0},  // T = 8 s over 50.1 m
      {5, 3, 0.5, 0.05, 600.0, 225.0},   // shallow: T = 30 s over 0.45 m
      {6, 3, 200.0, 0.0, 80.0, 300.0},   // deep: T = 4 s over 200 m
  };
  for (const Case& c : cases) set_wave_cell(*s, c.i, c.j, c.dep, c.eavg, c.tmean, c.theta);
  phase_speed_mean_flux(s->output, s->depths, s->waves, s->level, s->velocity, s->lp, s->ib,
                        s->par);
  for (const Case& c : cases) {
    const double T = c.tmean * 0.05, h = c.dep - c.eavg;
    const double cx = s->output.AGCWX2(c.i, c.j), cy = s->output.AGCWY2(c.i, c.j);
    const double cp = std::hypot(cx, cy);
    const double k = 6.2831853 / (cp * T);
    const double w = 6.2831853 / T;
    EXPECT_NEAR(w * w / (9.8 * k * std::tanh(k * h)), 1.0, 2e-3) << "cell " << c.i;
    EXPECT_NEAR(s->output.DIRM2(c.i, c.j), c.theta, 1e-6);
    EXPECT_NEAR(std::atan2(cy, cx), std::atan2(std::sin(c.theta / 180.0 * 3.14159265),
                                               std::cos(c.theta / 180.0 * 3.14159265)), 1e-7);
  }
  EXPECT_NEAR(std::hypot(s->output.AGCWX2(5, 3), s->output.AGCWY2(5, 3)), std::sqrt(9.8 * 0.45),
              0.01);
  EXPECT_NEAR(std::hypot(s->output.AGCWX2(6, 3), s->output.AGCWY2(6, 3)), 9.8 * 4.0 / 6.2831853,
              1e-6);
  EXPECT_NEAR(std::hypot(s->output.AGCWX2(3, 3), s->output.AGCWY2(3, 3)), 92.32 / 10.0,
              0.01);  // L = 92.32 m
}

// An irregular sea is represented by 1.2 times its mean period.
TEST(PhaseSpeed, IrregularSeaPeriodFactor) {
  auto s = make_state(12, 10);
  s->par.DT = 0.1;
  s->lp.NU = 10, s->lp.NV = 10;
  set_wave_cell(*s, 5, 5, 10.0, 0.0, 200.0, 30.0);  // 10 s mean period
  set_wave_cell(*s, 6, 5, 10.0, 0.0, 240.0, 30.0);  // 12 s
  phase_speed_mean_flux(s->output, s->depths, s->waves, s->level, s->velocity, s->lp, s->ib,
                        s->par);
  const double regular = s->output.AGCWX2(6, 5);
  EXPECT_GT(regular, s->output.AGCWX2(5, 5));
  s->par.NS = 300;
  phase_speed_mean_flux(s->output, s->depths, s->waves, s->level, s->velocity, s->lp, s->ib,
                        s->par);
  EXPECT_NEAR(s->output.AGCWX2(5, 5), regular, 1e-12);
}

// Where the speed is 0: outside IS..IE x JS..JE, without surface variance,
// without a direction, without a positive mean depth, without counted waves,
// and before the velocity statistics started (which keeps MX, MY, DIRM2).
TEST(PhaseSpeed, CellsWithoutSpeed) {
  auto s = make_state(12, 10);
  s->ib = IndexBlock{2, 3, 8, 10, 2, 3, 7, 8};
  s->par.DT = 0.1;
  s->lp.NU = 10, s->lp.NV = 10;
  for (int j = 1; j <= 10; ++j)
    for (int i = 1; i <= 12; ++i) set_wave_cell(*s, i, j, 5.0, 0.0, 100.0, 45.0);
  s->level.ERMS(3, 3) = 0.2, s->level.EAVG(3, 3) = -0.2;                        // ERMS^2 = EAVG^2
  s->velocity.SUMU2(4, 3) = s->velocity.UAVG(4, 3) * s->level.EAVG(4, 3) * 10;  // no mean flux
  s->velocity.SUMV2(4, 3) = s->velocity.VAVG(4, 3) * s->level.EAVG(4, 3) * 10;
  set_wave_cell(*s, 5, 3, 5.0, 5.0, 100.0, 45.0);  // h = DEP - EAVG = 0
  set_wave_cell(*s, 6, 3, 5.0, 6.0, 100.0, 45.0);  // h < 0
  s->waves.TMEAN(7, 3) = 0.0;                      // no counted wave
  phase_speed_mean_flux(s->output, s->depths, s->waves, s->level, s->velocity, s->lp, s->ib,
                        s->par);
  for (int j = 1; j <= 10; ++j)
    for (int i = 1; i <= 12; ++i) {
      const bool border = i < 2 || i > 10 || j < 2 || j > 8;
      const bool none = border || (j == 3 && i >= 3 && i <= 7);
      EXPECT_EQ(s->output.AGCWX2(i, j) == 0.0, none) << i << "," << j;
      EXPECT_EQ(s->output.AGCWY2(i, j) == 0.0, none) << i << "," << j;
      if (border) {
        EXPECT_EQ(s->output.DIRM2(i, j), 0.0);
        EXPECT_EQ(s->output.MX(i, j), 0.0);
      }
    }
  EXPECT_EQ(s->output.DIRM2(4, 3), -900.0);
  EXPECT_NEAR(s->output.DIRM2(5, 3), 45.0, 1e-6);

  s->output.DIRM2(6, 6) = 77.0;
  s->output.MX(6, 6) = 1.5;
  s->lp.NV = 0;
  phase_speed_mean_flux(s->output, s->depths, s->waves, s->level, s->velocity, s->lp, s->ib,
                        s->par);
  EXPECT_EQ(s->output.AGCWX2(6, 6), 0.0);
  EXPECT_EQ(s->output.DIRM2(6, 6), 77.0);
  EXPECT_EQ(s->output.MX(6, 6), 1.5);
}

// The border of "cwavg2" as written.
TEST(PhaseSpeed, BorderCellsWrittenAsZero) {
  auto s = make_state(9, 6);
  s->ib = IndexBlock{1, 3, 5, 7, 2, 3, 4, 5};
  s->lp.NU = 10, s->lp.NV = 10;
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 9; ++i) set_wave_cell(*s, i, j, 5.0, 0.0, 100.0, 30.0);
  FieldRun run;
  field_files(run.f, *s, false);
  const std::vector<std::string> lines = run.lines("cwavg2");
  const std::string zero = "   0.00000";
  std::string zeros8;
  for (int k = 0; k < 8; ++k) zeros8 += zero;
  for (int g = 0; g < 3; ++g) {
    const std::size_t base = static_cast<std::size_t>(g) * (1 + 6 * 2) + 1;
    for (int j : {1, 6}) {  // rows outside JS..JE
      EXPECT_EQ(lines[base + (j - 1) * 2], zeros8);
      EXPECT_EQ(lines[base + (j - 1) * 2 + 1], zero);
    }
    // row 2: columns 8 and 9 lie beyond IE, column 1 inside
    EXPECT_EQ(lines[base + 2].substr(70, 10), zero);
    EXPECT_EQ(lines[base + 3], zero);
    EXPECT_NE(lines[base + 2].substr(0, 10), zero);
  }
}

TEST(BreakingCount, WestFacePairs) {
  auto s = make_state(225, 3);
  s->breaking.IBFLAG(1, 1) = 1;
  s->breaking.IBFLAG(2, 1) = 1;
  s->breaking.IBFLAG(5, 1) = 1;
  s->breaking.IBFLAG(225, 2) = 1;
  FieldRun run;
  write_breaking_count(run.f.saiha, s->output, s->breaking);
  const std::vector<std::string> lines = run.lines("saiha");
  ASSERT_EQ(lines.size(), 1u + 3u * 12u);
  EXPECT_EQ(lines[0], header("SAIHA", 225, 3));
  EXPECT_EQ(lines[1].substr(0, 24), " 1.0 2.0 1.0 0.0 1.0 1.0");
  for (int j = 0; j < 3; ++j)
    for (int l = 0; l < 12; ++l) EXPECT_EQ(lines[1 + 12 * j + l].size(), l < 11 ? 80u : 20u);
  EXPECT_EQ(lines[1 + 12 + 11], " 0.0 0.0 0.0 0.0 1.0");  // row 2: cell 225 alone
}

}  // namespace
}  // namespace wt
