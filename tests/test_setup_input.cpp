// Reading of the point, depth and damping files, the water level, the mesh
// checks and their refusals, the mesh summary and the depth profile HZ.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/state.hpp"
#include "model/stops.hpp"
#include "record/record.hpp"
#include "setup/depth_prep.hpp"
#include "setup/input_grids.hpp"
#include "support/fixtures.hpp"

namespace wt {
namespace {

using test::TempDir;
using test::write_file;

constexpr int kI = 12, kJ = 10;  // small capacity: IE must be 10, JE 8

// Each test gets a fresh state at the small capacity, reset by INITAL, so no values carry over
// between cases.
std::unique_ptr<State> small_state() {
  auto s = std::make_unique<State>(Capacity{kI, kJ});
  INITAL(*s);
  return s;
}

// Keeps each record the code prints, one string per record.
struct Lines : rec::Sink {
  std::vector<std::string> v;
  void record(std::string_view l) override { v.emplace_back(l); }
};

// Returns the CheckStop message if f throws one, or "(no stop)" if f returns normally. Any other
// exception propagates to the test.
std::string stop_text(auto&& f) {
  try {
    f();
  } catch (const CheckStop& e) {
    return e.what();
  }
  return "(no stop)";
}

// A grid file: the two index records, the title record, rows of NX values.
std::string grid_file(int nx, int ny, double value_base, const std::string& r1 = "",
                      const std::string& r2 = "") {
  // The default first record is IS = 1, I0 = 3, I1 = 8, IE = kI - 2 = 10 and DX = 5.0. IE and DX
  // are the values the mesh check accepts at this capacity.
  std::string t = r1.empty() ? rec::format("4I10,F10.0", 1, 3, 8, kI - 2, 5.0) : r1;
  // The default second record is JS = 1, J0 = 3, J1 = 7, JE = kJ - 2 = 8.
  t += "\n" + (r2.empty() ? rec::format("4I10", 1, 3, 7, kJ - 2) : r2) + "\n";
  // The title record holds a 20-character title, then NX and NY, which tell the reader how many
  // values and rows follow.
  t += rec::format("A20,2I10", "title", nx, ny) + "\n";
  for (int j = 1; j <= ny; ++j) {
    std::vector<double> row;
    // Cell (i, j) holds value_base + i + 100 j, so every cell has a distinct value. For example,
    // base 0.5 at (3, 2) gives 203.5.
    for (int i = 1; i <= nx; ++i) row.push_back(value_base + i + 100.0 * j);
    // With NX = 0 each row is still written as an empty line, because the reader takes one record
    // per row even when the row has no value.
    if (nx > 0)
      t += rec::format("8F10.2", std::span<const double>(row)) + "\n";
    else
      t += "\n";
  }
  return t;
}

TEST(SetupPoints, CountsAndPointsAreStored) {
  struct Case {
    const char* file;
    int npnt;
    // This is the count record plus one record per point. A count of zero or below reads only the
    // count.
    int records;  // lines read
  } cases[] = {
      {"         0\n", 0, 1},
      {"        -1\n", -1, 1},  // negative count allowed: no point line is read
      {"         2\n    3    4\n   11    9\n", 2, 3},
  };
  for (const Case& c : cases) {
    TempDir d;
    write_file(d.file("pnt"), c.file);
    auto s = small_state();
    rec::InputFile in(d.file("pnt"));
    read_points(in, s->points, s->IMAX, s->JMAX);
    EXPECT_EQ(s->points.NPNT, c.npnt) << c.file;
    EXPECT_EQ(in.records_read(), c.records) << c.file;
    if (c.npnt == 2) {
      EXPECT_EQ(s->points.IPNT(1), 3);
      EXPECT_EQ(s->points.JPNT(1), 4);
      EXPECT_EQ(s->points.IPNT(2), 11);  // IMAX-1, JMAX-1: the last cells a point may take
      EXPECT_EQ(s->points.JPNT(2), 9);
    }
  }
}

// A count of 201 is one over the 200 allowed. The refusal comes right after the count record, so
// point 1 stays 0.
TEST(SetupPoints, TooManyPointsAreRefusedBeforeAnyIsStored) {
  TempDir d;
  write_file(d.file("pnt"), "       201\n    3    4\n");
  auto s = small_state();
  rec::InputFile in(d.file("pnt"));
  EXPECT_EQ(stop_text([&] { read_points(in, s->points, s->IMAX, s->JMAX); }),
            " CHECK NPNT IN pnt: NPNT = 201 EXCEEDS NPMAX = 200");
  EXPECT_EQ(s->points.IPNT(1), 0);
  // The refusal also sets the shared CheckStop::status to 1.
  EXPECT_EQ(CheckStop::status, 1);
}

TEST(SetupPoints, PointsOutsideTheRecordableCellsAreRefused) {
  // A column beyond the capacity names the build's IMAX: a wider build may
  // hold the case; a row or a column below 1 does not.
  const std::string wider = " (IMAX = 12 IN THIS PROGRAM: A WIDER PROGRAM MAY BE NEEDED)";
  // The cases are column 0, column IMAX, a column far beyond it, row 0, row JMAX, and both indices
  // negative. Only a column above the range gets the wider-program tail.
  struct Case {
    int i, j;
    std::string tail;
  } cases[] = {{0, 5, ""},     {kI, 5, wider},    {kI + 30, kJ, wider}, {5, 0, ""},
               {5, kJ, ""},    {-3, -3, ""}};
  for (const Case& c : cases) {
    TempDir d;
    // Point 1 at (1, 1) is valid, so every refusal names point 2.
    write_file(d.file("pnt"), "         2\n    1    1\n" + rec::format("2I5", c.i, c.j) + "\n");
    auto s = small_state();
    rec::InputFile in(d.file("pnt"));
    EXPECT_EQ(stop_text([&] { read_points(in, s->points, s->IMAX, s->JMAX); }),
              " CHECK POINT 2 IN pnt: I = " + std::to_string(c.i) + ", J = " + std::to_string(c.j) +
                  " OUTSIDE 1..11 x 1..9" + c.tail);
  }
}

TEST(SetupPoints, TimeSeriesIntervalMustBePositiveWithPoints) {
  struct Case {
    int ndel, npnt;
    bool stops;
  } cases[] = {{0, 2, true}, {-2, 1, true}, {0, -1, true}, {0, 0, false}, {2, 2, false}};
  for (const Case& c : cases) {
    SetupValues su;
    Points points;
    RunParams par;
    par.TDEL = 0.05;
    par.DT = 0.1;
    su.NDEL = c.ndel;
    points.NPNT = c.npnt;
    // The refusal names the count, the points and the two values it is formed from.
    EXPECT_EQ(stop_text([&] { check_point_interval(su, points, par); }),
              c.stops ? " CHECK NDEL: NDEL = 2 INT(TDEL/DT + 0.001) = " + std::to_string(c.ndel) +
                            " IS NOT ABOVE 0 WITH NPNT = " + std::to_string(c.npnt) +
                            " OUTPUT POINTS, FROM TDEL = 0.05 (calcnd_d, RECORD 8, COLUMNS 11-20)"
                            " AND DT = 0.1 (calcnd_d, RECORD 8, COLUMNS 1-10)"
                      : "(no stop)")
        << c.ndel << " " << c.npnt;
  }
}

// Case {kI, kJ} has 12 values per row, which need two lines each, so 3 + 10 * 2 = 23 records are
// read.
TEST(SetupDepthFile, RowsSpanLinesOfEightAndUngivenCellsStayDry) {
  struct Case {
    int nx, ny;
    int records;  // 3 header records plus the row lines
  } cases[] = {
      {kI, kJ, 3 + kJ * 2},  // 12 values: a line of eight and a line of four
      {8, 4, 3 + 4},         // one line per row
      {0, 3, 3 + 3},         // no value, but each row still takes a line
      {5, 0, 3},             // no row
  };
  for (const Case& c : cases) {
    TempDir d;
    write_file(d.file("depth_d"), grid_file(c.nx, c.ny, 0.0));
    auto s = small_state();
    rec::InputFile in(d.file("depth_d"));
    read_depth_grid(in, s->depths, s->ib, s->mesh, s->su);
    EXPECT_EQ(in.records_read(), c.records) << c.nx;
    EXPECT_EQ(s->su.NX, c.nx);
    EXPECT_EQ(s->su.NY, c.ny);
    // Every cell beyond NX or NY keeps the 0 from INITAL, and only given cells hold file values.
    for (int j = 1; j <= kJ; ++j)
      for (int i = 1; i <= kI; ++i)
        ASSERT_EQ(s->depths.DEP(i, j), (i <= c.nx && j <= c.ny) ? i + 100.0 * j : 0.0)
            << i << "," << j;
  }
  // A separate read checks that the two index records fill the index block and that DX is taken
  // from record 1, columns 41-50.
  TempDir d;
  write_file(d.file("depth_d"), grid_file(8, 1, 0.0));
  auto s = small_state();
  rec::InputFile in(d.file("depth_d"));
  read_depth_grid(in, s->depths, s->ib, s->mesh, s->su);
  EXPECT_EQ(s->ib.IS, 1);
  EXPECT_EQ(s->ib.I0, 3);
  EXPECT_EQ(s->ib.I1, 8);
  EXPECT_EQ(s->ib.IE, 10);
  EXPECT_EQ(s->ib.JS, 1);
  EXPECT_EQ(s->ib.J0, 3);
  EXPECT_EQ(s->ib.J1, 7);
  EXPECT_EQ(s->ib.JE, 8);
  EXPECT_EQ(s->mesh.DX, 5.0);
}

// In every case one of NX and NY is over the capacity.
TEST(SetupDepthFile, GridsLargerThanTheCapacityAreRefusedBeforeAnyValueIsStored) {
  struct Case {
    const char* file;
    int nx, ny;
    const char* text;
  } cases[] = {
      {"depth_d", kI + 1, 2,
       " CHECK NX IN depth_d: NX = 13 EXCEEDS IMAX = 12 (A WIDER PROGRAM MAY BE NEEDED)"},
      {"depth_d", 4, kJ + 1, " CHECK NY IN depth_d: NY = 11 EXCEEDS JMAX = 10"},
      {"addfd_d", kI + 5, 2,
       " CHECK NX IN addfd_d: NX = 17 EXCEEDS IMAX = 12 (A WIDER PROGRAM MAY BE NEEDED)"},
      {"addfd_d", 4, kJ + 1, " CHECK NY IN addfd_d: NY = 11 EXCEEDS JMAX = 10"},
  };
  for (const Case& c : cases) {
    TempDir d;
    write_file(d.file(c.file), grid_file(c.nx, c.ny, 0.0));
    auto s = small_state();
    rec::InputFile in(d.file(c.file));
    // The same file layout goes to the depth reader or the damping reader, chosen by the file
    // name.
    const bool depth = std::string(c.file) == "depth_d";
    EXPECT_EQ(stop_text([&] {
                depth ? read_depth_grid(in, s->depths, s->ib, s->mesh, s->su)
                      : read_damping_grid(in, s->depths, s->su);
              }),
              c.text);
    // The refusal comes after the three header records, before any row is read.
    EXPECT_EQ(in.records_read(), 3);
    // The first cell of the grid that reader fills is still 0.
    EXPECT_EQ((depth ? s->depths.DEP : s->depths.FD)(1, 1), 0.0);
  }
}

// The damping file's index records hold 7s and 9s that match nothing. Its NX and NY still govern
// how many values are read.
TEST(SetupDampingFile, ItsOwnHeaderGovernsAndItsIndexRecordsAreNotCompared) {
  TempDir d;
  write_file(d.file("addfd_d"), grid_file(3, 2, 0.5, rec::format("4I10,F10.0", 7, 7, 7, 7, 1.0),
                                          rec::format("4I10", 9, 9, 9, 9)));
  auto s = small_state();
  s->ib.IS = 1;
  s->mesh.DX = 5.0;
  rec::InputFile in(d.file("addfd_d"));
  read_damping_grid(in, s->depths, s->su);
  // This is three header records plus two rows of three values, each row on one line.
  EXPECT_EQ(in.records_read(), 5);
  EXPECT_EQ(s->ib.IS, 1);  // the depth file's index block stays
  EXPECT_EQ(s->mesh.DX, 5.0);
  EXPECT_EQ(s->su.NX, 3);
  // Cell (3, 2) holds 0.5 + 3 + 200. Cell (4, 2) is past NX = 3, and row 3 is past NY = 2.
  EXPECT_EQ(s->depths.FD(3, 2), 203.5);
  EXPECT_EQ(s->depths.FD(4, 2), 0.0);
  EXPECT_EQ(s->depths.FD(1, 3), 0.0);
}

TEST(SetupWaterLevel, AddedToWetCellsOnly) {
  struct Case {
    double dep, wl, expected;
  } cases[] = {{2.0, 0.5, 2.5}, {0.0, 0.5, 0.0}, {-1.0, 0.5, -1.0}, {1e-9, 0.5, 0.5 + 1e-9},
               {2.0, 0.0, 2.0}};
  // Only a positive depth, however small, gets the level added. A depth of 0 or below is left as
  // it is.
  for (const Case& c : cases) {
    Field dep(3, 2);
    dep(2, 2) = c.dep;
    add_water_level(dep, c.wl, 0.0);
    EXPECT_EQ(dep(2, 2), c.expected) << c.dep;
    EXPECT_EQ(dep(1, 1), 0.0);  // a cell the file did not give stays 0
  }
}

// The cases show the order of refusal: IE, then JE, then DX, then the column block, then the row
// block. Only the text before the first ':' is compared.
TEST(SetupMesh, ChecksInOrderThenTheIndexBlock) {
  // IMAX = 12, JMAX = 10: IE must be 10, JE 8.
  struct Case {
    IndexBlock ib;
    double dx;
    const char* text;
  } cases[] = {
      {{1, 3, 8, 10, 1, 3, 7, 8}, 5.0, "(no stop)"},
      {{1, 3, 8, 9, 1, 3, 7, 8}, 5.0, " CHECK IE"},
      {{1, 3, 8, 9, 1, 3, 7, 7}, 0.0, " CHECK IE"},  // IE before JE and DX
      {{1, 3, 8, 10, 1, 3, 7, 9}, 0.0, " CHECK JE"},  // JE before DX
      {{1, 3, 8, 10, 1, 3, 7, 8}, 0.0, " CHECK DX"},
      {{1, 3, 8, 10, 1, 3, 7, 8}, -2.0, " CHECK DX"},
      {{0, 3, 8, 9, 1, 3, 7, 8}, 5.0, " CHECK IE"},  // the mesh checks come first
      {{0, 3, 8, 10, 1, 3, 7, 8}, 5.0, " CHECK IS I0 I1 IE"},
      {{4, 3, 8, 10, 1, 3, 7, 8}, 5.0, " CHECK IS I0 I1 IE"},
      {{1, 9, 8, 10, 1, 3, 7, 8}, 5.0, " CHECK IS I0 I1 IE"},
      {{1, 3, 11, 10, 1, 3, 7, 8}, 5.0, " CHECK IS I0 I1 IE"},
      {{1, 2, 8, 10, 1, 3, 7, 8}, 5.0, " CHECK IS I0 I1 IE"},  // I0 < 3
      {{3, 3, 3, 10, 1, 1, 1, 8}, 5.0, "(no stop)"},          // equal indices nest
      {{1, 3, 8, 10, 0, 3, 7, 8}, 5.0, " CHECK JS J0 J1 JE"},
      {{1, 3, 8, 10, 1, 8, 7, 8}, 5.0, " CHECK JS J0 J1 JE"},
      {{1, 3, 8, 10, 1, 3, 9, 8}, 5.0, " CHECK JS J0 J1 JE"},
      {{0, 3, 8, 10, 0, 3, 7, 8}, 5.0, " CHECK IS I0 I1 IE"},  // columns before rows
  };
  for (const Case& c : cases) {
    const IndexBlock& b = c.ib;
    // At kI = 12 and kJ = 10, IE must be 10 and JE must be 8.
    const std::string text = stop_text([&] { check_mesh(b, c.dx, kI, kJ); });
    EXPECT_EQ(text.substr(0, text.find(':')), c.text)
        << b.IS << " " << b.I0 << " " << b.I1 << " " << b.IE << " / " << b.JS << " " << b.J0 << " "
        << b.J1 << " " << b.JE << " dx " << c.dx;
  }
  // Each build accepts exactly one width.
  for (int imax : {225, 166, 124})
    EXPECT_EQ(stop_text([&] { check_mesh({1, 12, imax - 12, imax - 2, 1, 12, 173, 183}, 5.0, imax, 185); }),
              "(no stop)");
}

// Each refusal goes on with the values read and where they stand in the
// depth file; an IE beyond the build's says that a wider program may serve.
TEST(SetupMesh, RefusalsNameTheValuesRead) {
  struct Case {
    IndexBlock ib;
    double dx;
    const char* text;
  } cases[] = {
      {{1, 3, 8, 9, 1, 3, 7, 8}, 5.0,
       " CHECK IE: IE = 9 (depth_d, RECORD 1, COLUMNS 31-40) IS NOT IMAX - 2 = 10 (IMAX = 12 IN"
       " THIS PROGRAM)"},
      {{1, 3, 8, 164, 1, 3, 7, 8}, 5.0,
       " CHECK IE: IE = 164 (depth_d, RECORD 1, COLUMNS 31-40) IS NOT IMAX - 2 = 10 (IMAX = 12 IN"
       " THIS PROGRAM: A WIDER PROGRAM MAY BE NEEDED)"},
      {{1, 3, 8, 10, 1, 3, 7, 9}, 0.0,
       " CHECK JE: JE = 9 (depth_d, RECORD 2, COLUMNS 31-40) IS NOT JMAX - 2 = 8"},
      {{1, 3, 8, 10, 1, 3, 7, 8}, -0.25,
       " CHECK DX: DX = -0.25 (depth_d, RECORD 1, COLUMNS 41-50) IS NOT ABOVE 0"},
      {{1, 2, 8, 10, 1, 3, 7, 8}, 5.0,
       " CHECK IS I0 I1 IE: IS = 1, I0 = 2, I1 = 8, IE = 10 (depth_d, RECORD 1, COLUMNS 1-40) MUST"
       " GIVE 1 <= IS <= I0 <= I1 <= IE AND I0 >= 3"},
      {{1, 3, 8, 10, 1, 8, 7, 8}, 5.0,
       " CHECK JS J0 J1 JE: JS = 1, J0 = 8, J1 = 7, JE = 8 (depth_d, RECORD 2, COLUMNS 1-40) MUST"
       " GIVE 1 <= JS <= J0 <= J1 <= JE"},
  };
  // Each refusal names the value read, its record and columns in depth_d, and the rule it breaks.
  for (const Case& c : cases)
    EXPECT_EQ(stop_text([&] { check_mesh(c.ib, c.dx, kI, kJ); }), c.text);
}

TEST(SetupMesh, SummaryLines) {
  Lines con;
  // Each index is printed as I5 after its name, and DX with one decimal.
  print_mesh_summary(con, {1, 11, 214, 223, 2, 12, 173, 183}, 5.0);
  const std::vector<std::string> expected = {
      " *** MESH CONDITION ***",
      "  IS =    1  I0 =   11  I1 =  214  IE =  223",
      "  JS =    2  J0 =   12  J1 =  173  JE =  183",
      "  DX =  5.0",
  };
  EXPECT_EQ(con.v, expected);
}

TEST(SetupDepthProfile, FollowsThePreparedFaceDepthsOfTheGenerationColumnInEveryRow) {
  auto s = small_state();
  // I0 = 4 makes column 4 the generation column.
  s->ib = {1, 4, 8, 10, 1, 3, 7, 8};
  for (int j = 1; j <= kJ; ++j)
    for (int i = 1; i <= kI; ++i)
      s->depths.DEP(i, j) = (j == 5 || i == 3) ? -1.0 : 1.0 + 0.25 * i + 0.1 * j;
  RunParams& par = s->par;
  par.HLIMIT2 = 0.5;
  par.HLIMIT3 = 0.1;
  par.FFHLM = 1.0;
  par.KAISU = 2;
  par.FF1 = 0.01;
  par.FF2 = 0.02;
  // CALDEP prepares the face depths DEPX that the profile is taken from.
  CALDEP(s->depths, s->breaking, s->ib, par, 0.0, 0.0);
  take_depth_profile(s->components, s->depths, s->ib.I0);
  // HZ(j) must equal DEPX at column I0 = 4 in every row.
  for (int j = 1; j <= kJ; ++j) EXPECT_EQ(s->components.HZ(j), s->depths.DEPX(4, j)) << j;
  EXPECT_EQ(s->components.HZ(5), 0.0);                  // a land row has no face depth
  // Column 3 is land, so the face depth in row 1 is the wet cell's own depth. Row kJ is the same.
  EXPECT_EQ(s->components.HZ(1), s->depths.DEP(4, 1));  // west cell land: the wet cell's depth
  EXPECT_EQ(s->components.HZ(kJ), s->depths.DEP(4, kJ));
}

}  // namespace
}  // namespace wt
