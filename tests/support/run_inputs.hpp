#pragma once
// Small, valid input sets for whole runs: a control file "calcnd_d" built from
// field texts, and a closed basin for "depth_d", "addfd_d" and "pnt" that
// passes the mesh checks of a build of IMAX columns.
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/fixtures.hpp"

namespace wt::test {

// A text right-aligned in ten columns (a numeric field of the control file).
inline std::string col10(const std::string& text) {
  return text.size() >= 10 ? text : std::string(10 - text.size(), ' ') + text;
}

// The control file as field texts. The defaults make a short, quiet run: no
// incident waves, no breaking, a 2 s period (NPER = 40, NFOR = 2 with
// DT = 0.1), statistics and snapshots starting after the end time.
struct Control {
  std::string indir = "", outdir = "";
  std::string H13 = "1.0", T13 = "2.0", THETA = "0.0";
  std::string NS = "0", Smax = "10.0", TLIMIT = "0.0";
  std::string WL = "0.0", H1 = "1.0", HLIMIT2 = "0.01";
  std::string IBRK = "0", RB = "0.6", HLIMIT3 = "0.01";
  std::string FF1 = "0.01", FF2 = "0.01", FFHLM = "1.0";
  std::string DT = "0.1", TDEL = "0.5", TOUT = "0.0";
  std::string TTIN = "0.0", TSVE = "1000.0", TEND = "1.0";
  std::string KAISU = "0", IWTP = "1";
  int lines = 10;          // records written (fewer: a short file)
  std::string eol = "\r\n";
};

inline std::string control_text(const Control& c) {
  const std::string rec[10] = {
      c.indir,
      c.outdir,
      col10(c.H13) + col10(c.T13) + col10(c.THETA),
      col10(c.NS) + col10(c.Smax) + col10(c.TLIMIT),
      col10(c.WL) + col10(c.H1) + col10(c.HLIMIT2),
      col10(c.IBRK) + col10(c.RB) + col10(c.HLIMIT3),
      col10(c.FF1) + col10(c.FF2) + col10(c.FFHLM),
      col10(c.DT) + col10(c.TDEL) + col10(c.TOUT),
      col10(c.TTIN) + col10(c.TSVE) + col10(c.TEND),
      col10(c.KAISU) + col10(c.IWTP),
  };
  std::string s;
  for (int k = 0; k < c.lines && k < 10; ++k) s += rec[k] + c.eol;
  return s;
}

// The geometry of a run: a basin of NX x NY cells in the south-west corner of
// the grid, wet (depth `depth`) inside a one-cell ring of land and south of
// row 3 (rows 1-2, which get no incident wave, are land), the rest of the
// capacity dry. The index block ends two cells inside the capacity.
struct Basin {
  int imax = 124;
  int jmax = 185;
  int nx = 10, ny = 10;
  double depth = 1.0;
  std::string dx = "5.0";
  int ie = 0, je = 0;  // 0: IMAX-2 and JMAX-2 (the values that pass)
  int npnt = 0;        // output points, on the basin's centre row
};

inline std::string grid_file_text(const Basin& b, bool damping) {
  const int ie = b.ie ? b.ie : b.imax - 2;
  const int je = b.je ? b.je : b.jmax - 2;
  auto i10 = [](int v) { return col10(std::to_string(v)); };
  std::string s = i10(1) + i10(3) + i10(ie - 2) + i10(ie) + col10(b.dx) + "\r\n";
  s += i10(1) + i10(3) + i10(je - 2) + i10(je) + "\r\n";
  std::string title = damping ? "damping test grid" : "depth test grid";
  title.resize(20, ' ');
  s += title + i10(b.nx) + i10(b.ny) + "\r\n";
  for (int j = 1; j <= b.ny; ++j) {
    for (int i = 1; i <= b.nx; ++i) {
      const bool wet = i > 1 && i < b.nx && j > 2 && j < b.ny;
      char f[32];
      std::snprintf(f, sizeof f, "%10.3f", damping ? 0.0 : (wet ? b.depth : -1.0));
      s += f;
      if (i % 8 == 0 || i == b.nx) s += "\r\n";
    }
  }
  return s;
}

inline std::string point_file_text(const Basin& b) {
  std::string s = col10(std::to_string(b.npnt)) + "\r\n";
  for (int k = 1; k <= b.npnt; ++k) {
    char f[32];
    std::snprintf(f, sizeof f, "%5d%5d", 1 + k, b.ny / 2);
    s += std::string(f) + "\r\n";
  }
  return s;
}

// Writes "pnt", "depth_d" and "addfd_d" with the given name prefix (an input
// directory ending in its separator, or a directory and a name prefix).
inline void write_basin(const std::string& prefix, const Basin& b) {
  write_file(prefix + "pnt", point_file_text(b));
  write_file(prefix + "depth_d", grid_file_text(b, false));
  write_file(prefix + "addfd_d", grid_file_text(b, true));
}

// A whole input set in dir: the control file and, under its input directory,
// the basin; the input and output directories are made when missing.
inline void write_run(const std::string& dir, const Control& c, const Basin& b) {
  for (const std::string& prefix : {c.indir, c.outdir})
    std::filesystem::create_directories(std::filesystem::path(dir + "/" + prefix + "x").parent_path());
  write_file(dir + "/calcnd_d", control_text(c));
  write_basin(dir + "/" + c.indir, b);
}

// The fourteen output files of a run, in their order of opening.
inline const char* const kOutputNames[14] = {"eta", "h",  "h13",    "uvavg",  "depth2",
                                             "saiha", "te", "fd",   "eavg",   "cwavg1",
                                             "cwavg2", "nwave", "eh", "foravs"};

}  // namespace wt::test
