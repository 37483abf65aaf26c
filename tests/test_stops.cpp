// The ways a run ends, through the program: each case is a small run that
// once ended badly (status 0 on garbage, a crash, a hang) and now stops with
// its status and its one message, or, for the healthy cases, runs to its end.
// Statuses: 1 own check, 2 file layer, 3 unstable run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "record/record.hpp"
#include "support/fixtures.hpp"
#include "support/run_inputs.hpp"

namespace wt {
namespace {

namespace fs = std::filesystem;
using test::Control;
using test::TempDir;

constexpr int kJMAX = 185;

// The geometry of a case: the index block (its east and north ends two cells
// inside the capacity), the cell size and the still-water depth of each cell
// (zero or negative: land).
struct Area {
  int imax = 124;
  std::string dx = "1.0";
  int IS = 1, I0 = 11, I1 = 0, JS = 1, J0 = 3, J1 = 5;  // I1 = 0: IE
  std::function<double(int, int)> depth = [](int, int) { return -1.0; };
};

std::string grid_text(const Area& a, bool damping) {
  const int ie = a.imax - 2, je = kJMAX - 2;
  std::string t = rec::format("4I10", a.IS, a.I0, a.I1 ? a.I1 : ie, ie) + test::col10(a.dx) + "\r\n";
  t += rec::format("4I10", a.JS, a.J0, a.J1, je) + "\r\n";
  t += rec::format("A20,2I10", damping ? "no damping" : "depths", a.imax, kJMAX) + "\r\n";
  std::vector<double> row(static_cast<std::size_t>(a.imax));
  for (int j = 1; j <= kJMAX; ++j) {
    for (int i = 1; i <= a.imax; ++i) row[i - 1] = damping ? 0.0 : a.depth(i, j);
    // One row: lines of eight values, each record ending in CR LF.
    for (char ch : rec::format("8F10.4", std::span<const double>(row)))
      t += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    t += "\r\n";
  }
  return t;
}

// A channel between walls: wet rows jw0..jw1 from column 2 on, a flat bed
// of depth h up to column toe, then a plane beach of slope 1:s at cells of
// size dx.
std::function<double(int, int)> channel(int jw0, int jw1, double h, int toe, double s, double dx) {
  return [=](int i, int j) {
    if (j < jw0 || j > jw1 || i < 2) return -1.0;
    const double d = i <= toe ? h : h - (i - toe) * dx / s;
    return d > 0.00005 ? std::round(d * 1e4) / 1e4 : -1.0;
  };
}

// Standard output as lines, and its last line.
std::string last_line(const std::string& text) {
  std::string t = text;
  if (!t.empty() && t.back() == '\n') t.pop_back();
  return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
}

struct Stop {
  const char* what;
  std::function<void(Control&, Area&)> set;
  int status;
  // The stop's message (the last console line for statuses 0, 1 and 3, the
  // report on standard error for status 2): its start and its end.
  std::string head, tail = "";
  // Applied to the laid-out case directory before the run.
  std::function<void(const std::string& dir)> alter = nullptr;
  std::string keyboard = "/dev/null";  // standard input of the run
  bool setup_files = false;  // "depth2" and "fd" are written before the stop
};

// Runs exe in dir with standard input from the file `in`.
test::RunResult run_in(const std::string& exe, const std::string& dir, const std::string& in) {
  const std::string out = dir + "/.stdout", err = dir + "/.stderr";
  const std::string cmd = "cd '" + dir + "' && '" + exe + "' <'" + in + "' >'" + out + "' 2>'" + err + "'";
  const int rc = std::system(cmd.c_str());
  test::RunResult r;
  r.status = (rc != -1 && WIFEXITED(rc)) ? WEXITSTATUS(rc) : -1;
  r.out = test::read_file(out);
  r.err = test::read_file(err);
  return r;
}

// A shallow-water flume of the laboratory: 0.36 m deep, a 1:34.26 beach,
// cells of 7 cm, two wet rows between walls, a regular 1.67 s wave of 6.86 cm
// with breaking on.
void spilling_flume(Control& c, Area& a) {
  a.imax = 225;
  a.dx = "0.07";
  a.depth = channel(3, 4, 0.36, 12, 34.26, 0.07);
  c.NS = "1";
  c.H13 = "0.0686";
  c.T13 = "1.67";
  c.H1 = "0.36";
  c.IBRK = "1";
  c.TTIN = "3.34";
  c.TSVE = "0.0";
}

// A flat basin of 10 m, cells of 1 m, a regular 6 s wave.
void flat_basin(Control& c, Area& a) {
  a.depth = [](int i, int j) { return i >= 2 && i <= 121 && j >= 3 && j <= 30 ? 10.0 : -1.0; };
  a.J1 = 30;
  c.NS = "1";
  c.H13 = "0.5";
  c.T13 = "6.0";
  c.H1 = "10.0";
  c.TTIN = "6.0";
  c.TSVE = "0.0";
}

// The channel of a generation-row case: 0.45 m deep, cells of 11 cm, wet
// rows 2..30 between walls, a regular 1 s wave.
void channel_from_row_2(Control& c, Area& a) {
  a.dx = "0.11";
  a.J0 = 2;
  a.J1 = 30;
  a.depth = [](int i, int j) { return i >= 2 && i <= 121 && j >= 2 && j <= 30 ? 0.45 : -1.0; };
  c.NS = "1";
  c.H13 = "0.0464";
  c.T13 = "1.0";
  c.H1 = "0.45";
  c.DT = "0.025";
  c.TTIN = "2.0";
  c.TSVE = "0.0";
  c.TEND = "1.0";
}

// The same channel wet from row `wet0`, depth h, cells of dx, index block
// IS.., JS..J0; a refused case states the cell it names.
std::function<void(Control&, Area&)> generation_channel(int wet0, int JS, int J0, double h = 0.45,
                                                        const char* dx = "0.11", int IS = 1) {
  return [=](Control& c, Area& a) {
    channel_from_row_2(c, a);
    a.dx = dx;
    a.IS = IS;
    a.JS = JS;
    a.J0 = J0;
    a.depth = [=](int i, int j) { return i >= 2 && i <= 121 && j >= wet0 && j <= 30 ? h : -1.0; };
  };
}

const std::string kGenerationCell = " CHECK JS IN depth_d: WET CELL I = 9, J = ";

const Stop kStops[] = {
    // A run whose surface grows without bound levels off at a huge finite
    // value: it is stopped by the bound 10 x the greatest depth.
    {"flat basin at Courant number 2",
     [](Control& c, Area& a) {
       flat_basin(c, a);
       c.DT = "0.2";
       c.TEND = "60.0";
     },
     3, " UNSTABLE RUN: |ETA| EXCEEDS THE BOUND AT NSTEP =", "  BOUND =  0.10000E+03"},
    {"breaking flume at Courant number 2.1",
     [](Control& c, Area& a) {
       spilling_flume(c, a);
       c.DT = "0.08";
       c.TEND = "60.0";
     },
     3, " UNSTABLE RUN: |ETA| EXCEEDS THE BOUND AT NSTEP =", "  BOUND =  0.36000E+01"},
    // A long wave breaking on a beach at too large a step: the breaking disc
    // grows with the blown-up depths; the run still ends at once.
    {"breaking 40 s wave on a 1:40 beach at Courant number 3.5",
     [](Control& c, Area& a) {
       a.dx = "2.0";
       a.depth = channel(3, 6, 5.0, 15, 40.0, 2.0);
       a.J1 = 6;
       c.NS = "1";
       c.H13 = "1.0";
       c.T13 = "40.0";
       c.H1 = "5.0";
       c.IBRK = "1";
       c.TTIN = "40.0";
       c.TSVE = "0.0";
       c.DT = "1.0";
       c.TEND = "2000.0";
     },
     3, " UNSTABLE RUN: |ETA| EXCEEDS THE BOUND AT NSTEP =", "  BOUND =  0.50000E+02"},
    // A healthy run is not stopped: waves of a third of the depth breaking on
    // a beach, crests standing above the still-water depth at the shore line.
    {"healthy breaking run",
     [](Control& c, Area& a) {
       a.dx = "0.1";
       a.depth = channel(3, 4, 0.36, 15, 25.0, 0.1);
       c.NS = "1";
       c.H13 = "0.12";
       c.T13 = "1.67";
       c.H1 = "0.36";
       c.IBRK = "1";
       c.TTIN = "1.67";
       c.TSVE = "5.0";
       c.DT = "0.0167";
       c.TEND = "12.0";
     },
     0, rec::format("(' CHECK',2I20)", 1438, 1436)},
    // Rows 1-2 of the generation columns get no incident wave beside a fully
    // generated row 3: refused in set-up unless a south layer damps them, and
    // in water deeper than 2 DX unless the layer reaches row 8 (J0 >= 9):
    // a layer ending lower lets the jump seed short modes that blow up.
    {"wet generation row 2 without a south layer", channel_from_row_2, 1,
     kGenerationCell + "2 IN THE GENERATION COLUMNS 9..12 BELOW ROW 3, OUTSIDE A SOUTH LAYER,"
                       " DEPTH 0.450 OVER 2 DX = 0.220, NEEDS A SOUTH LAYER UP TO ROW 8: J0 >= 9"
                       " (J0 = 2)"},
    {"shallow generation row 2 without a south layer", generation_channel(2, 1, 2, 0.45, "0.5"),
     1,
     kGenerationCell + "2 IN THE GENERATION COLUMNS 9..12 BELOW ROW 3, OUTSIDE A SOUTH LAYER,"
                       " NEEDS A SOUTH LAYER OF 2 ROWS OR MORE OVER IT: J0 >= 3 (J0 = 2)"},
    // Without the check this run ends with status 3 at 34.15 s (a 2-row
    // layer damps row 1 only; row 2 is its undamped innermost row).
    {"wet generation rows 1-2 over a 2-row south layer, 4 DX deep",
     [](Control& c, Area& a) {
       generation_channel(1, 1, 3)(c, a);
       c.TEND = "40.0";
     },
     1,
     kGenerationCell + "1 IN THE GENERATION COLUMNS 9..12 BELOW ROW 3, DEPTH 0.450 OVER 2 DX ="
                       " 0.220, NEEDS A SOUTH LAYER UP TO ROW 8: J0 >= 9 (J0 = 3)"},
    {"wet generation rows 1-2 in a south layer to row 7", generation_channel(1, 1, 8), 1,
     kGenerationCell + "1 IN THE GENERATION COLUMNS 9..12 BELOW ROW 3, DEPTH 0.450 OVER 2 DX ="
                       " 0.220, NEEDS A SOUTH LAYER UP TO ROW 8: J0 >= 9 (J0 = 8)"},
    {"wet generation rows 1-2 in a south layer to row 8", generation_channel(1, 1, 9), 0,
     rec::format("(' CHECK',2I20)", 80, 80)},
    {"wet generation row 2 in a south layer",
     [](Control& c, Area& a) {
       channel_from_row_2(c, a);
       a.J0 = 9;
     },
     0, rec::format("(' CHECK',2I20)", 80, 80)},
    // With JS = 2 row 1 lies outside the block, but its wet generation
    // cells still stand beside row 2 and count by their depth.
    {"JS 2, wet generation row 1 under a south layer to row 7", generation_channel(1, 2, 8), 1,
     kGenerationCell + "1 IN THE GENERATION COLUMNS 9..12 BELOW ROW 3, DEPTH 0.450 OVER 2 DX ="
                       " 0.220, NEEDS A SOUTH LAYER UP TO ROW 8: J0 >= 9 (J0 = 8)"},
    {"JS 2, wet generation row 1 under a south layer to row 8", generation_channel(1, 2, 9), 0,
     rec::format("(' CHECK',2I20)", 80, 80)},
    // West of IS a generation cell lies in no layer.
    {"deep generation cell of row 1 west of IS", generation_channel(1, 1, 9, 0.45, "0.11", 10), 1,
     kGenerationCell + "1 IN THE GENERATION COLUMNS 9..12 BELOW ROW 3, DEPTH 0.450 OVER 2 DX ="
                       " 0.220, WEST OF THE INDEX BLOCK, NEEDS IS <= 9 (IS = 10)"},
    {"deep generation cells of rows 1-2 from IS on", generation_channel(1, 1, 9, 0.45, "0.11", 9),
     0, rec::format("(' CHECK',2I20)", 80, 80)},
    // The depth bound: 2 DX passes over a 2-row layer, a centimetre more not.
    {"generation rows 1-2 2 DX deep over a 2-row south layer",
     generation_channel(1, 1, 3, 0.45, "0.225"), 0, rec::format("(' CHECK',2I20)", 80, 80)},
    {"generation rows 1-2 2 DX + 1 cm deep over a 2-row south layer",
     generation_channel(1, 1, 3, 0.46, "0.225"), 1,
     kGenerationCell + "1 IN THE GENERATION COLUMNS 9..12 BELOW ROW 3, DEPTH 0.460 OVER 2 DX ="
                       " 0.450, NEEDS A SOUTH LAYER UP TO ROW 8: J0 >= 9 (J0 = 3)"},
    // A file that is one endless line, and a keyboard answer that never
    // ends, are refused at the bound of a record instead of being read until
    // memory runs out.
    {"depth file on a device that never ends", flat_basin, 2,
     "in/depth_d: record 1: longer than 65536 characters", "",
     [](const std::string& dir) {
       fs::remove(dir + "/in/depth_d");
       fs::create_symlink("/dev/zero", dir + "/in/depth_d");
     }},
    {"keyboard answer that never ends",
     [](Control& c, Area& a) {
       flat_basin(c, a);
       c.H1 = "0.0";  // row 92 of the generation column is dry: the depth is asked for
     },
     2, "keyboard (standard input): no number within the first 65536 characters", "", nullptr,
     "/dev/zero", true},
    // A number beyond the double range is a bad field, not an infinity that
    // runs on until it is reported as an unstable run.
    {"period of 1e999",
     [](Control& c, Area& a) {
       flat_basin(c, a);
       c.T13 = "1e999";
     },
     2, "calcnd_d: record 3, columns 11-20: not a finite number '     1e999'"},
    // A NUL in the output directory once cut every file name at it and sent
    // all fourteen outputs into one file.
    {"NUL in the output directory",
     [](Control& c, Area& a) {
       flat_basin(c, a);
       c.outdir = std::string("out/\0x/", 7);
     },
     2, "calcnd_d: record 2, column 5: control character 0x00 in the output directory"},
    // Extreme but readable step counts: a period of 2e9 half steps, whose
    // averaging window of 30 periods exceeds 32 bits, runs; a run of more
    // steps than NSTEP can count is refused.
    {"time step of 1e-7 s",
     [](Control& c, Area& a) {
       flat_basin(c, a);
       c.T13 = "200.0";
       c.DT = "1.0E-7";
       c.TEND = "1.0E-6";
     },
     0, rec::format("(' CHECK',2I20)", 20, 20)},
    {"period of 1e9 s",
     [](Control& c, Area& a) {
       flat_basin(c, a);
       c.NS = "2";
       c.T13 = "1.0E9";
       c.DT = "0.1";
       c.TEND = "0.4";
     },
     0, rec::format("(' CHECK',2I20)", 8, 8)},
    {"run of 2e9 steps",
     [](Control& c, Area& a) {
       flat_basin(c, a);
       c.DT = "0.5";
       c.TEND = "1.0E9";
     },
     1, " CHECK NEND"},
};

void PrintTo(const Stop& s, std::ostream* os) { *os << s.what; }

class Stops : public testing::TestWithParam<Stop> {};

TEST_P(Stops, StatusAndMessage) {
  const Stop& k = GetParam();
  TempDir d;
  Control c;
  c.indir = "in/";
  c.outdir = "out/";
  Area a;
  k.set(c, a);
  fs::create_directories(d.file("in"));
  fs::create_directories(d.file("out"));
  test::write_file(d.file("calcnd_d"), test::control_text(c));
  test::write_file(d.file("in/depth_d"), grid_text(a, false));
  test::write_file(d.file("in/addfd_d"), grid_text(a, true));
  test::write_file(d.file("in/pnt"), "         0\r\n");

  if (k.alter) k.alter(d.path());
  const test::RunResult r = run_in(test::exe_for(a.imax), d.path(), k.keyboard);
  EXPECT_EQ(r.status, k.status) << r.out << r.err;
  const std::string msg = k.status == 2 ? last_line(r.err) : last_line(r.out);
  EXPECT_TRUE(msg.starts_with(k.head) && msg.ends_with(k.tail))
      << "message: " << msg << "\nexpected: " << k.head << " ... " << k.tail;
  if (k.status == 2) {
    EXPECT_EQ(r.err, msg + "\n") << "one report";
  } else {
    EXPECT_EQ(r.err, "");
  }
  if (k.status == 1 || k.status == 2) {
    // Refused in set-up: no output file holds a record, except the prepared
    // depth and damping grids of a stop after them.
    for (const std::string name : test::kOutputNames) {
      const std::size_t size = test::read_file(d.file("out/" + name)).size();
      if (k.setup_files && (name == "depth2" || name == "fd"))
        EXPECT_GT(size, 0u) << name;
      else
        EXPECT_EQ(size, 0u) << name;
    }
  }
  if (k.status == 3) {
    // Nothing after the stop: no field output; the set-up files stay whole.
    EXPECT_EQ(r.out.find("\n CHECK "), std::string::npos);
    EXPECT_EQ(test::read_file(d.file("out/eta")), "");
    const std::string depth2 = test::read_file(d.file("out/depth2"));
    ASSERT_GE(depth2.size(), 2u);
    EXPECT_EQ(depth2.substr(depth2.size() - 2), "\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Stops, testing::ValuesIn(kStops),
                         [](const testing::TestParamInfo<Stop>& p) {
                           std::string n = p.param.what;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// Lays out a case in d: "in/" holds the three input files, "out/" is empty.
void lay_case(const TempDir& d, const Control& c, const Area& a, const std::string& points) {
  fs::create_directories(d.file("in"));
  fs::create_directories(d.file("out"));
  test::write_file(d.file("calcnd_d"), test::control_text(c));
  test::write_file(d.file("in/depth_d"), grid_text(a, false));
  test::write_file(d.file("in/addfd_d"), grid_text(a, true));
  test::write_file(d.file("in/pnt"), points);
}

// Starts exe in dir as a process of its own, its streams on /dev/null.
pid_t start_run(const std::string& exe, const std::string& dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0), dup2(null, 1), dup2(null, 2);
    if (chdir(dir.c_str()) == 0) execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

std::size_t count_records(const std::string& text) {
  std::size_t n = 0;
  for (std::size_t k = text.find("\r\n"); k != std::string::npos; k = text.find("\r\n", k + 2)) ++n;
  return n;
}

// A run stopped by SIGTERM or SIGINT in the time loop: every file ends in a
// whole record and holds all the writings before the stop, "depth2" and "fd"
// of the set-up among them (they once sat in a write buffer and were cut).
TEST(SignalStop, EveryFileEndsInAWholeRecordWithAllEarlierWritings) {
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    TempDir d;
    Control c;
    c.indir = "in/";
    c.outdir = "out/";
    Area a;
    flat_basin(c, a);
    c.DT = "0.05";
    c.TDEL = "0.5";
    c.TEND = "600.0";  // far beyond the stop
    lay_case(d, c, a, "         2\r\n   20   10\r\n   40   10\r\n");

    const pid_t pid = start_run(test::exe124(), d.path());
    ASSERT_GE(pid, 0);
    // Stop it once "te" shows 10 s of the run: the snapshots of the first
    // period (0 to 6 s) are all written by then.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (count_records(test::read_file(d.file("out/te"))) < 20 &&
           std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(pid, sig);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the signal, status " << status;
    EXPECT_EQ(WTERMSIG(status), sig);

    // Set-up files complete: two index records, the header, 185 rows of 16 lines.
    for (const char* name : {"depth2", "fd"}) {
      const std::string t = test::read_file(d.file(std::string("out/") + name));
      EXPECT_EQ(count_records(t), 3u + 185u * 16u) << name;
      EXPECT_TRUE(t.ends_with("\r\n")) << name;
    }
    // All snapshots of the first period, every 0.3 s from 0.3 s to 6 s: each
    // a header and 27 rows of 111 values in 14 lines.
    const std::string foravs = test::read_file(d.file("out/foravs"));
    EXPECT_EQ(count_records(foravs), 20u * (1 + 27 * 14));
    EXPECT_TRUE(foravs.ends_with("\r\n"));
    // Whole time-series records of 60 characters.
    const std::string te = test::read_file(d.file("out/te"));
    ASSERT_GE(count_records(te), 20u);
    EXPECT_EQ(te.size(), count_records(te) * 62);
    for (const char* name : {"eta", "h", "eavg", "saiha", "eh"})
      EXPECT_EQ(test::read_file(d.file(std::string("out/") + name)), "") << name;
  }
}

// Two runs on one output directory once both ended with status 0, nine of
// the fourteen files holding a mixture of both. Now the second stops at once
// with status 2, naming the directory, and writes nothing: whether the first
// is still running, or the directory is held by any other process.
TEST(OutputLock, ASecondRunOnTheSameOutputDirectoryStopsAndWritesNothing) {
  TempDir d;
  Control c;
  c.indir = "in/";
  c.outdir = "out/";
  Area a;
  flat_basin(c, a);
  c.DT = "0.05";
  c.TEND = "600.0";
  lay_case(d, c, a, "         1\r\n   20   10\r\n");
  const std::string refused =
      "out/: output directory in use by another run (locked); this run writes nothing\n";

  // While a first run is in its time loop.
  const pid_t first = start_run(test::exe124(), d.path());
  ASSERT_GE(first, 0);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (test::read_file(d.file("out/te")).empty() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const test::RunResult second = run_in(test::exe124(), d.path(), "/dev/null");
  kill(first, SIGTERM);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the first run ended on its own";
  EXPECT_EQ(second.status, 2) << second.out;
  EXPECT_EQ(second.err, refused);

  // While another process holds the directory: the old files stay as they
  // are and no missing one is created.
  for (const std::string name : test::kOutputNames) test::write_file(d.file("out/" + name), "OLD\r\n");
  fs::remove(d.file("out/nwave"));
  const int held = open(d.file("out").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  const test::RunResult locked = run_in(test::exe124(), d.path(), "/dev/null");
  close(held);
  EXPECT_EQ(locked.status, 2);
  EXPECT_EQ(locked.err, refused);
  for (const std::string name : test::kOutputNames) {
    if (name == "nwave") continue;
    EXPECT_EQ(test::read_file(d.file("out/" + name)), "OLD\r\n") << name;
  }
  EXPECT_FALSE(fs::exists(d.file("out/nwave")));
}

}  // namespace
}  // namespace wt
