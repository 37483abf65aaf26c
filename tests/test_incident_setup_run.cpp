// The incident-wave set-up through the program: no waves, one regular wave, a
// synthesised spectrum and component files, with the console lines they
// print between the mesh summary and the time loop.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "dispersion/wavelength.hpp"
#include "record/record.hpp"
#include "support/fixtures.hpp"

namespace wt {
namespace {

constexpr int kIMAX = 225, kJMAX = 185;
constexpr double kDX = 5.0, kDT = 0.1, kT13 = 8.0;

const std::string kPrompt =
    " HZ(JC)<=0.0D0 \x91\xe3\x95\x5c\x90\x85\x90\x5b\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\n";
const std::string kMeshTail = "  DX =  5.0\n";

struct Case {
  Case(std::string ns, std::string iwtp, std::string h1, std::string theta = "0.0")
      : NS(std::move(ns)), IWTP(std::move(iwtp)), H1(std::move(h1)), THETA(std::move(theta)) {}
  std::string NS, IWTP, H1, THETA;
  bool dry_row_92 = false;
  std::string component_file;  // written when not empty
  std::string keyboard;
};

std::string control_file(const Case& c) {
  auto f10 = [](const std::string& v) { return std::string(10 - v.size(), ' ') + v; };
  return "  \n  \n" + f10("1.0") + f10("8.0") + f10(c.THETA) + "\n" +  // H13 T13 THETA
         f10(c.NS) + f10("10.0") + f10("0.0") + "\n" +                 // NS Smax TLIMIT
         f10("0.5") + f10(c.H1) + f10("0.05") + "\n" +                 // WL H1 HLIMIT2
         f10("0") + f10("0.6") + f10("0.01") + "\n" +                  // IBRK RB HLIMIT3
         f10("0.001") + f10("0.002") + f10("1.0") + "\n" +             // FF1 FF2 FFHLM
         f10("0.1") + f10("0.1") + f10("0.0") + "\n" +                 // DT TDEL TOUT
         f10("0.0") + f10("0.0") + f10("0.2") + "\n" +                 // TTIN TSVE TEND
         f10("0") + f10(c.IWTP) + "\n";                                // KAISU IWTP
}

// A flat bottom of 10 m (10.5 m with the water level), optionally with a
// land strip across row 92.
std::string grid_file(bool depth, bool dry_row_92) {
  std::string t = rec::format("4I10,F10.0", 1, 12, kIMAX - 12, kIMAX - 2, kDX) + "\n";
  t += rec::format("4I10", 1, 12, kJMAX - 12, kJMAX - 2) + "\n";
  t += rec::format("A20,2I10", "flat", kIMAX, kJMAX) + "\n";
  const std::vector<double> wet(kIMAX, depth ? 10.0 : 0.0), dry(kIMAX, depth ? -1.0 : 0.0);
  for (int j = 1; j <= kJMAX; ++j)
    t += rec::format("8F10.3", std::span<const double>(dry_row_92 && j == 92 ? dry : wet)) + "\n";
  return t;
}

test::RunResult run(const test::TempDir& d, const Case& c) {
  test::write_file(d.file("calcnd_d"), control_file(c));
  test::write_file(d.file("depth_d"), grid_file(true, c.dry_row_92));
  test::write_file(d.file("addfd_d"), grid_file(false, c.dry_row_92));
  test::write_file(d.file("pnt"), "         0\n");
  if (!c.component_file.empty()) test::write_file(d.file("spectdat.in"), c.component_file);
  return test::run_exe(test::exe225(), d.path(), c.keyboard);
}

std::string summary(double depth) {
  const double alpha = (kT13 / kDT) / (wavlen(depth, kT13) / kDX);
  return rec::format("(' DX DT ALPHA =',3F10.5)", kDX, kDT, alpha) + "\n";
}

std::string comp(double f, double a) { return rec::format("(4E15.6)", f, a, 0.0, 0.0) + "\n"; }

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

void expect_setup_block(const test::RunResult& r, const std::string& block) {
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(kMeshTail + block), std::string::npos) << r.out;
  EXPECT_EQ(count(r.out, " DX DT ALPHA ="), 1);
}

TEST(IncidentSetupRun, NoWavesRegularWaveAndSpectrum) {
  // No waves and a spectrum print only the summary line at the boundary depth
  // H1 + WL; a regular wave without H1 takes row 92 of the generation column.
  struct Row {
    const char* what;
    Case c;
    double depth;
  } rows[] = {
      {"no waves", Case{"0", "3", "9.0"}, 9.5},
      {"regular wave", Case{"1", "5", "0.0", "15.0"}, 10.5},
      {"spectrum", Case{"50", "2", "9.0", "20.0"}, 9.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    test::TempDir d;
    expect_setup_block(run(d, row.c), summary(row.depth));
  }
}

TEST(IncidentSetupRun, OneSpectrumFromTheComponentFile) {
  test::TempDir d;
  Case c{"-1", "1", "9.0"};
  c.component_file = "    1\n    2    3       3.3\n" + comp(0.09, 0.3) + comp(0.11, 0.3);
  // A tabulated shape: the ratios are chosen silently.
  expect_setup_block(run(d, c), "    2    3        3.\n" + summary(9.5));
}

TEST(IncidentSetupRun, SeveralSpectraAfterTheDepthPrompt) {
  test::TempDir d;
  Case c{"-1", "1", "0.0"};
  c.dry_row_92 = true;
  c.keyboard = "3.0\n";
  c.component_file = "    2\n"
                     "    2    3       2.0  150\n" + comp(0.09, 0.3) + comp(0.11, 0.3) +
                     "    2    3       2.0   40\n" + comp(0.09, 0.3) + comp(0.11, 0.3);
  const double wk1 = 6.2831853 / wavlen(10.5, 1.0 / 0.09);
  const std::string block =
      kPrompt + "    2    3        2.  150\n    2    3        2.   40\n" +
      rec::format("(2I5,2F10.4)", 1, 40, 0.3, wk1) + "\n" +
      rec::format("(2I5,2F10.4)", 2, 150, 0.3, wk1) + "\n" +
      " DX DT ALPHA =   5.00000   0.10000       NaN\n" +  // row 92 is dry
      // Two equal components 0.02 Hz apart: kappa = cos(pi 10 0.02) = 0.81.
      "\x83\xc8= 0.81  RLH= 3.95  RLG= 1.58\n";
  expect_setup_block(run(d, c), block);
}

TEST(IncidentSetupRun, StopsOfTheComponentSetUp) {
  struct Row {
    const char* what;
    Case c;
    int status;
    std::string tail;
  } rows[] = {
      {"spectrum of type 3", Case{"5", "3", "9.0"}, 1,
       " \x90\xac\x95\xaa\x94\x67\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8a\x4f\x95\x94\x93\xfc\x97\xcd\x82\xb5"
       "\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2: NS = 5 (calcnd_d, RECORD 4, COLUMNS 1-10) WITH"
       " IWTP = 3 (calcnd_d, RECORD 10, COLUMNS 11-20)\n"},
      {"missing component file", Case{"-1", "1", "9.0"}, 2, "   Can not open spectdat.in file\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    test::TempDir d;
    const test::RunResult r = run(d, row.c);
    EXPECT_EQ(r.status, row.status);
    ASSERT_GE(r.out.size(), row.tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - row.tail.size()), row.tail);
    // The prepared grids are out; nothing else has been written.
    EXPECT_GT(test::read_file(d.file("depth2")).size(), 0u);
    EXPECT_GT(test::read_file(d.file("fd")).size(), 0u);
    EXPECT_EQ(test::read_file(d.file("eta")), "");
  }
}

}  // namespace
}  // namespace wt
