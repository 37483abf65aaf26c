// The control file: directory lines, run parameters with their checks and
// echo, the derived step counts and the refusals of zero counts, and how a
// run ends on a failed check (status 1) or on a file it cannot read (status 2).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/stops.hpp"
#include "run/run.hpp"
#include "setup/control_file.hpp"
#include "support/fixtures.hpp"
#include "support/run_inputs.hpp"

namespace {

using namespace wt;
using wt::test::Basin;
using wt::test::Control;
using wt::test::TempDir;
using wt::test::write_file;

// Bytes from a text of hexadecimal pairs ("28 48 31").
std::string bytes(const std::string& hex) {
  std::string s;
  for (std::size_t k = 0; k + 1 < hex.size(); k += 3)
    s.push_back(static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16)));
  return s;
}

// "(H1=0のとき，造波境界上の実水深を用いて造波します)" in code page 932.
const std::string kNote = bytes(
    "28 48 31 3d 30 82 cc 82 c6 82 ab 81 43 91 a2 94 67 8b ab 8a 45 8f e3 82 cc 8e c0 90 85 90 5b "
    "82 f0 97 70 82 a2 82 c4 91 a2 94 67 82 b5 82 dc 82 b7 29");
const std::string kNoteLines = " " + kNote + "\n\n";
const std::string kNoDirs = "  INPUT  FILES DIR; \n  OUTPUT FILES DIR; \n";

// The program of IMAX = 124 run in-process in directory d on the input set
// of c (and the basin b): its exit status and console.
struct Ran {
  int status;
  std::string out;
};

Ran run_124(const TempDir& d, const Control& c, const Basin& b = Basin{}) {
  wt::test::write_run(d.path(), c, b);
  RunContext ctx;
  ctx.workdir = d.path();
  testing::internal::CaptureStdout();
  const int status = run_program(124, ctx);
  return {status, testing::internal::GetCapturedStdout()};
}

// ---------------------------------------------------------------------------
// Directory lines

TEST(DirectoryLines, CutAtTheFirstPairOfBlanks) {
  struct Case {
    std::string line;
    std::string used;
  };
  const std::string full(150, 'd');
  const Case cases[] = {
      {"/data/run1/in/  input files of run 1", "/data/run1/in/"},
      {"C:\\wave\\in\\  remark", "C:\\wave\\in\\"},
      {"  /data/in/", ""},                          // two blanks first: the working directory
      {"", ""},                                     // an empty line likewise
      {"my data/in/  remark", "my data/in/"},       // one blank stays part of the path
      {"in/", "in/"},                               // a short line is filled with blanks
      {" in/  x", " in/"},                          // a single leading blank stays
      {full, full},                                 // exactly 150 characters: used whole
      {full + "tail", full},                        // a longer line: its first 150
      // No pair within the 150 columns, yet a trailing blank is no part of
      // the name: of the padding, or of the line itself.
      {std::string(149, 'd'), std::string(149, 'd')},
      {std::string(149, 'd') + "  ", std::string(149, 'd')},
      {std::string(149, 'd') + " ", std::string(149, 'd')},
      {std::string(148, 'd'), std::string(148, 'd')},
      {"in/ ", "in/"},
  };
  TempDir d;
  for (const Case& c : cases) {
    write_file(d.file("calcnd_d"), c.line + "\r\n" + c.line + "\r\n");
    rec::InputFile f(d.file("calcnd_d"));
    SetupValues su;
    testing::internal::CaptureStdout();
    read_directory_lines(f, su);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(su.INDIR, c.used) << "line '" << c.line << "'";
    EXPECT_EQ(su.OUTDIR, c.used) << "line '" << c.line << "'";
    EXPECT_EQ(out, "  INPUT  FILES DIR; " + c.used + "\n  OUTPUT FILES DIR; " + c.used + "\n");
  }
}

// A control character in the used part of a directory line would make file
// names no one meant (a NUL cuts them short): a bad field, named by its
// record and column. After the pair of blanks it is a remark and harmless.
TEST(DirectoryLines, ControlCharactersInADirectoryAreBadFields) {
  using namespace std::string_literals;
  struct Case {
    std::string in, out;
    std::string report;  // "" when the lines are accepted
  };
  const Case cases[] = {
      {"in/", "out\0/"s, "record 2, column 4: control character 0x00 in the output directory"},
      {"in\tput/", "out/", "record 1, column 3: control character 0x09 in the input directory"},
      {"in/", "\x7f", "record 2, column 1: control character 0x7F in the output directory"},
      {"in/  \t remark \0"s, "out/  \x1b", ""},
      {"\x83\x66\x81\x5b\x83\x5e/", "out/", ""},  // Shift-JIS bytes are no control characters
  };
  TempDir d;
  for (const Case& c : cases) {
    write_file(d.file("calcnd_d"), c.in + "\r\n" + c.out + "\r\n");
    rec::InputFile f(d.file("calcnd_d"));
    SetupValues su;
    testing::internal::CaptureStdout();
    try {
      read_directory_lines(f, su);
      testing::internal::GetCapturedStdout();
      EXPECT_EQ(c.report, "") << "accepted";
    } catch (const rec::FileError& e) {
      testing::internal::GetCapturedStdout();
      EXPECT_EQ(std::string(e.what()), d.file("calcnd_d") + ": " + c.report);
    }
  }
}

// A directory line of 149 columns once kept the blank of its padding, and
// every output went to "<dir>/ eta". Through the program, with directory
// names of 148, 149 and 150 columns on both lines: the inputs are read from
// the input directory and the fourteen outputs written into the output
// directory under their own names, nothing else.
TEST(DirectoryLines, NamesOfUpTo150ColumnsThroughTheProgram) {
  for (const std::size_t n : {148u, 149u, 150u}) {
    SCOPED_TRACE(n);
    TempDir d;
    Control c;
    c.indir = std::string(n - 1, 'i') + "/";
    c.outdir = std::string(n - 1, 'o') + "/";
    const auto [status, out] = run_124(d, c);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(out.starts_with("  INPUT  FILES DIR; " + c.indir + "\n  OUTPUT FILES DIR; " +
                                c.outdir + "\n"))
        << out.substr(0, 400);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(d.file(c.outdir)))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> want(std::begin(wt::test::kOutputNames),
                                  std::end(wt::test::kOutputNames));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want);
    EXPECT_TRUE(wt::test::read_file(d.file(c.outdir + "eta")).ends_with("\r\n"));
  }
}

// The directory text stands in front of each file name without a separator:
// here it ends in a name prefix, so the run reads "data/in_pnt" and creates
// "res/out_eta".
TEST(DirectoryLines, PutInFrontOfFileNamesWithoutSeparator) {
  TempDir d;
  std::filesystem::create_directory(d.file("data"));
  std::filesystem::create_directory(d.file("res"));
  Control c;
  c.indir = "data/in_";
  c.outdir = "res/out_";
  c.TOUT = "5.0";  // stops at "CHECK TOUT", after every file has been opened
  const auto [status, out] = run_124(d, c);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out,
            "  INPUT  FILES DIR; data/in_\n  OUTPUT FILES DIR; res/out_\n CHECK TOUT: TOUT = 5"
            " (calcnd_d, RECORD 8, COLUMNS 21-30) EXCEEDS TEND = 1 (calcnd_d, RECORD 9, COLUMNS"
            " 21-30)\n");
  for (const char* name : wt::test::kOutputNames)
    EXPECT_TRUE(wt::test::file_exists(d.file(std::string("res/out_") + name))) << name;
}

// ---------------------------------------------------------------------------
// RDCOND

struct Read {
  RunParams par;
  std::string out;  // console
  std::string stop; // text of a failed check, "" when none
};

Read read_control(const Control& c) {
  TempDir d;
  write_file(d.file("calcnd_d"), wt::test::control_text(c));
  rec::InputFile f(d.file("calcnd_d"));
  Read r;
  SetupValues su;
  testing::internal::CaptureStdout();
  try {
    read_directory_lines(f, su);
    RDCOND(f, r.par);
  } catch (const CheckStop& e) {
    r.stop = e.what();
  }
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

TEST(Rdcond, EchoByteForByte) {
  Control c;
  c.indir = "in/  remark";
  c.outdir = "out/";
  c.H13 = "1.5";
  c.T13 = "8.0";
  c.THETA = "-1.25";
  c.NS = "0";
  c.Smax = "10.";
  c.TLIMIT = "0";
  c.WL = "0.5";
  c.H1 = "2";
  c.HLIMIT2 = "0.05";
  c.IBRK = "1";
  c.RB = "0.6";
  c.HLIMIT3 = "0.1";
  c.FF1 = "0.01";
  c.FF2 = "0.0";
  c.FFHLM = "1.0";
  c.DT = "0.1";
  c.TDEL = "0.5";
  c.TOUT = "0.0";
  c.TTIN = "20.0";
  c.TSVE = "100.0";
  c.TEND = "300.0";
  c.KAISU = "2";
  c.IWTP = "1";
  const Read r = read_control(c);
  EXPECT_EQ(r.stop, "");
  EXPECT_EQ(r.out,
            "  INPUT  FILES DIR; in/\n"
            "  OUTPUT FILES DIR; out/\n"
            "  H13 = 1.50s  T13 = 8.00s  \x83\xc6 =-1.25  Smax =   10.0  TLIMIT= 0.00s\n"
            "  NS =      0\n"
            "  WL =  0.500  H1 =    2.00  HLIMIT2 =   0.050\n"
            "  IBRK =    1  RB =  0.600  HLIMIT3 =   0.100\n"
            "  FF1 =  0.010  FF2 =    0.00  FFHLM =   1.000\n"
            "  DT =  0.100  TDEL =  0.500  TOUT =    300.00\n"
            "  TTIN =   20.00  TSVE =  100.00  TEND =  300.00\n"
            "  KAISU =    2  IWTP =    1\n");
  // TOUT = 0 takes the value of TEND; TLIMIT = 0 gives an infinite cut-off.
  EXPECT_EQ(r.par.TOUT, 300.0);
  EXPECT_EQ(r.par.FMAX, std::numeric_limits<double>::infinity());
  EXPECT_EQ(r.par.RB, 0.6);  // read and echoed unscaled
  EXPECT_EQ(r.par.NS, 0);
  EXPECT_EQ(r.par.IBRK, 1);
  EXPECT_EQ(r.par.KAISU, 2);
  EXPECT_EQ(r.par.THETA, -1.25);
}

TEST(Rdcond, EdgeCasesOfTheParameters) {
  struct Case {
    const char* what;
    Control c;
    std::string stop;
    bool note;
  };
  std::vector<Case> cases;
  auto with = [](auto set) {
    Control c;
    set(c);
    return c;
  };
  cases.push_back({"NS 1000 passes", with([](Control& c) { c.NS = "1000"; }), "", false});
  cases.push_back({"NS 1001", with([](Control& c) { c.NS = "1001"; }),
                   " NS<1000: NS = 1001 (calcnd_d, RECORD 4, COLUMNS 1-10) EXCEEDS 1000", false});
  cases.push_back({"H1 0: note, run goes on", with([](Control& c) { c.H1 = "0"; }), "", true});
  cases.push_back({"H1 -1", with([](Control& c) { c.H1 = "-1"; }),
                   " CHECK H1<0: H1 = -1 (calcnd_d, RECORD 5, COLUMNS 11-20) IS BELOW 0", true});
  cases.push_back({"TOUT 0", with([](Control& c) { c.TOUT = "0"; c.TEND = "12.5"; }), "", false});
  cases.push_back({"negative TLIMIT", with([](Control& c) { c.TLIMIT = "-2.0"; }), "", false});
  for (const Case& k : cases) {
    const Read r = read_control(k.c);
    EXPECT_EQ(r.stop, k.stop) << k.what;
    const std::string head = kNoDirs + (k.note ? kNoteLines : "");
    EXPECT_EQ(r.out.substr(0, head.size()), head) << k.what;
    if (k.stop.empty()) {
      EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2 + (k.note ? 2 : 0) + 8) << k.what;
    } else {
      EXPECT_EQ(r.out, head) << k.what;  // the check's own text is the program's to print
    }
  }
  EXPECT_NE(read_control(cases[0].c).out.find("\n  NS =   1000\n"), std::string::npos);
  const Read tout = read_control(cases[4].c);
  EXPECT_EQ(tout.par.TOUT, 12.5);
  EXPECT_NE(tout.out.find("TOUT =     12.50\n"), std::string::npos) << tout.out;
  EXPECT_EQ(read_control(cases[5].c).par.FMAX, -0.5);
}

// Every check: its text on the console, in order, and exit status 1.
TEST(Rdcond, EveryCheckStopsWithStatusOne) {
  struct Case {
    std::string text;
    bool note;
    void (*set)(Control&);
  };
  const Case cases[] = {
      {"NS<1000: NS = 1001 (calcnd_d, RECORD 4, COLUMNS 1-10) EXCEEDS 1000", false,
       [](Control& c) { c.NS = "1001"; }},
      // The first check wins.
      {"NS<1000: NS = 5000 (calcnd_d, RECORD 4, COLUMNS 1-10) EXCEEDS 1000", false,
       [](Control& c) { c.NS = "5000"; c.WL = "-1"; }},
      {"CHECK WL: WL = -0.1 (calcnd_d, RECORD 5, COLUMNS 1-10) IS BELOW 0", false,
       [](Control& c) { c.WL = "-0.1"; }},
      {"CHECK H1<0: H1 = -1 (calcnd_d, RECORD 5, COLUMNS 11-20) IS BELOW 0", true,
       [](Control& c) { c.H1 = "-1"; }},
      {"CHECK HLIMIT2: HLIMIT2 = 0 (calcnd_d, RECORD 5, COLUMNS 21-30) IS NOT ABOVE 0", false,
       [](Control& c) { c.HLIMIT2 = "0"; }},
      {"CHECK HLIMIT2: HLIMIT2 = -1 (calcnd_d, RECORD 5, COLUMNS 21-30) IS NOT ABOVE 0", true,
       [](Control& c) { c.H1 = "0"; c.HLIMIT2 = "-1"; }},
      {"CHECK DT: DT = 0 (calcnd_d, RECORD 8, COLUMNS 1-10) IS NOT ABOVE 0", false,
       [](Control& c) { c.DT = "0"; }},
      {"CHECK DT: DT = -0.1 (calcnd_d, RECORD 8, COLUMNS 1-10) IS NOT ABOVE 0", false,
       [](Control& c) { c.DT = "-0.1"; c.IWTP = "0"; }},
      {"CHECK IWTP: IWTP = 0 (calcnd_d, RECORD 10, COLUMNS 11-20) IS BELOW 1", false,
       [](Control& c) { c.IWTP = "0"; }},
      {"CHECK KAISU: KAISU = -1 (calcnd_d, RECORD 10, COLUMNS 1-10) IS BELOW 0", false,
       [](Control& c) { c.KAISU = "-1"; }},
      {"CHECK TOUT: TOUT = 5 (calcnd_d, RECORD 8, COLUMNS 21-30) EXCEEDS TEND = 1 (calcnd_d,"
       " RECORD 9, COLUMNS 21-30)",
       false, [](Control& c) { c.TOUT = "5.0"; c.TEND = "1.0"; }},
  };
  for (const Case& k : cases) {
    TempDir d;
    Control c;
    k.set(c);
    const auto [status, out] = run_124(d, c);
    EXPECT_EQ(status, 1) << k.text;
    EXPECT_EQ(out, kNoDirs + (k.note ? kNoteLines : "") + " " + k.text + "\n") << k.text;
  }
}

// ---------------------------------------------------------------------------
// Derived values

TEST(DerivedValues, StepCountsAndSetUpValues) {
  struct Case {
    double DT, T13, TEND, TDEL, TSVE;
    std::int32_t NPER, NEND, NDEL, NSVE, NFOR;
    const char* stop;
  };
  const Case cases[] = {
      {0.1, 8.0, 10.05, 0.0999, 100.0, 160, 200, 2, 2000, 8, ""},
      {0.1, 8.0, 10.0, 0.5, 0.0, 160, 200, 10, 0, 8, ""},
      {0.1, 8.0, 0.095, 0.5, 0.0, 160, 2, 10, 0, 8, ""},  // TEND = 0.95 DT: one full step
      {0.1, 2.0, 1.0, 0.3, 0.3, 40, 20, 6, 6, 2, ""},     // 0.3/0.1 = 2.9999999999999996
      // The addends are the single-precision 0.1 and 0.001 widened to double:
      // with the double values these counts would be 0.
      {0.1, 8.0, 0.08999999995, 0.099899999997, 0.0, 160, 2, 2, 0, 8, ""},
      // Zero counts are refused right after the derivation.
      {0.1, 0.085, 1.0, 0.5, 0.0, 0, 20, 10, 0, 0, " CHECK NPER"},
      {0.1, -1.0, 1.0, 0.5, 0.0, -18, 20, 10, 0, 0, " CHECK NPER"},
      {0.1, 8.0, 0.05, 0.5, 0.0, 160, 0, 10, 0, 8, " CHECK NEND"},
      {0.1, 1.0, 1.0, 0.5, 0.0, 20, 20, 10, 0, 0, " CHECK NFOR"},  // (1/20)/0.1 + 0.001 < 1
      // A negative count once ran one pass (NEND) and ended with status 0.
      {0.1, 8.0, -1.0, 0.5, 0.0, 160, -18, 10, 0, 8, " CHECK NEND"},
      {0.1, 8.0, -0.2, 0.5, 0.0, 160, -2, 10, 0, 8, " CHECK NEND"},
      {0.1, 8.0, 1.0, 0.5, -1.0, 160, 20, 10, -18, 8, ""},  // a start, no count: from step 1
      {0.1, 8.0, 1.0, 0.0, 0.0, 160, 20, 0, 0, 8, ""},  // NDEL = 0 matters only with points
  };
  for (const Case& k : cases) {
    RunParams p;
    p.DT = k.DT;
    p.T13 = k.T13;
    p.TEND = k.TEND;
    p.TDEL = k.TDEL;
    p.TSVE = k.TSVE;
    SetupValues su;
    std::string stop;
    try {
      derive_setup_values(p, su);
    } catch (const CheckStop& e) {
      stop = e.what();
    }
    const std::string id = "T13 " + std::to_string(k.T13) + " TEND " + std::to_string(k.TEND);
    EXPECT_EQ(stop.substr(0, stop.find(':')), k.stop) << id;
    EXPECT_EQ(su.NPER, k.NPER) << id;
    EXPECT_EQ(su.NEND, k.NEND) << id;
    EXPECT_EQ(su.NDEL, k.NDEL) << id;
    EXPECT_EQ(su.NSVE, k.NSVE) << id;
    EXPECT_EQ(su.NFOR, k.NFOR) << id;
    EXPECT_EQ(snapshot_steps(p), k.NFOR) << id;
  }

  RunParams p;
  p.H13 = 1.5;
  p.T13 = 8.0;
  p.DT = 0.1;
  p.TEND = 10.0;
  p.TSVE = 100.0;
  p.WL = 0.5;
  p.H1 = 2.0;
  p.RB = 0.6;
  p.NS = 0;
  SetupValues su;
  derive_setup_values(p, su);
  EXPECT_EQ(su.DEPMIN, 0.0);
  EXPECT_EQ(su.HDRY, 0.0);
  EXPECT_EQ(su.HB, 2.5);
  EXPECT_EQ(p.RB, 0.6 * 0.8);  // NS read is not 1
  EXPECT_EQ(su.HSTEP, 0.1 * 1.5);
  EXPECT_EQ(su.TSVEND, 108.0);
  EXPECT_EQ(su.TFOR, 0.4);
  EXPECT_EQ(su.DMPA, 2.0);
  EXPECT_EQ(su.ISMTH, 2);
  RunParams one = p;
  one.NS = 1;
  one.RB = 0.6;
  derive_setup_values(one, su);
  EXPECT_EQ(one.RB, 0.6);  // one regular wave: unscaled
}

// A refused count names the quotient it comes from and the two run
// parameters with their places in the control file.
TEST(DerivedValues, RefusedCountsNameTheirQuotientAndInputs) {
  struct Case {
    double DT, T13, TEND;
    const char* text;
  };
  const std::string dt = " AND DT = 0.1 (calcnd_d, RECORD 8, COLUMNS 1-10)";
  const Case cases[] = {
      {0.1, 0.085, 1.0,
       " CHECK NPER: NPER = 2 INT(T13/DT + 0.1) = 0 IS NOT ABOVE 0, FROM T13 = 0.085 (calcnd_d,"
       " RECORD 3, COLUMNS 11-20)"},
      {0.1, 8.0, -1.0,
       " CHECK NEND: NEND = 2 INT(TEND/DT + 0.1) = -18 IS NOT ABOVE 0, FROM TEND = -1 (calcnd_d,"
       " RECORD 9, COLUMNS 21-30)"},
      {0.1, 8.0, 2.0e8,
       " CHECK NEND: TEND/DT = 2E+09 TIME STEPS EXCEED 1E+09, FROM TEND = 2E+08 (calcnd_d, RECORD"
       " 9, COLUMNS 21-30)"},
      {0.1, 1.0, 1.0,
       " CHECK NFOR: NFOR = 2 INT(T13/20/DT + 0.001) = 0 IS NOT ABOVE 0, FROM T13 = 1 (calcnd_d,"
       " RECORD 3, COLUMNS 11-20)"},
  };
  for (const Case& k : cases) {
    RunParams p;
    p.DT = k.DT;
    p.T13 = k.T13;
    p.TEND = k.TEND;
    p.TDEL = 0.5;
    SetupValues su;
    std::string stop;
    try {
      derive_setup_values(p, su);
    } catch (const CheckStop& e) {
      stop = e.what();
    }
    EXPECT_EQ(stop, k.text + dt);
  }
}

// Each refusal of a count of zero or below comes after the echo, with
// status 1: the counts the schedule tests of the time loop divide by.
TEST(DerivedValues, CountsOfZeroOrBelowRefusedWithStatusOne) {
  struct Case {
    const char* text;
    void (*set)(Control&);
    int points = 0;
  };
  const Case cases[] = {
      {" CHECK NPER", [](Control& c) { c.T13 = "0.085"; }},
      {" CHECK NPER", [](Control& c) { c.T13 = "-6.0"; }},
      {" CHECK NEND", [](Control& c) { c.TEND = "0.05"; }},
      {" CHECK NEND", [](Control& c) { c.TEND = "-1.0"; }},
      {" CHECK NFOR", [](Control& c) { c.T13 = "1.0"; }},
      {" CHECK NDEL", [](Control& c) { c.TDEL = "0.05"; }, 2},
      {" CHECK NDEL", [](Control& c) { c.TDEL = "-0.5"; }, 2},
  };
  for (const Case& k : cases) {
    TempDir d;
    Control c;
    k.set(c);
    Basin b;
    b.npnt = k.points;
    const auto [status, out] = run_124(d, c, b);
    EXPECT_EQ(status, 1) << k.text;
    const std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
    EXPECT_TRUE(last.starts_with(std::string(k.text) + ": ")) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2 + 8 + 1) << out;  // directories, echo, text
  }
}

// ---------------------------------------------------------------------------
// The file layer: status 2 and one line on standard error naming the file.

TEST(ControlFileErrors, UnreadableOrShortFileEndsWithStatusTwo) {
  struct Case {
    const char* what;
    Control c;
    std::vector<std::string> removed;  // files and directories taken away before the run
    std::string file;                  // the file the report must name
    std::vector<std::string> parts;    // besides the file name
  };
  Control malformed;
  malformed.H1 = "1.0.0";  // line 5, columns 11-20
  Control short_file;
  short_file.lines = 6;
  Control dirs;
  dirs.indir = "in/";
  dirs.outdir = "out/";
  const Case cases[] = {
      {"malformed field", malformed, {}, "calcnd_d", {"record 5", "columns 11-20", "'     1.0.0'"}},
      {"short file", short_file, {}, "calcnd_d", {"record 7", "end of file"}},
      {"missing point file", dirs, {"in/pnt"}, "in/pnt", {}},
      // The input files are opened in the order depth, damping, points.
      {"all inputs missing", dirs, {"in/pnt", "in/addfd_d", "in/depth_d"}, "in/depth_d", {}},
      {"damping and points missing", dirs, {"in/pnt", "in/addfd_d"}, "in/addfd_d", {}},
      // The output directory is locked after the inputs are opened, before
      // any output file.
      {"no output directory", dirs, {"out"}, "out/", {"cannot open the output directory"}},
  };
  for (const Case& k : cases) {
    TempDir d;
    wt::test::write_run(d.path(), k.c, Basin{});
    for (const std::string& f : k.removed) std::filesystem::remove(d.file(f));
    RunContext ctx;
    ctx.workdir = d.path();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = run_program(124, ctx);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 2) << k.what;
    const std::string opened = ctx.path(k.file);  // the name as the run opened it
    EXPECT_NE(err.find(opened), std::string::npos) << k.what << ": " << err;
    for (const std::string& p : k.parts) EXPECT_NE(err.find(p), std::string::npos) << k.what << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // No check and no echo after the failure.
    EXPECT_EQ(out.find("H13 ="), std::string::npos) << k.what;
  }
}

TEST(ControlFileErrors, MissingControlFile) {
  TempDir d;
  RunContext ctx;
  ctx.workdir = d.path();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = run_program(124, ctx);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(status, 2);
  EXPECT_NE(err.find(ctx.path("calcnd_d")), std::string::npos) << err;
}

// The same through the program itself: its exit status and its streams.
TEST(ControlFileErrors, ThroughTheExecutable) {
  {
    TempDir d;
    Control c;
    c.H1 = "0";
    c.NS = "1001";
    wt::test::write_run(d.path(), c, Basin{});
    const auto r = wt::test::run_exe(wt::test::exe124(), d.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, kNoDirs + " NS<1000: NS = 1001 (calcnd_d, RECORD 4, COLUMNS 1-10) EXCEEDS 1000\n");
    EXPECT_EQ(r.err, "");
  }
  {
    TempDir d;
    Control c;
    c.H1 = "0";
    c.HLIMIT2 = "0";
    wt::test::write_run(d.path(), c, Basin{});
    const auto r = wt::test::run_exe(wt::test::exe166(), d.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, kNoDirs + kNoteLines +
                         " CHECK HLIMIT2: HLIMIT2 = 0 (calcnd_d, RECORD 5, COLUMNS 21-30) IS NOT"
                         " ABOVE 0\n");
  }
  {
    TempDir d;
    Control c;
    c.DT = "0.1x";
    wt::test::write_run(d.path(), c, Basin{});
    const auto r = wt::test::run_exe(wt::test::exe225(), d.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, kNoDirs);
    EXPECT_NE(r.err.find("calcnd_d"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("record 8"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("columns 1-10"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("0.1x"), std::string::npos) << r.err;
  }
}

}  // namespace
