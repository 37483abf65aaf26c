// The component file, the representative depth and its prompt, the routing
// of the component set-up and the summary line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "dispersion/wavelength.hpp"
#include "incident/components.hpp"
#include "model/state.hpp"
#include "model/stops.hpp"
#include "record/record.hpp"
#include "support/fixtures.hpp"

namespace {

using wt::State;
using wt::test::TempDir;

const std::string kDryRowsNote = " \x92\x8a\x8f\x6f\x8d\xc0\x95\x57\x82\xf0\x8a\x6d\x94\x46\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2";
const std::string kPrompt =
    " HZ(JC)<=0.0D0 \x91\xe3\x95\x5c\x90\x85\x90\x5b\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2";

// Wave number 2π over the wave length for depth h and period 1/f, the same call the reader is
// expected to make, so tests compare with EXPECT_EQ exactly; f = 0.1 asks for a period of 10.
double wk(double h, double f) { return 6.2831853 / wt::wavlen(h, 1.0 / f); }

// One component record: frequency, amplitude, direction and phase in four 15-column E15.6 fields,
// closed by a newline since the reader takes one record per line.
std::string comp(double f, double a, double th, double ph) {
  return wt::rec::format("(4E15.6)", f, a, th, ph) + "\n";
}

// A state with a sloping generation column, dry at row 30.
struct Fixture {
  // Row j gets depth 4 + 0.04 j (row 92 gives 7.68), and row 30 is made dry. H1 = 10 with HB =
  // 10.5 supplies a boundary depth; NS = -1 lets the tests see the count the file writes into it.
  Fixture() : s(std::make_unique<State>(wt::Capacity{8, 185})) {
    for (int j = 1; j <= s->JMAX; ++j) s->components.HZ(j) = 4.0 + 0.04 * j;
    s->components.HZ(30) = 0.0;
    H1 = 10.0;
    HB = 10.5;
    NS = -1;
  }
  // Declared before the reference members below, so it is built first and their initialisers can
  // dereference it; members initialise in declaration order.
  std::unique_ptr<State> s;
  TempDir dir;
  // What the component file reads (H1, HB) and overwrites (NRP, NS, IWTP, GAMMA).
  double &H1 = s->par.H1, &HB = s->su.HB;
  std::int32_t &NRP = s->su.NRP, &NS = s->par.NS, &IWTP = s->par.IWTP;
  double& GAMMA = s->su.GAMMA;
  std::string out;  // console of the last read

  // Reads file_text as the component file; nullptr: no file at all.
  void read(const std::string* file_text, std::istream* kb = nullptr) {
    // With file_text null nothing is written, so the reader meets a missing file in the fresh
    // temporary directory.
    const std::string path = dir.file("spectdat.in");
    if (file_text) wt::test::write_file(path, *file_text);
    // Capture is ended in the catch as well, so out still holds what was printed before a stop and
    // the next capture starts clean.
    testing::internal::CaptureStdout();
    try {
      wt::RDSPEC(s->components, s->par, s->su, path, kb);
    } catch (...) {
      out = testing::internal::GetCapturedStdout();
      throw;
    }
    out = testing::internal::GetCapturedStdout();
  }
  void read(const std::string& file_text, std::istream* kb = nullptr) { read(&file_text, kb); }
};

// The header gives NS 2, IWTP 3, GAMMA 3.3, and its echo prints GAMMA as "3.". With H1 > 0 every
// filled row 3..JMAX-2 uses the wave number from HB = 10.5, even the dry row 30; rows outside stay
// zero.
TEST(ComponentFile, OneSpectrumWithBoundaryDepth) {
  Fixture x;
  x.read("    1\n    2    3       3.3\n" + comp(0.1, 0.5, 0.2, 1.0) + comp(0.125, 0.25, -0.1, 2.0));
  EXPECT_EQ(x.out, "    2    3        3.\n");
  EXPECT_EQ(x.NRP, 1);
  EXPECT_EQ(x.NS, 2);
  EXPECT_EQ(x.IWTP, 3);
  EXPECT_EQ(x.GAMMA, 3.3);
  State& s = *x.s;
  EXPECT_EQ(s.components.FRN(2), 0.125);
  EXPECT_EQ(s.components.AMPN(1), 0.5);
  EXPECT_EQ(s.components.THN(2), -0.1);
  EXPECT_EQ(s.components.PHN(1), 1.0);
  EXPECT_EQ(s.components.WKN(1), wk(10.5, 0.1));
  for (int j = 3; j <= s.JMAX - 2; ++j) {
    ASSERT_EQ(s.components.WKB(2, j), s.components.WKN(2)) << j;  // also the dry row 30
    ASSERT_EQ(s.components.AMPB(2, j), 0.25);
  }
  for (int j : {1, 2, s.JMAX - 1, s.JMAX})
    EXPECT_EQ(s.components.AMPB(1, j) + s.components.WKB(1, j), 0.0);
}

// With H1 = 0 there is no boundary depth: WKN comes from HZ(92) = 7.68 and each row from its own
// depth. Dry row 30 gets wave number 0 but keeps its amplitude.
TEST(ComponentFile, OneSpectrumFollowsTheRowDepthsWithoutBoundaryDepth) {
  Fixture x;
  x.H1 = 0.0;
  x.HB = 0.5;
  x.read("    1\n    1    1        1.\n" + comp(0.1, 0.5, 0.0, 0.0));
  State& s = *x.s;
  EXPECT_EQ(x.out, "    1    1        1.\n");  // no prompt: HZ(92) is wet
  EXPECT_EQ(s.components.WKN(1), wk(s.components.HZ(92), 0.1));
  EXPECT_EQ(s.components.WKB(1, 30), 0.0);
  EXPECT_EQ(s.components.WKB(1, 31), wk(s.components.HZ(31), 0.1));
  EXPECT_EQ(s.components.WKB(1, 150), wk(s.components.HZ(150), 0.1));
  EXPECT_EQ(s.components.AMPB(1, 30), 0.5);
}

// "1500000" read with six implied decimals is 1.5; "250000" is 0.25.
TEST(ComponentFile, FieldsWithoutDecimalPointHaveSixImpliedDecimals) {
  Fixture x;
  x.read("    1\n    1    1        1.\n        1500000         250000              0        3000000\n");
  EXPECT_EQ(x.s->components.FRN(1), 1.5);
  EXPECT_EQ(x.s->components.AMPN(1), 0.25);
  EXPECT_EQ(x.s->components.PHN(1), 3.0);
}

// A header with 0 components is accepted without any component records after it.
TEST(ComponentFile, HeaderWithoutComponents) {
  Fixture x;
  x.read("    1\n    0    2        1.\n");
  EXPECT_EQ(x.NS, 0);
  EXPECT_EQ(x.s->components.AMPB(1, 10), 0.0);
}

// The three spectra sit at rows 120, 40 and 80 in file order and are sorted by row before use.
TEST(ComponentFile, SeveralSpectraAreSortedAndInterpolated) {
  Fixture x;
  // Rows 120, 40, 80 in file order; the last block's frequencies stand.
  x.read("    3\n"
         "    2    3       3.3  120\n" + comp(0.09, 0.3, 0.0, 0.5) + comp(0.11, 0.1, 0.0, 0.5) +
         "    2    3       3.3   40\n" + comp(0.09, 0.6, 0.0, 0.5) + comp(0.11, 0.2, 0.0, 0.5) +
         "    2    2       1.0   80\n" + comp(0.1, 0.4, 0.1, 0.7) + comp(0.12, 0.3, 0.2, 0.8));
  State& s = *x.s;
  char sorted[3][64];
  // Each spectrum's wave number from its own row and frequency.
  std::snprintf(sorted[0], 64, "    1   40%10.4f%10.4f", 0.6, wk(s.components.HZ(40), 0.09));
  std::snprintf(sorted[1], 64, "    2   80%10.4f%10.4f", 0.4, wk(s.components.HZ(80), 0.1));
  std::snprintf(sorted[2], 64, "    3  120%10.4f%10.4f", 0.3, wk(s.components.HZ(120), 0.09));
  // The headers are echoed in file order, then one line per sorted spectrum: index, row, first
  // amplitude and wave number.
  EXPECT_EQ(x.out, std::string("    2    3        3.  120\n"
                               "    2    3        3.   40\n"
                               "    2    2        1.   80\n") +
                       sorted[0] + "\n" + sorted[1] + "\n" + sorted[2] + "\n");
  EXPECT_EQ(x.NS, 2);
  EXPECT_EQ(x.IWTP, 2);
  EXPECT_EQ(x.GAMMA, 1.0);
  EXPECT_EQ(s.components.FRN(1), 0.1);
  EXPECT_EQ(s.components.THN(2), 0.2);
  EXPECT_EQ(s.components.PHN(2), 0.8);
  // Root of the summed squared amplitudes of component 1 over the three spectra (0.3, 0.6, 0.4),
  // divided by the spectrum count 3.
  EXPECT_NEAR(s.components.AMPN(1), std::sqrt(0.09 + 0.36 + 0.16) / 3.0, 1e-15);
  EXPECT_EQ(s.components.JRP(1), 40);
  EXPECT_EQ(s.components.JRP(3), 120);
  struct Row {
    int j;
    double amp;
  } rows[] = {{3, 0.6}, {39, 0.6}, {40, 0.6}, {60, 0.5}, {79, 0.6 - 0.2 * 39 / 40},
              {80, 0.4}, {100, 0.35}, {119, 0.4 - 0.1 * 39 / 40}, {120, 0.3}, {183, 0.3}};
  for (const Row& r : rows) EXPECT_NEAR(s.components.AMPB(1, r.j), r.amp, 1e-15) << r.j;
  // Wave numbers from each row's own depth though H1 > 0; none in the dry row.
  EXPECT_EQ(s.components.WKB(2, 100), wk(s.components.HZ(100), 0.12));
  EXPECT_EQ(s.components.WKB(2, 30), 0.0);
  EXPECT_EQ(s.components.AMPB(1, 2) + s.components.AMPB(1, 184), 0.0);
}

// Both row-40 spectra are kept in file order, so 0.1 comes before 0.3. Row 40 itself takes the
// second one, and row 60 interpolates from 0.3 to 0.5, giving 0.4.
TEST(ComponentFile, TwoSpectraAtOneRowBoundNoInterval) {
  Fixture x;
  x.read("    3\n"
         "    1    1        1.   40\n" + comp(0.1, 0.1, 0.0, 0.0) +
         "    1    1        1.   80\n" + comp(0.1, 0.5, 0.0, 0.0) +
         "    1    1        1.   40\n" + comp(0.1, 0.3, 0.0, 0.0));
  State& s = *x.s;
  EXPECT_EQ(s.components.AMPP(1, 1), 0.1);  // sorted [40, 40, 80], the first block first
  EXPECT_EQ(s.components.AMPP(1, 2), 0.3);
  EXPECT_EQ(s.components.AMPB(1, 39), 0.1);
  EXPECT_EQ(s.components.AMPB(1, 40), 0.3);
  EXPECT_NEAR(s.components.AMPB(1, 60), 0.4, 1e-15);
  EXPECT_EQ(s.components.AMPB(1, 80), 0.5);
}

// Only the last block's count sets NS. In the second case the one-component block lends component
// 2 amplitude 0, so AMPN(2) = sqrt(0² + 0.4²) / 2 = 0.2.
TEST(ComponentFile, OnlyTheLastBlocksNumberOfComponentsCounts) {
  {
    Fixture x;
    x.read("    2\n"
           "    3    1        1.   40\n" + comp(0.1, 0.2, 0, 0) + comp(0.11, 0.2, 0, 0) + comp(0.12, 0.2, 0, 0) +
           "    2    1        1.   60\n" + comp(0.1, 0.4, 0, 0) + comp(0.11, 0.4, 0, 0));
    EXPECT_EQ(x.NS, 2);
    EXPECT_EQ(x.s->components.AMPB(3, 50), 0.0);
  }
  {
    Fixture x;
    x.read("    2\n"
           "    1    1        1.   40\n" + comp(0.1, 0.2, 0, 0) +
           "    2    1        1.   60\n" + comp(0.1, 0.4, 0, 0) + comp(0.11, 0.4, 0, 0));
    EXPECT_EQ(x.NS, 2);
    EXPECT_NEAR(x.s->components.AMPN(2), 0.4 / 2.0, 1e-15);  // the first block lends it amplitude 0
    EXPECT_EQ(x.s->components.AMPB(2, 40), 0.0);
    EXPECT_EQ(x.s->components.AMPB(2, 60), 0.4);
  }
}

// Each case names the stop type it expects, its message and, for component-file stops, the text
// placed after the path in the report.
TEST(ComponentFile, Refusals) {
  const std::string cannot_read = "   Can not read spectdat.in data";
  const std::string no_spectra =
      " \x93\xfc\x97\xcd\x83\x58\x83\x79\x83\x4e\x83\x67\x83\x8b\x90\x94\x82\xaa\x83\x5b\x83\x8d\x88\xc8"
      "\x89\xba (NRP < 1)";
  const std::string ncmax_plus = wt::rec::format("(2I5,F10.0)", wt::NCMAX + 1, 1, 1.0);
  enum Kind { Component, File, Check };
  struct Case {
    const char* what;
    std::string text;
    Kind kind;
    std::string message;  // "" for the file layer's own
    // A component-file text's report beside it (after the path): the
    // record, the columns and what is wrong.
    std::string report = "";
  } cases[] = {
      {"missing file", "<none>", Component, "   Can not open spectdat.in file",
       ": cannot open for reading (No such file or directory)"},
      {"bad count", "    x\n", Component, cannot_read, ": record 1, columns 1-5: not an integer '    x'"},
      {"bad header", "    1\n    1    1       1.x\n", Component, cannot_read,
       ": record 2, columns 11-20: not a number '       1.x'"},
      {"bad component", "    1\n    1    1        1.\n   0.1000000E+00  zz\n", Component, cannot_read,
       ": record 3, columns 16-30: not a number '0  zz'"},
      {"early end", "    1\n    2    1        1.\n" + comp(0.1, 0.1, 0, 0), File, ""},
      {"empty file", "", File, ""},
      {"blank count", "\n", Check, no_spectra + ": NRP = 0 (spectdat.in, RECORD 1, COLUMNS 1-5)"},
      {"too many components", "    1\n" + ncmax_plus + "\n", Component, cannot_read,
       ": record 2, columns 1-5: NS = 1025 components, more than NCMAX = 1024"},
      {"too many spectra", "  186\n", Component, cannot_read,
       ": record 1, columns 1-5: NRP = 186 spectra, more than JMAX = 185 rows"},
      {"too many components in a block", "    2\n 1025    1        1.   40\n", Component, cannot_read,
       ": record 2, columns 1-5: NS = 1025 components, more than NCMAX = 1024"},
      {"row 0", "    2\n    1    1        1.    0\n", Component, cannot_read,
       ": record 2, columns 21-25: row JRP = 0 outside 1..185"},
      {"row beyond", "    2\n    1    1        1.  186\n", Component, cannot_read,
       ": record 2, columns 21-25: row JRP = 186 outside 1..185"},
      {"row beyond in the second block", "    2\n    1    1        1.   40\n" + comp(0.1, 0.1, 0, 0) +
                                             "    1    1        1.  186\n", Component, cannot_read,
       ": record 4, columns 21-25: row JRP = 186 outside 1..185"},
      {"no spectra", "    0\n", Check, no_spectra + ": NRP = 0 (spectdat.in, RECORD 1, COLUMNS 1-5)"},
      {"negative count", "   -2\n", Check,
       no_spectra + ": NRP = -2 (spectdat.in, RECORD 1, COLUMNS 1-5)"},
      {"dry row", "    2\n    1    1        1.   40\n" + comp(0.1, 0.1, 0, 0) +
                      "    1    1        1.   30\n" + comp(0.1, 0.1, 0, 0),
       Check, "    2   30    0.0000HZ(JRP(NP))<=0.0D0\n" + kDryRowsNote},
  };
  // A fresh fixture per case. Whichever catch clause runs checks that the case expected that kind
  // of stop, and a read that returns is a failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture x;
    try {
      x.read(c.text == "<none>" ? nullptr : &c.text);
      ADD_FAILURE() << "no stop";
    } catch (const wt::ComponentFileStop& e) {
      EXPECT_EQ(c.kind, Component);
      EXPECT_EQ(e.what(), c.message);
      EXPECT_EQ(e.report, x.dir.file("spectdat.in") + c.report);
    } catch (const wt::CheckStop& e) {
      EXPECT_EQ(c.kind, Check);
      EXPECT_EQ(e.what(), c.message);
    } catch (const wt::rec::FileError& e) {
      EXPECT_EQ(c.kind, File) << e.what();
      // Errors from the file layer are checked only for an end-of-file mention, whatever their
      // exact wording.
      EXPECT_NE(std::string(e.what()).find("end of file"), std::string::npos) << e.what();
    }
  }
}

// With H1 = 0 and HZ(92) not above 0, the depth is asked for at the keyboard before the file is
// opened, so even a missing file shows the prompt first.
TEST(ComponentFile, DepthPromptComesBeforeTheFileIsOpened) {
  {
    Fixture x;  // a missing file
    x.H1 = 0.0;
    x.HB = 0.5;
    x.s->components.HZ(92) = 0.0;
    std::istringstream kb("2.5\n");
    EXPECT_THROW(x.read(nullptr, &kb), wt::ComponentFileStop);
    EXPECT_EQ(x.out, kPrompt + "\n");
  }
  {
    Fixture x;  // one spectrum: the depth entered plus HB
    x.H1 = 0.0;
    x.HB = 0.5;
    x.s->components.HZ(92) = -1.0;
    std::istringstream kb("2.5\n");
    x.read("    1\n    1    1        1.\n" + comp(0.1, 0.5, 0.0, 0.0), &kb);
    EXPECT_EQ(x.out, kPrompt + "\n    1    1        1.\n");
    // The entered depth 2.5 plus HB 0.5 gives 3.0 as the depth for the wave number.
    EXPECT_EQ(x.s->components.WKN(1), wk(3.0, 0.1));
  }
  {
    Fixture x;  // several spectra, and no answer at the keyboard
    x.H1 = 0.0;
    x.s->components.HZ(92) = 0.0;
    std::istringstream kb("");
    // An empty keyboard stream ends the read with a file-layer error after the prompt.
    EXPECT_THROW(x.read("    2\n", &kb), wt::rec::FileError);
    EXPECT_EQ(x.out, kPrompt + "\n");
  }
}

// Uniform depth 8 and an infinite FMAX, with H13, T13 and Smax for the routes that build
// components without reading the file.
struct Routing {
  Routing() : s(std::make_unique<State>(wt::Capacity{8, 185})) {
    for (int j = 1; j <= s->JMAX; ++j) s->components.HZ(j) = 8.0;
    s->par.H13 = 1.0;
    s->par.T13 = 8.0;
    s->par.H1 = 8.0;
    s->su.HB = 8.0;
    s->par.Smax = 10.0;
    s->par.FMAX = INFINITY;
  }
  std::unique_ptr<State> s;
  TempDir dir;
  // The console of a run that throws is discarded before rethrowing, so later captures start
  // clean.
  std::string run(int NS, int IWTP) {
    s->par.NS = NS;
    s->par.IWTP = IWTP;
    testing::internal::CaptureStdout();
    try {
      wt::setup_components(s->components, s->par, s->su, dir.file("spectdat.in"), nullptr);
    } catch (...) {
      testing::internal::GetCapturedStdout();
      throw;
    }
    return testing::internal::GetCapturedStdout();
  }
};

// NS 0 does nothing. Five components with IWTP 3 stop with a check message, while IWTP 1 or 2
// builds one spectrum of five components. NS 1 is a single regular wave, and NS -1 reads the file
// and takes NS, IWTP and GAMMA from it.
TEST(ComponentRouting, ByNSAndSpectrumType) {
  {
    Routing r;
    EXPECT_EQ(r.run(0, 3), "");  // no file read, no console, no components
    EXPECT_EQ(r.s->su.NRP, 0);
    EXPECT_EQ(r.s->components.AMPN(1), 0.0);
  }
  {
    Routing r;
    try {
      r.run(5, 3);
      ADD_FAILURE();
    } catch (const wt::CheckStop& e) {
      EXPECT_STREQ(e.what(), " \x90\xac\x95\xaa\x94\x67\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8a\x4f\x95\x94"
                             "\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2: NS = 5"
                             " (calcnd_d, RECORD 4, COLUMNS 1-10) WITH IWTP = 3 (calcnd_d, RECORD 10,"
                             " COLUMNS 11-20)");
    }
  }
  for (int iwtp : {1, 2}) {
    Routing r;
    r.run(5, iwtp);
    EXPECT_EQ(r.s->su.NRP, 1);
    EXPECT_EQ(r.s->par.NS, 5);
    EXPECT_GT(r.s->components.AMPN(5), 0.0);
  }
  {
    Routing r;
    r.run(1, 7);  // one regular wave whatever the type
    EXPECT_EQ(r.s->su.NRP, 1);
    // With H13 = 1.0 this route is expected to give amplitude 0.5.
    EXPECT_EQ(r.s->components.AMPN(1), 0.5);
  }
  {
    Routing r;
    wt::test::write_file(r.dir.file("spectdat.in"), "    1\n    3    3       10.\n" +
                                                        comp(0.1, 0.1, 0, 0) + comp(0.11, 0.1, 0, 0) +
                                                        comp(0.12, 0.1, 0, 0));
    EXPECT_EQ(r.run(-1, 1), "    3    3       10.\n");
    EXPECT_EQ(r.s->par.NS, 3);
    EXPECT_EQ(r.s->par.IWTP, 3);
    EXPECT_EQ(r.s->su.GAMMA, 10.0);
    EXPECT_EQ(r.s->su.NRP, 1);
  }
}

// With H1 > 0 the reference depth HG is HB = 10.5. ALPHA is steps per period over cells per wave
// length: (8 / 0.05) / (WLEN / 2).
TEST(SummaryLine, ReferenceWaveLengthAtTheBoundary) {
  Routing r;
  State& s = *r.s;
  s.mesh.DX = 2.0;
  s.par.DT = 0.05;
  s.par.T13 = 8.0;
  s.par.H1 = 10.0;
  s.su.HB = 10.5;
  testing::internal::CaptureStdout();
  wt::summary_line(s.su, s.components, s.par, s.mesh.DX);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(s.su.HG, 10.5);
  EXPECT_EQ(s.su.WLEN, wt::wavlen(10.5, 8.0));
  char line[80];
  std::snprintf(line, sizeof line, " DX DT ALPHA =%10.5f%10.5f%10.5f\n", 2.0, 0.05,
                (8.0 / 0.05) / (s.su.WLEN / 2.0));
  EXPECT_EQ(out, line);
  // Without a boundary depth row 92 stands for it; dry, ALPHA is not a number.
  s.par.H1 = 0.0;
  s.components.HZ(92) = 6.0;
  testing::internal::CaptureStdout();
  wt::summary_line(s.su, s.components, s.par, s.mesh.DX);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(s.su.HG, 6.0);
  // A dry row 92 gives a wave length that makes ALPHA not a number, printed as NaN in the same
  // field width.
  s.components.HZ(92) = 0.0;
  testing::internal::CaptureStdout();
  wt::summary_line(s.su, s.components, s.par, s.mesh.DX);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " DX DT ALPHA =   2.00000   0.05000       NaN\n");
}

}  // namespace
