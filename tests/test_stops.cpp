// The ways a run ends, through the program: each case is a small run that
// once ended badly (status 0 on garbage, a crash, a hang) and now stops with
// its status and its one message, or, for the healthy cases, runs to its end.
// Statuses: 1 own check, 2 file layer, 3 unstable run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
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

std::size_t count_records(const std::string& text) {
  std::size_t n = 0;
  for (std::size_t k = text.find("\r\n"); k != std::string::npos; k = text.find("\r\n", k + 2)) ++n;
  return n;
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
  // Put in front of the program in the shell command: a limit, variables.
  std::string shell = "";
  // Outputs are written before the stop: each must end in a whole record.
  bool outputs_written = false;
  // Status 2 with a console text of the program's own: its last line.
  std::string console_tail = "";
  // Further checks of what the run leaves in the case directory.
  std::function<void(const std::string& dir, const std::string& message)> after = nullptr;
  // The point file.
  std::string points = "         0\r\n";
  // Lines of the report on standard error (status 2): one per failed file.
  int report_lines = 1;
};

// Runs exe in dir with standard input from the file `in`, the shell text
// `prefix` in front of it.
test::RunResult run_in(const std::string& exe, const std::string& dir, const std::string& in,
                       const std::string& prefix = "") {
  const std::string out = dir + "/.stdout", err = dir + "/.stderr";
  const std::string cmd = "cd '" + dir + "' && " + prefix + " '" + exe + "' <'" + in + "' >'" +
                          out + "' 2>'" + err + "'";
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
// IS.., JS..J0; rows 1-2 wet from column `west` on (the first generation
// column I0-2 = 9 and west of it when 2, a later column to make the cell a
// refusal names another than the first one scanned).
std::function<void(Control&, Area&)> generation_channel(int wet0, int JS, int J0, double h = 0.45,
                                                        const char* dx = "0.11", int IS = 1,
                                                        int west = 2) {
  return [=](Control& c, Area& a) {
    channel_from_row_2(c, a);
    a.dx = dx;
    a.IS = IS;
    a.JS = JS;
    a.J0 = J0;
    a.depth = [=](int i, int j) {
      return i >= (j <= 2 ? west : 2) && i <= 121 && j >= wet0 && j <= 30 ? h : -1.0;
    };
  };
}

// The refusal of a wet generation cell of rows 1-2 (of the generation
// columns I0-2..I0+1 of I0), up to its needs.
std::string generation_cell(int i, int j, int I0 = 11) {
  return " CHECK JS IN depth_d: WET CELL I = " + std::to_string(i) + ", J = " + std::to_string(j) +
         " OF THE GENERATION COLUMNS " + std::to_string(I0 - 2) + ".." + std::to_string(I0 + 1) +
         " BELOW ROW 3 MUST BE DAMPED BY A SOUTH LAYER UP TO ROW 8 (ROWS JS..J0-1, J0 >= 9): IN A"
         " COLUMN OF I0..I1-1 WHOSE CELL IN ROW J0 IS WET, OR IN THE CORNER OF A WEST LAYER"
         " (COLUMNS IS..I0-1, IS <= I0-2) OR OF AN EAST LAYER (COLUMNS I1..IE, I1 <= IE-1) WHOSE"
         " CELL (I0, J0) OR (I1, J0) IS WET; NEEDS ";
}

// The flat channel of 2 m of a measured blow-up: cells of 1 m, the
// generation column I0 = 21 behind a west edge at IS = 20, an east layer
// from column 101, a south layer to row 8 and 24 rows north of it; rows
// 3-32 wet from column 2, rows 1-2 from column `west12`; a regular 12 s wave.
std::function<void(Control&, Area&)> measured_channel(int IS, int west12) {
  return [=](Control& c, Area& a) {
    a.IS = IS;
    a.I0 = 21;
    a.I1 = 101;
    a.JS = 1;
    a.J0 = 9;
    a.J1 = 32;
    a.depth = [=](int i, int j) {
      return i >= (j <= 2 ? west12 : 2) && i <= 121 && j <= 32 ? 2.0 : -1.0;
    };
    c.NS = "1";
    c.H13 = "0.2";
    c.T13 = "12.0";
    c.H1 = "2.0";
    c.DT = "0.4518";
    c.TTIN = "24.0";
    c.TSVE = "0.0";
    c.TEND = "12.0";
  };
}

// A generation line at the east end of the block, I0 = IE - 1 = 121, with
// the channel of 0.45 m wet in rows 1-30 up to column IE = 122.
std::function<void(Control&, Area&)> east_end_channel(int I1) {
  return [=](Control& c, Area& a) {
    channel_from_row_2(c, a);
    a.I0 = 121;
    a.I1 = I1;
    a.J0 = 9;
    a.depth = [](int i, int j) { return i >= 2 && i <= 122 && j <= 30 ? 0.45 : -1.0; };
  };
}

// A basin of 2 m between walls, cells of 1 m, a regular 6 s wave of 0.1 m;
// statistics and snapshots from the start, 2 s of run.
void wave_basin(Control& c, Area& a) {
  a.depth = [](int i, int j) { return i >= 2 && i <= 121 && j >= 3 && j <= 30 ? 2.0 : -1.0; };
  a.J1 = 30;
  c.NS = "1";
  c.H13 = "0.1";
  c.T13 = "6.0";
  c.H1 = "2.0";
  c.TTIN = "6.0";
  c.TSVE = "0.0";
  c.TEND = "2.0";
}
const std::string kBasinEnd = rec::format("(' CHECK',2I20)", 40, 40);

// The same basin to 20 s with two output points, so that every output but
// "saiha" and "eh" is written during the run.
void wave_basin_20_s(Control& c, Area& a) {
  wave_basin(c, a);
  c.TEND = "20.0";
}
const std::string kTwoPoints = "         2\r\n   20   10\r\n   40   10\r\n";

// Lays out a case in d: "in/" holds the three input files, "out/" is empty.
void lay_case(const TempDir& d, const Control& c, const Area& a, const std::string& points) {
  fs::create_directories(d.file("in"));
  fs::create_directories(d.file("out"));
  test::write_file(d.file("calcnd_d"), test::control_text(c));
  test::write_file(d.file("in/depth_d"), grid_text(a, false));
  test::write_file(d.file("in/addfd_d"), grid_text(a, true));
  test::write_file(d.file("in/pnt"), points);
}


// Case alterations: an output or input replaced by a link, a directory, a
// file of other line ends, a component file.
std::function<void(const std::string&)> link_output(const char* name, std::string target) {
  return [=](const std::string& dir) { fs::create_symlink(target, dir + "/out/" + name); };
}
std::function<void(const std::string&)> cr_line_ends(const char* name) {
  return [=](const std::string& dir) {
    std::string t = test::read_file(dir + "/" + name), cr;
    for (std::size_t k = 0; k < t.size(); ++k)
      if (!(t[k] == '\r' && k + 1 < t.size() && t[k + 1] == '\n')) cr.push_back(t[k] == '\n' ? '\r' : t[k]);
    test::write_file(dir + "/" + name, cr);
  };
}
std::function<void(const std::string&)> component_file(const std::string& text) {
  return [=](const std::string& dir) { test::write_file(dir + "/spectdat.in", text); };
}
void from_component_file(Control& c, Area& a) {
  wave_basin(c, a);
  c.NS = "-1";
}

// The ten columns of cell (i, j) in a grid file of `imax` columns (three
// header records, then each row in lines of eight fields) replaced by `text`.
std::function<void(const std::string&)> grid_field(const char* name, int imax, int i, int j,
                                                   const std::string& text) {
  return [=](const std::string& dir) {
    const std::string path = dir + "/in/" + name;
    std::string t = test::read_file(path);
    const int line = 3 + (j - 1) * ((imax + 7) / 8) + (i - 1) / 8;
    std::size_t at = 0;
    for (int k = 0; k < line; ++k) at = t.find("\r\n", at) + 2;
    t.replace(at + static_cast<std::size_t>((i - 1) % 8) * 10, 10, test::col10(text));
    test::write_file(path, t);
  };
}

// Case B with land west of the generation column: wet from column I0 = 11.
void land_west_of_I0(Control& c, Area& a) {
  wave_basin(c, a);
  a.depth = [](int i, int j) { return i >= 11 && i <= 121 && j >= 3 && j <= 30 ? 2.0 : -1.0; };
}

const std::string kNoWayIn =
    " CHECK I0 IN depth_d: WAVES ENTER THROUGH THE WEST FACE OF COLUMN I0 = 11, SO THE CELLS WEST"
    " OF IT MUST BE WATER: NO ROW OF JS..JE = 3..183 THAT CARRIES A WAVE HAS BOTH I = 10 AND"
    " I = 11 WET";

// The output still the link it was, a device written as it is.
void still_linked(const std::string& dir, const char* name, const char* target) {
  const fs::path p = dir + "/out/" + name;
  ASSERT_TRUE(fs::is_symlink(p)) << name;
  EXPECT_EQ(fs::read_symlink(p), target);
}

// The file-size limit of a run, in bytes (bash's ulimit -f counts KiB).
constexpr std::size_t kFileLimit = 300 * 1024;

// After the failed write of a snapshot at the file-size limit: "foravs" cut
// back to its last whole record, no further (a record is at most 82 bytes),
// holding the records before the one the message names; the set-up files
// complete.
void cut_back_to_the_last_whole_record(const std::string& dir, const std::string& message) {
  const std::size_t at = message.find("record ") + 7;
  const long failed = std::stol(message.substr(at, message.find(' ', at) - at));
  const std::string foravs = test::read_file(dir + "/out/foravs");
  EXPECT_LE(foravs.size(), kFileLimit);
  EXPECT_GT(foravs.size(), kFileLimit - 82);
  EXPECT_TRUE(foravs.ends_with("\r\n"));
  EXPECT_EQ(static_cast<long>(count_records(foravs)), failed - 1);
  for (const char* name : {"depth2", "fd"})
    EXPECT_EQ(count_records(test::read_file(dir + "/out/" + name)), 3u + 185u * 16u) << name;
}

// Runs under the stand-ins for fsync and write, with their variables.
std::string io_fault(const std::string& variables) {
  return std::string("LD_PRELOAD='") + WAVETRANS_IO_FAULT +
         "' ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" " + variables;
}

// Each fsync logged, and one path made to fail with EIO (none when fail is
// empty).
std::string fsync_fault(const std::string& fail) {
  return io_fault("WAVETRANS_TEST_FSYNC_LOG=.fsync-log WAVETRANS_TEST_FSYNC_FAIL='" + fail + "'");
}

// The output files of those names on a disk of `bytes` bytes.
std::string full_disk(long bytes, const std::vector<std::string>& names) {
  std::string disk = std::to_string(bytes);
  for (const std::string& name : names) disk += " " + name;
  return io_fault("WAVETRANS_TEST_DISK='" + disk + "'");
}
const std::vector<std::string> kAllOutputs(std::begin(test::kOutputNames),
                                           std::end(test::kOutputNames));

// The records each output file holds after the case run to its end, its
// snapshots silenced.
std::map<std::string, std::size_t> records_of_a_full_run(
    const std::function<void(Control&, Area&)>& set, const std::string& points) {
  TempDir d;
  Control c;
  c.indir = "in/";
  c.outdir = "out/";
  Area a;
  set(c, a);
  lay_case(d, c, a, points);
  fs::create_symlink("/dev/null", d.file("out/foravs"));
  const test::RunResult r = run_in(test::exe_for(a.imax), d.path(), "/dev/null");
  EXPECT_EQ(r.status, 0) << r.err;
  std::map<std::string, std::size_t> records;
  for (const std::string name : test::kOutputNames)
    if (name != "foravs") records[name] = count_records(test::read_file(d.file("out/" + name)));
  return records;
}

// After failed writes in the last step of the case: the report names the
// files `named`, in this order, each holding the records before the one
// named and ending in a whole record; every other file holds all that the
// run to its end writes to it, the writings of the failed step included,
// except the end files "saiha" and "eh" when the failure stopped the run.
std::function<void(const std::string&, const std::string&)> named_or_complete(
    std::function<void(Control&, Area&)> set, std::string points, std::vector<std::string> named) {
  return [=](const std::string& dir, const std::string& message) {
    std::map<std::string, std::size_t> full = records_of_a_full_run(set, points);
    if (!named.empty()) full["saiha"] = full["eh"] = 0;
    std::map<std::string, long> failed;  // file: the first record not in it
    std::vector<std::string> order;
    std::istringstream lines(message);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t colon = line.find(": cannot write record ");
      if (!line.starts_with("out/") || colon == std::string::npos) continue;
      const std::string name = line.substr(4, colon - 4);
      order.push_back(name);
      failed[name] = std::stol(line.substr(colon + 22));
    }
    EXPECT_EQ(order, named) << message;
    for (const auto& [name, records] : full) {
      const std::string text = test::read_file(dir + "/out/" + name);
      EXPECT_TRUE(text.empty() || text.ends_with("\r\n")) << name;
      if (failed.count(name)) {
        EXPECT_EQ(static_cast<long>(count_records(text)), failed[name] - 1) << name;
        EXPECT_LT(count_records(text), records) << name;
      } else {
        EXPECT_EQ(count_records(text), records) << name << " holds fewer records, unnamed";
      }
    }
  };
}

// A normal end has handed every output file to the disk, then the output
// directory, whose entries name the files.
void every_output_synced(const std::string& dir, const std::string&) {
  std::vector<std::string> synced;
  std::istringstream log(test::read_file(dir + "/.fsync-log"));
  for (std::string line; std::getline(log, line);) synced.push_back(line);
  const std::string out = fs::canonical(dir + "/out").string();
  for (const std::string name : test::kOutputNames)
    EXPECT_NE(std::find(synced.begin(), synced.end(), out + "/" + name), synced.end()) << name;
  ASSERT_FALSE(synced.empty());
  EXPECT_EQ(synced.back(), out) << "the directory last";
}

// An input of the case kept aside before the run, and the check after it
// that the input is still the same file with the same bytes.
std::function<void(const std::string&)> keep_input(const std::string& input,
                                                   std::function<void(const std::string&)> link) {
  return [=](const std::string& dir) {
    test::write_file(dir + "/.kept", test::read_file(dir + "/" + input));
    link(dir);
  };
}
std::function<void(const std::string&, const std::string&)> input_unchanged(
    const std::string& input) {
  return [=](const std::string& dir, const std::string&) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir + "/" + input))) << input;
    EXPECT_EQ(test::read_file(dir + "/" + input), test::read_file(dir + "/.kept")) << input;
  };
}
std::string input_refused(const std::string& output, const std::string& input) {
  return "out/" + output + ": the same file as the input " + input +
         ": an output must not overwrite an input of the run";
}
// Case B with the output a symbolic or a hard link to the input.
Stop output_is_input(const char* what, const char* output, const char* input, bool hard) {
  auto link = [=](const std::string& dir) {
    if (hard)
      fs::create_hard_link(dir + "/" + input, dir + "/out/" + output);
    else
      link_output(output, std::string("../") + input)(dir);
  };
  return {.what = what,
          .set = wave_basin,
          .status = 2,
          .head = input_refused(output, input),
          .alter = keep_input(input, link),
          .after = input_unchanged(input)};
}

// A command run in the case directory before the first time-series record
// is written (at 0.5 s, after the set-up files and the first snapshots).
std::string before_first_series(const std::string& command) {
  return io_fault("WAVETRANS_TEST_BEFORE_WRITE='/out/te|" + command + "'");
}
std::string removed(const std::string& name) {
  return "out/" + name + ": removed during the run: its records are lost";
}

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
    // generated row 3: a wet cell there must lie in the south layer
    // (columns IS..IE, rows JS..J0-1), and the layer must reach row 8
    // (J0 >= 9), however shallow the cell: lower layers, no layer and cells
    // outside the block blew up in measured channels where the same channel
    // with rows 1-2 dry held.
    {"wet generation row 2 without a south layer", channel_from_row_2, 1,
     generation_cell(9, 2) + "J0 >= 9 (J0 = 2)"},
    {"shallow generation rows 1-2 in a 2-row south layer", generation_channel(1, 1, 3, 0.45, "0.5"),
     1, generation_cell(9, 1) + "J0 >= 9 (J0 = 3)"},
    // Without the check this run ends with status 3 at 34.15 s (a 2-row
    // layer damps row 1 only; row 2 is its undamped innermost row).
    {"wet generation rows 1-2 over a 2-row south layer, 4 DX deep",
     [](Control& c, Area& a) {
       generation_channel(1, 1, 3)(c, a);
       c.TEND = "40.0";
     },
     1, generation_cell(9, 1) + "J0 >= 9 (J0 = 3)"},
    {"wet generation rows 1-2 in a south layer to row 7", generation_channel(1, 1, 8), 1,
     generation_cell(9, 1) + "J0 >= 9 (J0 = 8)"},
    {"wet generation rows 1-2 in a south layer to row 8", generation_channel(1, 1, 9), 0,
     rec::format("(' CHECK',2I20)", 80, 80)},
    {"wet generation row 2 in a south layer to row 8",
     [](Control& c, Area& a) {
       channel_from_row_2(c, a);
       a.J0 = 9;
     },
     0, rec::format("(' CHECK',2I20)", 80, 80)},
    // Rows 1-2 below JS lie outside the block, in no layer.
    {"rows 1-2 wet below JS = 3", generation_channel(1, 3, 3), 1,
     generation_cell(9, 1) + "JS <= 1 AND J0 >= 9 (JS = 3, J0 = 3)"},
    {"JS 2, wet generation row 1 under a south layer to row 8", generation_channel(1, 2, 9), 1,
     generation_cell(9, 1) + "JS <= 1 (JS = 2)"},
    // West of IS a cell lies in no layer either; the refusal names the first
    // wet cell of the four columns, here the second.
    {"wet generation cell of row 1 west of IS",
     generation_channel(1, 1, 9, 0.45, "0.11", 11, 10), 1,
     generation_cell(10, 1) + "IS <= 9 (IS = 11)"},
    // With IS = I0 - 1 there is no west layer: the cells I0 - 1 of rows 1-2
    // lie in the block and yet get no damping at all. The flat channel of
    // 2 m below (cells of 1 m, Courant number 2) blew up so after 1698 s where
    // the same channel with rows 1-2 dry, or with those two cells dry, held
    // 150 periods.
    {"wet generation cells I0-1 of rows 1-2 beside IS = I0-1",
     generation_channel(1, 1, 9, 0.45, "0.11", 10, 10), 1,
     generation_cell(10, 1) + "IS <= 9 (IS = 10)"},
    {"measured channel wet in rows 1-2 from IS = I0-1", measured_channel(20, 20), 1,
     generation_cell(20, 1, 21) + "IS <= 19 (IS = 20)"},
    {"measured channel with the cells I0-1 of rows 1-2 dry", measured_channel(20, 21), 0,
     rec::format("(' CHECK',2I20)", 54, 52)},
    {"measured channel wet in rows 1-2 behind a west layer", measured_channel(19, 19), 0,
     rec::format("(' CHECK',2I20)", 54, 52)},
    // The same gap at the east end: with I1 = IE there is no east layer, and
    // the cell IE of rows 1-2 lies in no layer.
    {"generation line at IE-1 with I1 = IE", east_end_channel(122), 1,
     generation_cell(122, 1, 121) + "I1 <= 121 (I1 = 122)"},
    {"generation line at IE-1 beside an east layer", east_end_channel(121), 0,
     rec::format("(' CHECK',2I20)", 80, 80)},
    // A layer column, or a corner, is built only over a wet cell of row J0.
    {"wet generation column over a dry cell of row J0",
     [](Control& c, Area& a) {
       generation_channel(1, 1, 9)(c, a);
       a.depth = [](int i, int j) {
         return i >= 2 && i <= 121 && j <= 30 && !(i == 12 && j == 9) ? 0.45 : -1.0;
       };
     },
     1, generation_cell(12, 1) + "A WET CELL I = 12, J = 9 (DEP AT I = 12, J = 9 = -1)"},
    {"wet generation corner over a dry cell (I0, J0)",
     [](Control& c, Area& a) {
       generation_channel(1, 1, 9)(c, a);
       a.depth = [](int i, int j) {
         return i >= 2 && i <= 121 && j <= 30 && !(i == 11 && j == 9) ? 0.45 : -1.0;
       };
     },
     1, generation_cell(9, 1) + "A WET CELL I = 11, J = 9 (DEP AT I = 11, J = 9 = -1)"},
    {"wet generation cells I0+1 of rows 1-2 under a south layer to row 4",
     generation_channel(1, 1, 5, 0.45, "0.11", 10, 12), 1,
     generation_cell(12, 1) + "J0 >= 9 (J0 = 5)"},
    {"wet generation cells of rows 1-2 from IS on", generation_channel(1, 1, 9, 0.45, "0.11", 9),
     0, rec::format("(' CHECK',2I20)", 80, 80)},
    // Wet cells of rows 1-2 east of the generation columns are not the
    // check's: they pass (and may still destabilise a long run).
    {"rows 1-2 wet east of the generation columns",
     generation_channel(1, 1, 3, 0.45, "0.11", 1, 13), 0, rec::format("(' CHECK',2I20)", 80, 80)},
    // Finite input that set-up turned into infinities once ran into the
    // time loop and ended there as unstable (or wrote Infinity to "depth2"
    // and ended with status 0). Each quantity is checked where it is formed:
    // the depths and the damping before "depth2" and "fd" are written, the
    // coefficients, the row factors and the components after them.
    {.what = "depth of 1e308 smoothed twice",
     .set =
         [](Control& c, Area& a) {
           wave_basin(c, a);
           c.KAISU = "2";
         },
     .status = 1,
     .head = " CHECK FINITE: DEP AT I = 50, J = 7 IS NOT FINITE (FROM depth_d, KAISU = 2; THE"
             " DEEPEST CELL I = 50, J = 10 HOLDS 1E+308)",
     .alter = grid_field("depth_d", 124, 50, 10, "1.0E+308")},
    {.what = "depth of 1e308 on the border of the block, smoothed twice",
     .set =
         [](Control& c, Area& a) {
           wave_basin(c, a);
           c.KAISU = "2";
         },
     .status = 1,
     .head = " CHECK FINITE: THE SURFACE BOUND 10 x DEP AT I = 50, J = 1 (DEP = 1E+308) IS NOT"
             " FINITE (FROM depth_d, KAISU = 2)",
     .alter = grid_field("depth_d", 124, 50, 1, "1.0E+308")},
    {.what = "depth of 1e160",
     .set = wave_basin,
     .status = 1,
     .head = " CHECK FINITE: THE X-MOMENTUM FACTOR B' DEPX^2/(DX^2 DT) AT THE X FACE I = 50, J = 10"
             " IS NOT FINITE (FROM depth_d, DT = 0.1, DX = 1)",
     .alter = grid_field("depth_d", 124, 50, 10, "1.0E+160"),
     .setup_files = true},
    {"water level of 1e308",
     [](Control& c, Area& a) {
       wave_basin(c, a);
       c.WL = "1.0E+308";
     },
     1,
     " CHECK FINITE: DEPX AT I = 3, J = 3 IS NOT FINITE (FROM depth_d, WL = 1E+308; THE DEEPEST"
     " CELL I = 2, J = 3 HOLDS 1E+308 WITH WL)"},
    {.what = "damping of 1e308 beside damping of 1e308",
     .set = wave_basin,
     .status = 1,
     .head = " CHECK FINITE: FDX AT I = 51, J = 10 IS NOT FINITE (FROM addfd_d)",
     .alter =
         [](const std::string& dir) {
           grid_field("addfd_d", 124, 50, 10, "1.0E+308")(dir);
           grid_field("addfd_d", 124, 51, 10, "1.0E+308")(dir);
         }},
    // A layer profile over a reference depth below 9.8 / DBL_MAX.
    {.what = "west layer over a depth of 3e-308",
     .set =
         [](Control& c, Area& a) {
           wave_basin(c, a);
           c.HLIMIT2 = "3.0E-308";
         },
     .status = 1,
     .head = " CHECK FINITE: FD AT I = 1, J = 10 IS NOT FINITE (FROM THE ABSORBING LAYER OVER THE"
             " DEPTHS OF depth_d, HLIMIT2 = 3E-308, DX = 1)",
     .alter = grid_field("depth_d", 124, 11, 10, "3.0E-308")},
    {"cell size of 1e-300", [](Control& c, Area& a) {
       wave_basin(c, a);
       a.dx = "1.0E-300";
     },
     1, " CHECK FINITE: COEF(3) IS NOT FINITE (FROM DT = 0.1, DX = 1E-300)", "", nullptr,
     "/dev/null", true},
    {"cell size of 1e308", [](Control& c, Area& a) {
       wave_basin(c, a);
       a.dx = "1.0E+308";
     },
     1,
     " CHECK FINITE: PHASE OFFSET PHY OF COMPONENT 1 IN ROW 5 IS NOT FINITE (FROM DX = 1E+308,"
     " J0 = 3, THETA = 0 AND THE WAVE NUMBERS WKB)", "", nullptr, "/dev/null", true},
    {"wave height of 1e308", [](Control& c, Area& a) {
       wave_basin(c, a);
       c.H13 = "1.0E+308";
     },
     1,
     " CHECK FINITE: FLUX AMPLITUDE AMPB 2 PI FRN / WKB OF COMPONENT 1 IN ROW 3 IS NOT FINITE"
     " (FROM AMPB = 5E+307 OF H13 = 1E+308, TIMES THE PHASE SPEED 4.26157)", "", nullptr,
     "/dev/null", true},
    {"wave period of 1e308", [](Control& c, Area& a) {
       wave_basin(c, a);
       c.T13 = "1.0E+308";
     },
     1,
     " CHECK FINITE: WAVE NUMBER WKB OF COMPONENT 1 IN ROW 3 IS NOT FINITE (FROM T13 = 1E+308 AND"
     " THE DEPTH H1 + WL = 2)", "", nullptr, "/dev/null", true},
    {.what = "component of frequency 0",
     .set = from_component_file,
     .status = 1,
     .head = " CHECK FINITE: WAVE NUMBER WKB OF COMPONENT 2 IN ROW 3 IS NOT FINITE (FROM FRN = 0 OF"
             " spectdat.in AND THE DEPTH H1 + WL = 2)",
     .alter = component_file("    1\r\n    2    1        0.\r\n"
                             "   0.166667E+00   0.500000E-01   0.000000E+00   0.000000E+00\r\n"
                             "   0.000000E+00   0.500000E-01   0.000000E+00   0.000000E+00\r\n"),
     .setup_files = true},
    // Two sets of components, at rows 10 and 20: the wave numbers follow
    // the depth of each row.
    {.what = "two sets of components with a frequency of 0",
     .set = from_component_file,
     .status = 1,
     .head = " CHECK FINITE: WAVE NUMBER WKB OF COMPONENT 1 IN ROW 3 IS NOT FINITE (FROM FRN = 0 OF"
             " spectdat.in AND THE DEPTH DEPX AT I = 11, J = 3 = 2 OF depth_d)",
     .alter = component_file("    2\r\n    1    1        0.   10\r\n"
                             "   0.000000E+00   0.500000E-01   0.000000E+00   0.000000E+00\r\n"
                             "    1    1        0.   20\r\n"
                             "   0.000000E+00   0.500000E-01   0.000000E+00   0.000000E+00\r\n"),
     .setup_files = true},
    // Amplitudes whose energy a/2 a overflows: the ratio of the heights
    // formed from their moments.
    {.what = "component amplitudes of 1e200",
     .set = from_component_file,
     .status = 1,
     .head = " CHECK FINITE: THE WAVE-HEIGHT RATIO RLH IS NOT FINITE (FROM THE AMPLITUDES AND"
             " FREQUENCIES OF spectdat.in)",
     .alter = component_file("    1\r\n    2    4        0.\r\n"
                             "   0.166667E+00   0.100000+201   0.000000E+00   0.000000E+00\r\n"
                             "   0.200000E+00   0.100000+201   0.000000E+00   0.000000E+00\r\n"),
     .setup_files = true},
    // A generation line with land directly west of it generates nothing: the
    // run was once a calm basin that ended with status 0.
    {.what = "land west of the generation column",
     .set = land_west_of_I0,
     .status = 1,
     .head = kNoWayIn,
     .setup_files = true},
    {.what = "components from a file and land west of the generation column",
     .set =
         [](Control& c, Area& a) {
           land_west_of_I0(c, a);
           c.NS = "-1";
         },
     .status = 1,
     .head = kNoWayIn,
     .alter = component_file("    1\r\n    1    1        0.\r\n"
                             "   0.166667E+00   0.500000E-01   0.000000E+00   0.000000E+00\r\n"),
     .setup_files = true},
    {"no waves and land west of the generation column",
     [](Control& c, Area& a) {
       land_west_of_I0(c, a);
       c.NS = "0";
     },
     0, kBasinEnd},
    {.what = "a component file at rest and land west of the generation column",
     .set =
         [](Control& c, Area& a) {
           land_west_of_I0(c, a);
           c.NS = "-1";
         },
     .status = 0,
     .head = kBasinEnd,
     .alter = component_file("    1\r\n    0    1        0.\r\n")},
    {"one row with water west of the generation column",
     [](Control& c, Area& a) {
       land_west_of_I0(c, a);
       a.depth = [](int i, int j) {
         return i >= (j == 20 ? 2 : 11) && i <= 121 && j >= 3 && j <= 30 ? 2.0 : -1.0;
       };
     },
     0, kBasinEnd},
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
    // A negative end time once ran one pass and ended with status 0.
    {"negative end time",
     [](Control& c, Area& a) {
       wave_basin(c, a);
       c.TEND = "-1.0";
     },
     1, " CHECK NEND"},
    // A case laid out for wavetrans-166 run on wavetrans-124: the points are
    // read before the depth file, so the first point beyond the columns of
    // the build stops the run, naming the build's IMAX, before "CHECK IE".
    {.what = "points of a wider case",
     .set = wave_basin,
     .status = 1,
     .head = " CHECK POINT 3 IN pnt: I = 150, J = 20 OUTSIDE 1..123 x 1..184",
     .tail = " (IMAX = 124 IN THIS PROGRAM: A WIDER PROGRAM MAY BE NEEDED)",
     .alter =
         [](const std::string& dir) {
           Area wide;
           wide.imax = 166;
           wide.depth = [](int i, int j) { return i >= 2 && j >= 3 && j <= 30 ? 2.0 : -1.0; };
           test::write_file(dir + "/in/depth_d", grid_text(wide, false));
           test::write_file(dir + "/in/addfd_d", grid_text(wide, true));
           test::write_file(dir + "/in/pnt",
                            "         3\r\n   20   20\r\n  100   20\r\n  150   20\r\n");
         }},
    // Trailing blanks of a directory line are no part of the name; a run
    // through directory names of 148, 149 and 150 columns is in the
    // control-file table.
    //
    // A write that fails part-way once left a part of a record at the end of
    // the file. The limit is not trapped: the program itself turns it into a
    // failed write.
    {.what = "snapshot beyond the file-size limit",
     .set =
         [](Control& c, Area& a) {
           wave_basin(c, a);
           c.TEND = "20.0";
         },
     .status = 2,
     .head = "out/foravs: cannot write record ",
     .tail = " (File too large)",
     .shell = "bash -c 'ulimit -f 300 && exec \"$0\"'",
     .outputs_written = true,
     .after = cut_back_to_the_last_whole_record},
    // An output linked to a device is written as it is (it was once refused
    // because it cannot be emptied), several outputs to the same device too,
    // and a device that fails is a failed write with the system's reason.
    {.what = "snapshots and time series linked to /dev/null",
     .set = wave_basin,
     .status = 0,
     .head = kBasinEnd,
     .alter =
         [](const std::string& dir) {
           link_output("foravs", "/dev/null")(dir);
           link_output("te", "/dev/null")(dir);
         },
     .after =
         [](const std::string& dir, const std::string&) {
           still_linked(dir, "foravs", "/dev/null");
           still_linked(dir, "te", "/dev/null");
           EXPECT_TRUE(test::read_file(dir + "/out/eta").ends_with("\r\n"));
         },
     .points = kTwoPoints},
    {.what = "snapshots linked to /dev/full",
     .set = wave_basin,
     .status = 2,
     .head = "out/foravs: cannot write record 1 (No space left on device)",
     .alter = link_output("foravs", "/dev/full"),
     .setup_files = true,
     .after = [](const std::string& dir, const std::string&) {
       still_linked(dir, "foravs", "/dev/full");
     }},
    // Status 0 means on the disk: every output and the directory synced;
    // a sync that fails is a failed write.
    {.what = "normal end syncs every output",
     .set = wave_basin,
     .status = 0,
     .head = kBasinEnd,
     .shell = fsync_fault(""),
     .after = every_output_synced},
    {.what = "output file that cannot be synced",
     .set = wave_basin,
     .status = 2,
     .head = "out/eta: cannot write to the disk (Input/output error)",
     .shell = fsync_fault("/out/eta"),
     .outputs_written = true},
    {.what = "output directory that cannot be synced",
     .set = wave_basin,
     .status = 2,
     .head = "out/: cannot write the output directory to the disk (Input/output error)",
     .shell = fsync_fault("/out"),
     .outputs_written = true},
    // Messages that once sent the user the wrong way: a directory read as an
    // empty file ("record 1: end of file"), CR-only line ends read as one
    // long record ("record 2: end of file"), component-file texts that named
    // no record.
    {"depth file that is a directory", wave_basin, 2,
     "in/depth_d: cannot open for reading (Is a directory)", "",
     [](const std::string& dir) {
       fs::remove(dir + "/in/depth_d");
       fs::create_directory(dir + "/in/depth_d");
     }},
    {"depth file with CR-only line ends", wave_basin, 2,
     "in/depth_d: record 1: the file has CR-only line ends (each record must end in LF or CR LF)",
     "", cr_line_ends("in/depth_d")},
    {"control file with CR-only line ends", wave_basin, 2,
     "calcnd_d: record 1: the file has CR-only line ends (each record must end in LF or CR LF)",
     "", cr_line_ends("calcnd_d")},
    {.what = "missing component file",
     .set = from_component_file,
     .status = 2,
     .head = "spectdat.in: cannot open for reading (No such file or directory)",
     .setup_files = true,
     .console_tail = "   Can not open spectdat.in file"},
    {.what = "component file with an unreadable header",
     .set = from_component_file,
     .status = 2,
     .head = "spectdat.in: record 2, columns 11-20: not a number '       1.x'",
     .alter = component_file("    1\r\n    1    1       1.x\r\n"),
     .setup_files = true,
     .console_tail = "   Can not read spectdat.in data"},
    {.what = "component file with a row beyond the grid",
     .set = from_component_file,
     .status = 2,
     .head = "spectdat.in: record 2, columns 21-25: row JRP = 186 outside 1..185",
     .alter = component_file("    2\r\n    1    1        1.  186\r\n"),
     .setup_files = true,
     .console_tail = "   Can not read spectdat.in data"},
    // A disk that fills while the field grids are written once stopped the
    // run at the first failed write, naming that file alone: the other files
    // of the writing lost the records still in their buffers, unnamed. Now
    // every file receives its records of the step, each file whose write
    // fails too is cut back to a whole record, and every one is named.
    {.what = "disk of 1200 KiB filling in the field files",
     .set = wave_basin_20_s,
     .status = 2,
     .head = "out/nwave: cannot write record ",
     .tail = "out/te: cannot write record 40 (No space left on device)",
     .alter = link_output("foravs", "/dev/null"),
     .shell = full_disk(1200 * 1024, kAllOutputs),
     .outputs_written = true,
     .after = named_or_complete(wave_basin_20_s, kTwoPoints,
                                {"nwave", "eavg", "uvavg", "cwavg1", "cwavg2", "eta", "h13", "h",
                                 "te"}),
     .points = kTwoPoints,
     .report_lines = 9},
    {.what = "disk of 3 MiB filling in the field files",
     .set = wave_basin_20_s,
     .status = 2,
     .head = "out/cwavg1: cannot write record ",
     .tail = "out/te: cannot write record 40 (No space left on device)",
     .alter = link_output("foravs", "/dev/null"),
     .shell = full_disk(3 * 1024 * 1024, kAllOutputs),
     .outputs_written = true,
     .after = named_or_complete(wave_basin_20_s, kTwoPoints,
                                {"cwavg1", "cwavg2", "eta", "h13", "h", "nwave", "eavg", "uvavg",
                                 "te"}),
     .points = kTwoPoints,
     .report_lines = 9},
    {.what = "disk full for one field file",
     .set = wave_basin_20_s,
     .status = 2,
     .head = "out/nwave: cannot write record ",
     .tail = " (No space left on device)",
     .alter = link_output("foravs", "/dev/null"),
     .shell = full_disk(100000, {"nwave"}),
     .outputs_written = true,
     .after = named_or_complete(wave_basin_20_s, kTwoPoints, {"nwave"}),
     .points = kTwoPoints},
    // A console that cannot be written lost the run's messages in silence.
    // It does not stop the run (the files are its results), but the run no
    // longer ends with status 0.
    {.what = "console on a full device",
     .set = wave_basin_20_s,
     .status = 2,
     .head = "standard output: cannot write (No space left on device)",
     .alter = link_output("foravs", "/dev/null"),
     .shell = "bash -c 'exec \"$0\" >/dev/full'",
     .outputs_written = true,
     .after = named_or_complete(wave_basin_20_s, kTwoPoints, {}),
     .points = kTwoPoints},
    // Two names of one file once ran to status 0, both outputs interleaved
    // in it: refused before anything is written, by a hard or a symbolic
    // link.
    {.what = "h13 a hard link to h",
     .set = wave_basin,
     .status = 2,
     .head = "out/h13: the same file as out/h: each output needs a file of its own",
     .alter =
         [](const std::string& dir) {
           test::write_file(dir + "/out/h", "");
           fs::create_hard_link(dir + "/out/h", dir + "/out/h13");
         }},
    {.what = "h13 a symbolic link to h",
     .set = wave_basin,
     .status = 2,
     .head = "out/h13: the same file as out/h: each output needs a file of its own",
     .alter = link_output("h13", "h"),
     .after = [](const std::string& dir, const std::string&) { still_linked(dir, "h13", "h"); }},
    // An output linked to an input once overwrote it with status 0 (the
    // control file became the "eta" grid, and the next run failed): refused
    // before anything is written, every input left as it was.
    output_is_input("depth2 a symbolic link to the depth file", "depth2", "in/depth_d", false),
    output_is_input("depth2 a hard link to the depth file", "depth2", "in/depth_d", true),
    output_is_input("fd a symbolic link to the damping file", "fd", "in/addfd_d", false),
    output_is_input("eta a symbolic link to the control file", "eta", "calcnd_d", false),
    output_is_input("foravs a hard link to the point file", "foravs", "in/pnt", true),
    // The component file is read after the set-up files are written: a run
    // once read its own "depth2" as the component file ("NRP < 1") and
    // destroyed the file. It is refused once NS < 0 is read, before any
    // output is written.
    {.what = "depth2 a symbolic link to the component file",
     .set = from_component_file,
     .status = 2,
     .head = input_refused("depth2", "spectdat.in"),
     .alter =
         [](const std::string& dir) {
           component_file("    1\r\n    1    1        0.\r\n"
                          "   0.166667E+00   0.500000E-01   0.000000E+00   0.000000E+00\r\n")(dir);
           keep_input("spectdat.in", link_output("depth2", "../spectdat.in"))(dir);
         },
     .after = input_unchanged("spectdat.in")},
    // Outputs removed while the run writes them were gone after a run that
    // ended with status 0 and nothing on standard error. At the closing, a
    // file that holds records and has lost its last name is a failed output;
    // a file renamed keeps its records and the run ends well.
    {.what = "output directory removed during the run",
     .set = wave_basin_20_s,
     .status = 2,
     .head = removed("eta"),
     .tail = removed("foravs"),
     .shell = before_first_series("rm -rf out"),
     .outputs_written = true,
     .after =
         [](const std::string& dir, const std::string& message) {
           EXPECT_FALSE(fs::exists(dir + "/out"));
           std::string all;
           for (const std::string name : test::kOutputNames) all += removed(name) + "\n";
           EXPECT_EQ(message + "\n", all);
         },
     .points = kTwoPoints,
     .report_lines = 14},
    {.what = "eta and foravs removed during the run",
     .set = wave_basin_20_s,
     .status = 2,
     .head = removed("eta") + "\n" + removed("foravs"),
     .shell = before_first_series("rm out/eta out/foravs"),
     .outputs_written = true,
     .points = kTwoPoints,
     .report_lines = 2},
    {.what = "eta renamed during the run",
     .set = wave_basin_20_s,
     .status = 0,
     .head = rec::format("(' CHECK',2I20)", 400, 400),
     .shell = before_first_series("mv out/eta out/eta.moved"),
     .after =
         [](const std::string& dir, const std::string&) {
           EXPECT_FALSE(fs::exists(dir + "/out/eta"));
           EXPECT_EQ(count_records(test::read_file(dir + "/out/eta.moved")), 1u + 185u * 16u);
         },
     .points = kTwoPoints},
    // A minimum depth that raises every wet depth is named among the inputs
    // of the depths it makes infinite (it once blamed depth_d alone).
    {"minimum depth of 1e308",
     [](Control& c, Area& a) {
       wave_basin(c, a);
       c.HLIMIT2 = "1.0E+308";
     },
     1,
     " CHECK FINITE: DEPX AT I = 3, J = 3 IS NOT FINITE (FROM depth_d, HLIMIT2 = 1E+308; THE"
     " DEEPEST CELL I = 2, J = 3 HOLDS 2)"},
    // A field shifted by a column read as another value and was refused with
    // the bare name of its check: the value read and its place follow it.
    {.what = "time step moved one column right",
     .set = wave_basin,
     .status = 1,
     .head = " CHECK DT: DT = 0 (calcnd_d, RECORD 8, COLUMNS 1-10) IS NOT ABOVE 0",
     .alter =
         [](const std::string& dir) {
           std::string t = test::read_file(dir + "/calcnd_d");
           std::size_t at = 0;
           for (int k = 0; k < 7; ++k) at = t.find("\r\n", at) + 2;
           t.insert(at, " ");
           test::write_file(dir + "/calcnd_d", t);
         }},
    {.what = "depth file of a wider case",
     .set = wave_basin,
     .status = 1,
     .head = " CHECK NX IN depth_d: NX = 166 EXCEEDS IMAX = 124 (A WIDER PROGRAM MAY BE NEEDED)",
     .alter =
         [](const std::string& dir) {
           Area wide;
           wide.imax = 166;
           wide.depth = [](int i, int j) { return i >= 2 && j >= 3 && j <= 30 ? 2.0 : -1.0; };
           test::write_file(dir + "/in/depth_d", grid_text(wide, false));
         }},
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
  lay_case(d, c, a, k.points);

  if (k.alter) k.alter(d.path());
  const test::RunResult r = run_in(test::exe_for(a.imax), d.path(), k.keyboard, k.shell);
  EXPECT_EQ(r.status, k.status) << r.out << r.err;
  // Status 2: the whole report, one line per failure.
  const std::string msg =
      k.status == 2 ? r.err.substr(0, r.err.empty() ? 0 : r.err.size() - 1) : last_line(r.out);
  EXPECT_TRUE(msg.starts_with(k.head) && msg.ends_with(k.tail))
      << "message: " << msg << "\nexpected: " << k.head << " ... " << k.tail;
  if (k.status == 2) {
    EXPECT_TRUE(r.err.ends_with("\n"));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), k.report_lines) << r.err;
    if (!k.console_tail.empty()) {
      EXPECT_EQ(last_line(r.out), k.console_tail);
    }
  } else {
    EXPECT_EQ(r.err, "");
  }
  // Outputs that are links (to devices, to inputs) are not read.
  auto regular = [&](const std::string& name) {
    const std::string p = d.file("out/" + name);
    if (!fs::exists(p)) return true;
    return !fs::is_symlink(p) && fs::is_regular_file(p) && fs::hard_link_count(p) == 1;
  };
  if (k.outputs_written) {
    // Stopped after writings: every file ends in a whole record.
    for (const std::string name : test::kOutputNames) {
      if (!regular(name)) continue;
      const std::string t = test::read_file(d.file("out/" + name));
      EXPECT_TRUE(t.empty() || t.ends_with("\r\n")) << name << " ends in a part of a record";
    }
  } else if (k.status == 1 || k.status == 2) {
    // Refused in set-up: no output file holds a record, except the prepared
    // depth and damping grids of a stop after them.
    for (const std::string name : test::kOutputNames) {
      if (!regular(name)) continue;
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
  if (k.after) k.after(d.path(), msg);
}

INSTANTIATE_TEST_SUITE_P(Table, Stops, testing::ValuesIn(kStops),
                         [](const testing::TestParamInfo<Stop>& p) {
                           std::string n = p.param.what;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// Starts exe in dir as a process of its own, its streams on /dev/null, or
// standard output on the descriptor `out` and standard error into the file
// `err` where given.
pid_t start_run(const std::string& exe, const std::string& dir, int out = -1,
                const std::string& err = "") {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    const int errors = err.empty() ? null : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null, 0), dup2(out >= 0 ? out : null, 1), dup2(errors, 2);
    if (chdir(dir.c_str()) == 0) execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The wait status of pid once it has ended, or -1 when it still runs after
// `limit`: it is then killed.
int wait_within(pid_t pid, std::chrono::milliseconds limit) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status;
}

// The set-up files complete (two index records, the header, 185 rows of 16
// lines) and whole time-series records of two points: what every stop in
// the time loop leaves of them.
void set_up_files_and_series_whole(const TempDir& d) {
  for (const char* name : {"depth2", "fd"}) {
    const std::string t = test::read_file(d.file(std::string("out/") + name));
    EXPECT_EQ(count_records(t), 3u + 185u * 16u) << name;
    EXPECT_TRUE(t.ends_with("\r\n")) << name;
  }
  const std::string te = test::read_file(d.file("out/te"));
  EXPECT_EQ(te.size(), count_records(te) * 62);
}

// The basin with snapshots from 0.5 s into a FIFO "out/foravs" that the test
// opens for reading and never reads: the run's write of its third snapshot
// waits once the pipe is full (two snapshots of 30758 bytes fill 64 KiB).
class BlockedPipeRun {
 public:
  BlockedPipeRun() {
    Control c;
    c.indir = "in/";
    c.outdir = "out/";
    Area a;
    wave_basin(c, a);
    c.TSVE = "0.5";
    c.TEND = "30.0";
    lay_case(d, c, a, kTwoPoints);
    EXPECT_EQ(mkfifo(d.file("out/foravs").c_str(), 0644), 0);
    // Opened without waiting for the writer, so that a run that never opens
    // it cannot hang the test, and closed in the run: it must not read its
    // own output.
    reader = open(d.file("out/foravs").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(reader, 0);
    pid = start_run(test::exe124(), d.path(), -1, d.file(".stderr"));
  }
  ~BlockedPipeRun() {
    if (pid > 0) wait_within(pid, std::chrono::milliseconds(0));
    if (reader >= 0) close(reader);
  }
  BlockedPipeRun(const BlockedPipeRun&) = delete;
  BlockedPipeRun& operator=(const BlockedPipeRun&) = delete;

  // Waits until the pipe has held the same bytes for 300 ms, the writer
  // waiting on it: those bytes, or 0 when the run ended first.
  int wait_until_blocked() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int last = -1, same = 0;
    while (same < 150 && std::chrono::steady_clock::now() < give_up) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        ADD_FAILURE() << "the run ended before the pipe was full, status " << status;
        return 0;
      }
      int n = 0;
      ioctl(reader, FIONREAD, &n);
      same = n > 0 && n == last ? same + 1 : 0;
      last = n;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return same >= 150 ? last : 0;
  }
  // Its wait status within `limit` (-1: killed then).
  int end_within(std::chrono::milliseconds limit) {
    const int status = wait_within(pid, limit);
    pid = -1;
    return status;
  }

  TempDir d;
  int reader = -1;
  pid_t pid = -1;
};

// A run whose output write waits for ever (a pipe that is never read) once
// held every signal for the whole write: SIGTERM, SIGINT and SIGHUP stayed
// pending and only SIGKILL ended it. Signals are held only while a regular
// file is written, and the run ends at once.
TEST(SignalStop, EndsARunWaitingOnAnOutputPipe) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    BlockedPipeRun run;
    ASSERT_GT(run.wait_until_blocked(), 0);
    const auto sent = std::chrono::steady_clock::now();
    kill(run.pid, sig);
    const int status = run.end_within(std::chrono::seconds(10));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    ASSERT_NE(status, -1) << "still running 10 s after the signal";
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    std::printf("signal %d ended the waiting run after %.3f s\n", sig, seconds);
    set_up_files_and_series_whole(run.d);
  }
}

// A pipe output whose reader leaves once ended the run by SIGPIPE (status
// 141) with nothing on standard error. Now it is a failed write like any
// other: status 2, naming the first record that the pipe did not take.
TEST(PipeOutput, AReaderThatLeavesIsAFailedWriteOfThatFile) {
  BlockedPipeRun run;
  const int taken = run.wait_until_blocked();
  ASSERT_GT(taken, 0);
  close(run.reader);
  run.reader = -1;
  const int status = run.end_within(std::chrono::seconds(60));
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 2);
  // The pipe took the first `taken` bytes of the snapshots, as a regular
  // file receives them in the same case to 2 s.
  TempDir ref;
  Control c;
  c.indir = "in/";
  c.outdir = "out/";
  Area a;
  wave_basin(c, a);
  c.TSVE = "0.5";
  lay_case(ref, c, a, kTwoPoints);
  ASSERT_EQ(run_in(test::exe124(), ref.path(), "/dev/null").status, 0);
  const std::string snapshots = test::read_file(ref.file("out/foravs"));
  ASSERT_GT(snapshots.size(), static_cast<std::size_t>(taken));
  const std::size_t whole = count_records(snapshots.substr(0, static_cast<std::size_t>(taken)));
  EXPECT_EQ(test::read_file(run.d.file(".stderr")),
            "out/foravs: cannot write record " + std::to_string(whole + 1) + " (Broken pipe)\n");
  set_up_files_and_series_whole(run.d);
}

// With SIGPIPE ignored for the output files, a console whose reader has gone
// would lose every line in silence and run on. It ends the run by SIGPIPE,
// as a console program does under `| head`: nothing on standard error, the
// files as any signal leaves them.
TEST(SignalStop, AConsoleWhoseReaderHasGoneEndsTheRunBySigpipe) {
  TempDir d;
  Control c;
  c.indir = "in/";
  c.outdir = "out/";
  Area a;
  wave_basin(c, a);
  c.TEND = "200.0";  // far beyond the first lines that fill the console's buffer
  lay_case(d, c, a, kTwoPoints);
  int console[2];
  ASSERT_EQ(pipe2(console, O_CLOEXEC), 0);
  close(console[0]);
  const pid_t pid = start_run(test::exe124(), d.path(), console[1], d.file(".stderr"));
  close(console[1]);
  const int status = wait_within(pid, std::chrono::seconds(60));
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
  EXPECT_EQ(test::read_file(d.file(".stderr")), "");
  set_up_files_and_series_whole(d);
  EXPECT_EQ(test::read_file(d.file("out/eta")), "") << "the run went on to its end";
}

// A run stopped by SIGTERM, SIGINT or SIGHUP in the time loop: every file
// ends in a whole record and holds all the writings before the stop,
// "depth2" and "fd" of the set-up among them (they once sat in a write
// buffer and were cut).
TEST(SignalStop, EveryFileEndsInAWholeRecordWithAllEarlierWritings) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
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

// The system may cut a long write short at a page of the file when a
// terminating signal comes during it; the run once died there, its file
// ending inside a record. The signal now waits until the bytes are in: the
// run still ends by it, and the file it was writing ends in a whole record.
TEST(SignalStop, ASignalDuringAWriteWaitsForTheWholeRecord) {
  TempDir d;
  Control c;
  c.indir = "in/";
  c.outdir = "out/";
  Area a;
  wave_basin(c, a);
  lay_case(d, c, a, "         2\r\n   20   10\r\n   40   10\r\n");
  const std::string cmd = "cd '" + d.path() + "' && LD_PRELOAD='" WAVETRANS_IO_FAULT
                          "' ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\""
                          " WAVETRANS_TEST_WRITE_SIGNAL=/out/depth2 '" + test::exe124() +
                          "' </dev/null >/dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(rc != -1 && WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 128 + SIGTERM) << "the run must end by the signal";
  const std::string depth2 = test::read_file(d.file("out/depth2"));
  EXPECT_GT(depth2.size(), 200u);
  EXPECT_TRUE(depth2.ends_with("\r\n")) << depth2.size() << " bytes";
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

// Every entry under a directory with its kind, size, time of change and
// contents, to show that a run left it as it was.
std::map<std::string, std::string> tree(const std::string& dir) {
  std::map<std::string, std::string> t;
  auto entry = [&](const fs::path& p) {
    const auto changed = fs::last_write_time(p).time_since_epoch().count();
    std::string e = std::to_string(static_cast<int>(fs::symlink_status(p).type())) + " " +
                    std::to_string(changed);
    if (fs::is_regular_file(p)) e += " " + test::read_file(p.string());
    t[p.string()] = e;
  };
  entry(dir);
  for (const auto& p : fs::recursive_directory_iterator(dir)) entry(p.path());
  return t;
}

// A stray argument once ran the whole case and overwrote its outputs. The
// program answers --help, -h and --version and refuses anything else, and
// never opens, creates or writes a file: neither in an empty directory nor
// in a case directory that holds the outputs of an earlier run.
// The commit named by a version line "wavetrans-124 X.Y.Z (git C)" or
// "... (git C, modified)": twelve hex digits or "unknown"; "" for any other
// line.
std::string version_commit(const std::string& line) {
  const std::string program = "wavetrans-124 ";
  if (!line.starts_with(program) || !line.ends_with(")")) return "";
  const std::size_t open = line.find(" (git ");
  if (open == std::string::npos) return "";
  const std::string version = line.substr(program.size(), open - program.size());
  int dots = 0;
  for (std::size_t k = 0; k < version.size(); ++k) {
    const bool dot = version[k] == '.';
    if (dot && (k == 0 || version[k - 1] == '.')) return "";
    if (!dot && !std::isdigit(static_cast<unsigned char>(version[k]))) return "";
    dots += dot;
  }
  if (dots != 2 || version.empty() || version.back() == '.') return "";
  std::string commit = line.substr(open + 6, line.size() - 1 - (open + 6));
  if (commit.ends_with(", modified")) commit.resize(commit.size() - 10);
  if (commit == "unknown") return commit;
  if (commit.size() != 12) return "";
  for (const char ch : commit)
    if (!std::isdigit(static_cast<unsigned char>(ch)) && (ch < 'a' || ch > 'f')) return "";
  return commit;
}

TEST(Arguments, AnsweredWithoutTouchingAFile) {
  const std::string usage_first =
      "Usage: wavetrans-124              run the case in the working directory";
  const std::string usage_last = "See README.md at the top of the wavetrans source.";
  const std::string version_last = "capacity IMAX = 124 columns, JMAX = 185 rows";
  auto stray = [](const std::string& a) {
    return "wavetrans-124: unexpected argument '" + a + "': nothing was run";
  };
  struct Case {
    std::string args;  // as the shell gets them
    int status;
    bool on_stdout;          // the answer on standard output, else on standard error
    std::string first, last;  // its first and last lines ("" first: the version line)
  };
  const Case cases[] = {
      {"--help", 0, true, usage_first, usage_last},
      {"-h", 0, true, usage_first, usage_last},
      {"--version", 0, true, "", version_last},
      {"--helpx", 2, false, stray("--helpx"), usage_last},
      {"-help", 2, false, stray("-help"), usage_last},
      {"calcnd_d", 2, false, stray("calcnd_d"), usage_last},
      {"''", 2, false, stray(""), usage_last},
      {"--help --version", 2, false, stray("--version"), usage_last},
      {"-x --help", 2, false, stray("-x"), usage_last},
  };
  // The commit of the source, when it is a git checkout.
  TempDir streams;
  const std::string head_file = streams.file("head");
  const bool git = std::system(("git -C '" WAVETRANS_SOURCE_DIR "' rev-parse --short=12 HEAD >'" +
                                head_file + "' 2>/dev/null")
                                   .c_str()) == 0;
  std::string head = test::read_file(head_file);
  if (!head.empty() && head.back() == '\n') head.pop_back();

  for (const bool case_dir : {false, true}) {
    TempDir d;
    if (case_dir) {
      Control c;
      c.indir = "in/";
      c.outdir = "out/";
      Area a;
      wave_basin(c, a);
      lay_case(d, c, a, "         0\r\n");
      for (const std::string name : test::kOutputNames)
        test::write_file(d.file("out/" + name), "OLD\r\n");
    }
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(case_dir ? "case directory, " : "empty directory, ") + k.args);
      const auto before = tree(d.path());
      const std::string out = streams.file("out"), err = streams.file("err");
      const std::string cmd = "cd '" + d.path() + "' && '" + test::exe124() + "' " + k.args +
                              " </dev/null >'" + out + "' 2>'" + err + "'";
      const int rc = std::system(cmd.c_str());
      ASSERT_TRUE(WIFEXITED(rc));
      EXPECT_EQ(WEXITSTATUS(rc), k.status);
      const std::string answer = test::read_file(k.on_stdout ? out : err);
      EXPECT_EQ(test::read_file(k.on_stdout ? err : out), "");
      ASSERT_TRUE(answer.ends_with("\n"));
      const std::string first = answer.substr(0, answer.find('\n'));
      if (!k.first.empty()) {
        EXPECT_EQ(first, k.first);
      } else {
        // The program, the project version and the commit of the source.
        const std::string commit = version_commit(first);
        ASSERT_NE(commit, "") << first;
        // A commit of this source (HEAD itself unless the programs were
        // built before the last commit).
        if (git) {
          EXPECT_NE(commit, "unknown");
          EXPECT_EQ(std::system(("git -C '" WAVETRANS_SOURCE_DIR "' merge-base --is-ancestor " +
                                 commit + " HEAD")
                                    .c_str()),
                    0)
              << commit << " is no commit of the source at " << head;
        }
      }
      EXPECT_EQ(last_line(answer), k.last);
      EXPECT_EQ(tree(d.path()), before) << "the directory changed";
    }
  }
}

}  // namespace
}  // namespace wt
