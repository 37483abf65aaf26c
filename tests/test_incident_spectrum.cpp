// Synthesis of the component waves: regular wave, equal-energy division,
// cut-off, spreading and phases, per-row tables.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "dispersion/wavelength.hpp"
#include "incident/spectrum.hpp"
#include "model/state.hpp"
#include "model/stops.hpp"
#include "record/file_error.hpp"

namespace {

using wt::State;

// Depth falls by 0.05 per row from 11.95 at row 1, so every row is wet (row 92, the boundary row
// used when H1 is zero, holds 7.4) except row 50, which is set to zero.
std::unique_ptr<State> make_state() {
  auto s = std::make_unique<State>(wt::Capacity{8, 185});
  for (int j = 1; j <= s->JMAX; ++j)
    s->components.HZ(j) = 12.0 - 0.05 * j;  // dry from row 240 on: none
  s->components.HZ(50) = 0.0;               // one dry row
  return s;
}

// FMAX at infinity means no cut-off; HB is the depth passed to CALSPC beside the run parameters,
// and 10.5 here is H1 plus a water level of 0.5.
struct Params {
  double H13 = 2.0, T13 = 8.0, H1 = 10.0, HB = 10.5, THETA = 0.0, Smax = 10.0;
  double FMAX = std::numeric_limits<double>::infinity();
  int NS = 200, IWTP = 1;
  // The synthesis on these parameters; NS comes back lowered by the cut-off.
  void calspc(State& s, std::istream* kb = nullptr) {
    // The fields are written into the state's own RunParams because CALSPC reads them from there
    // and lowers par.NS in place when the cut-off drops components.
    wt::RunParams& par = s.par;
    par.H13 = H13;
    par.T13 = T13;
    par.H1 = H1;
    par.THETA = THETA;
    par.Smax = Smax;
    par.FMAX = FMAX;
    par.NS = NS;
    par.IWTP = IWTP;
    wt::CALSPC(s.components, par, HB, kb);
    NS = par.NS;
  }
};

// Sums a²/2 over the first NS components only, the variance of a sum of sinusoids, so components
// beyond a lowered NS do not count.
double m0(const State& s, int NS) {
  double e = 0.0;
  for (int n = 1; n <= NS; ++n) e += s.components.AMPN(n) * s.components.AMPN(n) / 2.0;
  return e;
}

TEST(Spectrum, TwoComponentDivision) {
  wt::Table<double> FRN(4), AMPN(4);
  wt::SpectrumBands b;
  // The two components sit at the energy midpoints of equal-energy bands: cumulative fractions 1/4
  // and 3/4 give ln 4 and ln 4/3 under the quarter root, and the band boundary at 1/2 gives ln 2.
  wt::FRQDIV(2, 1.0, 10.0, 0.257, 1.03, FRN, AMPN, b);
  const double q = std::pow(1.03, 0.25) / 10.0;
  const double f1 = q / std::pow(std::log(4.0), 0.25), f2 = q / std::pow(std::log(4.0 / 3.0), 0.25);
  const double fb1 = q / std::pow(std::log(2.0), 0.25);
  EXPECT_NEAR(FRN(1), f1, 1e-15);
  EXPECT_NEAR(FRN(2), f2, 1e-15);
  EXPECT_NEAR(b.fb[1], fb1, 1e-15);
  // Each band width is twice the distance from its component to the shared boundary, so the
  // amplitude sqrt(2 S df) uses the spectral density at the component itself.
  EXPECT_NEAR(b.df[1], 2.0 * (fb1 - f1), 1e-15);
  EXPECT_NEAR(b.df[2], 2.0 * (f2 - fb1), 1e-15);
  for (int n = 1; n <= 2; ++n) {
    const double x = FRN(n) * 10.0;
    const double S = 0.257 * 10.0 / std::pow(x, 5) * std::exp(-1.03 / std::pow(x, 4));
    EXPECT_NEAR(b.S[n], S, 1e-12 * S);
    EXPECT_NEAR(AMPN(n), std::sqrt(2.0 * S * b.df[n]), 1e-12);
  }
}

// With FMAX infinite no component is dropped, and the frequencies must rise strictly with n.
TEST(Spectrum, EnergyOfTheDivisionGivesTheSignificantHeight) {
  // m0 of the two spectra is A H13^2 / (4 B); the ratios 4.004 and 3.8 turn
  // its root back into H13.
  struct Case {
    int IWTP;
    double ratio;
  } cases[] = {{1, 4.004}, {2, 3.8}};
  for (const Case& c : cases) {
    auto s = make_state();
    Params r;
    r.IWTP = c.IWTP;
    r.calspc(*s);
    ASSERT_EQ(r.NS, 200);
    EXPECT_NEAR(c.ratio * std::sqrt(m0(*s, r.NS)) / r.H13, 1.0, 0.01) << "IWTP " << c.IWTP;
    for (int n = 2; n <= r.NS; ++n) ASSERT_GT(s->components.FRN(n), s->components.FRN(n - 1));
  }
}

TEST(Spectrum, WaveNumbersAndRowsOfTheSynthesis) {
  auto s = make_state();
  Params r;
  r.NS = 20;
  r.calspc(*s);
  // With H1 positive the boundary depth HB sets one wave number for every component; rows 3 to
  // JMAX-2 copy it, while the two rows at each edge stay zero.
  const double HREP = r.HB;
  for (int n = 1; n <= r.NS; ++n) {
    EXPECT_EQ(s->components.WKN(n), 6.2831853 / wt::wavlen(HREP, 1.0 / s->components.FRN(n)));
    for (int j = 3; j <= s->JMAX - 2; ++j) {
      ASSERT_EQ(s->components.AMPB(n, j), s->components.AMPN(n));
      ASSERT_EQ(s->components.WKB(n, j),
                s->components.WKN(n));  // boundary depth given: one wave number for all rows
    }
    for (int j : {1, 2, s->JMAX - 1, s->JMAX})
      EXPECT_EQ(s->components.AMPB(n, j) + s->components.WKB(n, j), 0.0);
  }
  // Without a boundary depth each row takes its own depth; the dry row none.
  auto t = make_state();
  // H1 = 0 makes WKN use the depth of row 92 (7.4 m) and each row its own depth; the dry row 50
  // gets wave number zero but keeps its amplitude.
  Params u;
  u.NS = 20;
  u.H1 = 0.0;
  u.HB = 0.5;
  u.calspc(*t);
  EXPECT_EQ(t->components.WKN(1),
            6.2831853 / wt::wavlen(t->components.HZ(92), 1.0 / t->components.FRN(1)));
  EXPECT_EQ(t->components.WKB(1, 50), 0.0);
  EXPECT_EQ(t->components.WKB(1, 100),
            6.2831853 / wt::wavlen(t->components.HZ(100), 1.0 / t->components.FRN(1)));
  EXPECT_EQ(t->components.AMPB(1, 50), t->components.AMPN(1));
}

// Phases and directions come from two separate integer streams, and the test pins their states
// after three draws, so any change in draw order or count shows here.
TEST(Spectrum, PhasesAndDirectionsComeFromTheTwoStreams) {
  auto s = make_state();
  Params r;
  r.NS = 3;
  r.calspc(*s);
  EXPECT_EQ(s->components.IRPH, 1550548);
  EXPECT_EQ(s->components.IRDIR, 161172);
  EXPECT_NEAR(s->components.PHN(1), 2.2556414, 5e-8);
  EXPECT_EQ(s->components.PHN(2), 695759 * 3.7748161761392756e-6);
  // The same parameters give the same sea.
  auto t = make_state();
  Params u;
  u.NS = 3;
  u.calspc(*t);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(s->components.THN(n), t->components.THN(n));
}

// A single component is deterministic under both types: frequency 1/T13, amplitude H13/2 = 1.0,
// zero phase, and the streams left at their start states 200 and 100.
TEST(Spectrum, RegularWave) {
  for (int iwtp : {1, 5}) {
    auto s = make_state();
    Params r;
    r.NS = 1;
    r.IWTP = iwtp;
    r.THETA = 30.0;
    r.calspc(*s);
    EXPECT_EQ(r.NS, 1);
    EXPECT_EQ(s->components.FRN(1), 1.0 / 8.0);
    EXPECT_EQ(s->components.AMPN(1), 1.0);
    EXPECT_EQ(s->components.THN(1), 30.0 / 180.0 * 3.14159265);
    EXPECT_EQ(s->components.PHN(1), 0.0);
    EXPECT_EQ(s->components.WKN(1), 6.2831853 / wt::wavlen(10.5, 8.0));
    EXPECT_EQ(s->components.AMPB(1, 3), 1.0);
    EXPECT_EQ(s->components.WKB(1, 50), s->components.WKN(1));  // the dry row too, when H1 > 0
    EXPECT_EQ(s->components.IRPH, 200);
    EXPECT_EQ(s->components.IRDIR, 100);
  }
}

// Type 3 is refused even for a single component, and the stop message names NS and IWTP with the
// record and columns each came from.
TEST(Spectrum, JonswapTypeIsRefusedForEveryNS) {
  for (int ns : {1, 50}) {
    auto s = make_state();
    Params r;
    r.NS = ns;
    r.IWTP = 3;
    testing::internal::CaptureStdout();
    try {
      r.calspc(*s);
      ADD_FAILURE() << "no stop";
    } catch (const wt::CheckStop& e) {
      EXPECT_EQ(std::string(e.what()),
                " JONSWAP\x8c\x5e\x82\xc9\x82\xc2\x82\xa2\x82\xc4\x82\xcd\x81\x43\x90\xac\x95\xaa\x94\x67"
                "\x8d\xec\x90\xac\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\n"
                " \x82\xc9\x82\xe6\x82\xe8\x8d\xec\x90\xac\x82\xb5\x81\x43\x8a\x4f\x95\x94\x93\xfc\x97\xcd"
                "\x82\xc6\x82\xb5\x82\xc4\x8c\x76\x8e\x5a\x82\xf0\x8d\x73\x82\xc1\x82\xc4\x82\xad\x82\xbe"
                "\x82\xb3\x82\xa2: NS = " + std::to_string(ns) +
                    " (calcnd_d, RECORD 4, COLUMNS 1-10) WITH IWTP = 3 (calcnd_d, RECORD 10, COLUMNS"
                    " 11-20)");
    }
    // The two empty lines are printed before the exception leaves CALSPC.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\n");  // two empty lines first
  }
}

TEST(Spectrum, CutOffCases) {
  auto base = make_state();
  Params b;
  b.NS = 10;
  b.calspc(*base);
  const double total = m0(*base, 10);
  // Each call builds a fresh state, so draws and tables from one cut-off cannot leak into the
  // next.
  auto cut_at = [&](double fmax, int& ns) {
    auto s = make_state();
    Params r;
    r.NS = 10;
    r.FMAX = fmax;
    r.calspc(*s);
    ns = r.NS;
    return s;
  };
  int ns;
  // At or above the last component, or infinite: nothing is dropped.
  for (double f : {base->components.FRN(10), 2.0 * base->components.FRN(10),
                   std::numeric_limits<double>::infinity()}) {
    auto s = cut_at(f, ns);
    EXPECT_EQ(ns, 10);
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(s->components.AMPN(n), base->components.AMPN(n));
  }
  // Exactly at a component: it stays; the kept ones carry the whole energy.
  {
    // The comparison is inclusive: FMAX equal to FRN(6) keeps six components, and their amplitudes
    // are scaled up so their energy matches the full ten.
    auto s = cut_at(base->components.FRN(6), ns);
    EXPECT_EQ(ns, 6);
    EXPECT_NEAR(m0(*s, 6) / total, 1.0, 1e-12);
    EXPECT_GT(s->components.AMPN(1), base->components.AMPN(1));
    // Wave numbers are set before the cut, so entries beyond the kept NS still hold values, while
    // the per-row amplitude of a dropped component stays zero.
    EXPECT_EQ(s->components.WKN(9),
              base->components.WKN(9));  // wave numbers were set before the cut
    EXPECT_EQ(s->components.PHY(1, 3), 0.0);
    EXPECT_EQ(s->components.AMPB(7, 10), 0.0);
  }
  // Below the first component, or negative: no components, no draws.
  for (double f : {0.5 * base->components.FRN(1), -1.0}) {
    // With every component cut, no phase or direction is drawn, so both streams stay at their
    // start states.
    auto s = cut_at(f, ns);
    EXPECT_EQ(ns, 0);
    EXPECT_EQ(s->components.IRPH, 200);
    EXPECT_EQ(s->components.IRDIR, 100);
    EXPECT_EQ(s->components.AMPB(1, 10), 0.0);
  }
  // Keeping one component: a random phase and a spread direction.
  {
    // Keeping one component still draws a phase and a direction, unlike the regular wave, and that
    // component alone carries the whole energy.
    auto s = cut_at(base->components.FRN(1), ns);
    EXPECT_EQ(ns, 1);
    EXPECT_EQ(s->components.IRPH, 597550);
    EXPECT_EQ(s->components.IRDIR, 474650);
    EXPECT_NEAR(s->components.AMPN(1) * s->components.AMPN(1) / 2.0 / total, 1.0, 1e-12);
  }
}

// The cut-off rescales zero energy here; the kept amplitudes must come out exactly zero, not NaN.
TEST(Spectrum, SeaWithoutHeightStaysAtRestUnderTheCutOff) {
  auto s = make_state();
  Params r;
  r.NS = 10;
  r.H13 = 0.0;
  r.FMAX = 0.12;
  r.calspc(*s);
  ASSERT_GT(r.NS, 0);
  ASSERT_LT(r.NS, 10);
  for (int n = 1; n <= r.NS; ++n) EXPECT_EQ(s->components.AMPN(n), 0.0);
}

// A dry boundary row with H1 = 0 prompts on stdout and reads a depth from the keyboard stream; HB
// of 0.5 is added, so the typed 7.5 gives the depth 8.0 for the wave number.
TEST(Spectrum, DepthPromptWhenTheBoundaryRowIsDry) {
  auto s = make_state();
  s->components.HZ(92) = 0.0;
  Params r;
  r.NS = 1;
  r.H1 = 0.0;
  r.HB = 0.5;
  std::istringstream kb("7.5\n");
  testing::internal::CaptureStdout();
  r.calspc(*s, &kb);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " HZ(JC)<=0.0D0 \x91\xe3\x95\x5c\x90\x85\x90\x5b\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad"
            "\x82\xbe\x82\xb3\x82\xa2\n");
  EXPECT_EQ(s->components.WKN(1), 6.2831853 / wt::wavlen(8.0, 8.0));
  // Even when the cut-off then leaves nothing, the prompt has been shown.
  auto t = make_state();
  t->components.HZ(92) = -1.0;
  Params u;
  u.NS = 5;
  u.H1 = 0.0;
  u.FMAX = -1.0;
  std::istringstream none("");
  testing::internal::CaptureStdout();
  EXPECT_THROW(u.calspc(*t, &none), wt::rec::FileError);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("HZ(JC)<=0.0D0"), std::string::npos);
}

}  // namespace
