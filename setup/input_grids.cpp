#include "setup/input_grids.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "model/stops.hpp"

namespace wt {

namespace {

std::string num(long v) { return std::to_string(v); }

// Rows 1-2 get no incident wave, and a wet generation cell there stands
// beside a fully generated row 3. Only a south layer reaching past the jump
// (its last row 8 or above) held such layouts in every measured channel.
constexpr std::int32_t kGenerationLayerJ0 = 9;

// The grid size of a grid file must fit the build's capacity; it is tested
// before any row is read, so a refused file leaves the grid untouched.
void check_grid_size(const char* file, std::int32_t NX, std::int32_t NY, int IMAX, int JMAX) {
  // Only the column capacity differs between the builds.
  if (NX > IMAX)
    throw CheckStop(rec::free_line("CHECK NX IN " + std::string(file) + ": NX = " + num(NX) +
                                   " EXCEEDS IMAX = " + num(IMAX) +
                                   " (A WIDER PROGRAM MAY BE NEEDED)"));
  if (NY > JMAX)
    throw CheckStop(rec::free_line("CHECK NY IN " + std::string(file) + ": NY = " + num(NY) +
                                   " EXCEEDS JMAX = " + num(JMAX)));
}

// NY rows of NX values, south to north; each row starts on a new line and
// runs on over as many lines of eight values as it needs. With NX <= 0 a row
// still takes its one line.
void read_grid_rows(rec::InputFile& in, Field& g, std::int32_t NX, std::int32_t NY) {
  for (int j = 1; j <= NY; ++j) {
    if (NX > 0)
      in.get("8F10.0", std::span<double>(g.row(j), static_cast<std::size_t>(NX)));
    else
      in.line();
  }
}

}  // namespace

void read_points(rec::InputFile& pnt, Points& points, int IMAX, int JMAX) {
  pnt.get("I10", points.NPNT);
  if (points.NPNT > NPMAX)
    throw CheckStop(rec::free_line("CHECK NPNT IN pnt: NPNT = " + num(points.NPNT) +
                                   " EXCEEDS NPMAX = " + num(NPMAX)));
  for (int k = 1; k <= points.NPNT; ++k) {
    std::int32_t i = 0, j = 0;
    pnt.get("2I5", i, j);
    if (i < 1 || i > IMAX - 1 || j < 1 || j > JMAX - 1) {
      // A column beyond this build's capacity is most often a case laid out
      // for a wider build: say which capacity refused it.
      const std::string capacity =
          i > IMAX - 1
              ? " (IMAX = " + num(IMAX) + " IN THIS PROGRAM: A WIDER PROGRAM MAY BE NEEDED)"
              : "";
      throw CheckStop(rec::free_line("CHECK POINT " + num(k) + " IN pnt: I = " + num(i) +
                                     ", J = " + num(j) + " OUTSIDE 1.." + num(IMAX - 1) +
                                     " x 1.." + num(JMAX - 1) + capacity));
    }
    points.IPNT(k) = i;
    points.JPNT(k) = j;
  }
}

void check_point_interval(const SetupValues& su, const Points& points, const RunParams& par) {
  if (su.NDEL <= 0 && points.NPNT != 0)
    throw CheckStop(rec::free_line(
        "CHECK NDEL: NDEL = 2 INT(TDEL/DT + 0.001) = " + num(su.NDEL) +
        " IS NOT ABOVE 0 WITH NPNT = " + num(points.NPNT) + " OUTPUT POINTS, FROM " +
        control_value("TDEL", par.TDEL) + " AND " + control_value("DT", par.DT)));
}

void read_depth_grid(rec::InputFile& depth, Depths& dep, IndexBlock& ib, Mesh& mesh,
                     SetupValues& su) {
  depth.get("4I10,F10.0", ib.IS, ib.I0, ib.I1, ib.IE, mesh.DX);
  depth.get("4I10", ib.JS, ib.J0, ib.J1, ib.JE);
  depth.get("A20,2I10", su.TITLE, su.NX, su.NY);
  check_grid_size("depth_d", su.NX, su.NY, dep.DEP.imax(), dep.DEP.jmax());
  read_grid_rows(depth, dep.DEP, su.NX, su.NY);
}

void add_water_level(Field& DEP, double WL, double DEPMIN) {
  for (int j = 1; j <= DEP.jmax(); ++j)
    for (int i = 1; i <= DEP.imax(); ++i)
      if (DEP(i, j) > DEPMIN) DEP(i, j) = DEP(i, j) + WL;
}

void check_mesh(const IndexBlock& ib, double DX, int IMAX, int JMAX) {
  auto refuse = [](const std::string& text) { throw CheckStop(rec::free_line(text)); };
  if (ib.IE != IMAX - 2)
    refuse("CHECK IE: IE = " + num(ib.IE) + " (depth_d, RECORD 1, COLUMNS 31-40) IS NOT IMAX - 2 = " +
           num(IMAX - 2) + " (IMAX = " + num(IMAX) + " IN THIS PROGRAM" +
           (ib.IE > IMAX - 2 ? ": A WIDER PROGRAM MAY BE NEEDED)" : ")"));
  if (ib.JE != JMAX - 2)
    refuse("CHECK JE: JE = " + num(ib.JE) + " (depth_d, RECORD 2, COLUMNS 31-40) IS NOT JMAX - 2 = " +
           num(JMAX - 2));
  if (DX <= 0.0)
    refuse("CHECK DX: DX = " + stop_value(DX) + " (depth_d, RECORD 1, COLUMNS 41-50) IS NOT ABOVE 0");
  // Every loop over layers, lines and the generation stencil (which reaches
  // two cells west of I0) stays inside the grid only for a nested block.
  if (!(1 <= ib.IS && ib.IS <= ib.I0 && ib.I0 <= ib.I1 && ib.I1 <= ib.IE) || ib.I0 < 3)
    refuse("CHECK IS I0 I1 IE: IS = " + num(ib.IS) + ", I0 = " + num(ib.I0) + ", I1 = " +
           num(ib.I1) + ", IE = " + num(ib.IE) +
           " (depth_d, RECORD 1, COLUMNS 1-40) MUST GIVE 1 <= IS <= I0 <= I1 <= IE AND I0 >= 3");
  if (!(1 <= ib.JS && ib.JS <= ib.J0 && ib.J0 <= ib.J1 && ib.J1 <= ib.JE))
    refuse("CHECK JS J0 J1 JE: JS = " + num(ib.JS) + ", J0 = " + num(ib.J0) + ", J1 = " +
           num(ib.J1) + ", JE = " + num(ib.JE) +
           " (depth_d, RECORD 2, COLUMNS 1-40) MUST GIVE 1 <= JS <= J0 <= J1 <= JE");
}

void print_mesh_summary(rec::Sink& con, const IndexBlock& ib, double DX) {
  con.record(rec::free_line("*** MESH CONDITION ***"));
  rec::put(con, "(TR2,'IS =',I5,TR2,'I0 =',I5,TR2,'I1 =',I5,TR2,'IE =',I5)", ib.IS, ib.I0, ib.I1,
           ib.IE);
  rec::put(con, "(TR2,'JS =',I5,TR2,'J0 =',I5,TR2,'J1 =',I5,TR2,'JE =',I5)", ib.JS, ib.J0, ib.J1,
           ib.JE);
  rec::put(con, "(TR2,'DX =',F5.1)", DX);
}

void take_depth_profile(Components& comp, const Depths& dep, std::int32_t I0) {
  for (int j = 1; j <= comp.HZ.size(); ++j) comp.HZ(j) = dep.DEPX(I0, j);
}

void check_generation_rows(const Depths& dep, const IndexBlock& ib, double HDRY) {
  const Field& DEP = dep.DEP;
  const bool west = ib.IS < ib.I0 - 1, east = ib.I1 < ib.IE;
  auto wet = [&](int i, int j) { return DEP(i, j) > HDRY; };
  auto cell = [](int i, int j) { return "I = " + num(i) + ", J = " + num(j); };
  for (int j = 1; j <= 2; ++j) {
    for (int i = ib.I0 - 2; i <= ib.I0 + 1; ++i) {
      if (!wet(i, j)) continue;
      // What the cell lacks to be damped, and the values that stand against
      // it. The layer's profile in a column, or in a corner block, is built
      // only over a wet reference cell of row J0.
      std::string needs, have;
      auto lack = [&](bool missing, const std::string& need, const std::string& value) {
        if (!missing) return;
        needs += (needs.empty() ? "" : " AND ") + need;
        have += (have.empty() ? "" : ", ") + value;
      };
      auto wet_reference = [&](int ir) {
        lack(!wet(ir, ib.J0), "A WET CELL " + cell(ir, ib.J0),
             "DEP AT " + cell(ir, ib.J0) + " = " + stop_value(DEP(ir, ib.J0)));
      };
      if (i < ib.I0) {
        // West of the generation line: the south-west corner of a west layer.
        lack(!west, "IS <= " + num(ib.I0 - 2), "IS = " + num(ib.IS));
        wet_reference(ib.I0);
      } else if (i < ib.I1) {
        wet_reference(i);  // a column of the south layer
      } else {
        // The south-east corner of an east layer.
        lack(!east, "I1 <= " + num(ib.IE - 1), "I1 = " + num(ib.I1));
        wet_reference(ib.I1);
      }
      lack(j < ib.JS, "JS <= " + num(j), "JS = " + num(ib.JS));
      lack(ib.J0 < kGenerationLayerJ0, "J0 >= " + num(kGenerationLayerJ0), "J0 = " + num(ib.J0));
      if (needs.empty()) continue;
      throw CheckStop(rec::free_line(
          "CHECK JS IN depth_d: WET CELL " + cell(i, j) + " OF THE GENERATION COLUMNS " +
          num(ib.I0 - 2) + ".." + num(ib.I0 + 1) +
          " BELOW ROW 3 MUST BE DAMPED BY A SOUTH LAYER UP TO ROW " +
          num(kGenerationLayerJ0 - 1) +
          " (ROWS JS..J0-1, J0 >= 9): IN A COLUMN OF I0..I1-1 WHOSE CELL IN ROW J0 IS WET, OR IN"
          " THE CORNER OF A WEST LAYER (COLUMNS IS..I0-1, IS <= I0-2) OR OF AN EAST LAYER"
          " (COLUMNS I1..IE, I1 <= IE-1) WHOSE CELL (I0, J0) OR (I1, J0) IS WET; NEEDS " +
          needs + " (" + have + ")"));
    }
  }
}

void check_generation_line(const Depths& dep, const Components& comp, const IndexBlock& ib,
                           std::int32_t NS, double HDRY) {
  // The generated rows that the component tables fill.
  const int jlo = std::max(ib.JS, 3), jhi = std::min(ib.JE, comp.AMPB.m() - 2);
  auto carries_wave = [&](int J) {
    for (int n = 1; n <= NS; ++n)
      if (comp.AMPB(n, J) != 0.0) return true;
    return false;
  };
  bool waves = false;
  for (int J = jlo; J <= jhi; ++J) {
    if (!carries_wave(J)) continue;
    waves = true;
    if (dep.DEP(ib.I0 - 1, J) > HDRY && dep.DEP(ib.I0, J) > HDRY) return;
  }
  if (!waves) return;  // a sea at rest needs no way in
  throw CheckStop(rec::free_line(
      "CHECK I0 IN depth_d: WAVES ENTER THROUGH THE WEST FACE OF COLUMN I0 = " + num(ib.I0) +
      ", SO THE CELLS WEST OF IT MUST BE WATER: NO ROW OF JS..JE = " + num(jlo) + ".." +
      num(jhi) + " THAT CARRIES A WAVE HAS BOTH I = " + num(ib.I0 - 1) + " AND I = " +
      num(ib.I0) + " WET"));
}

void read_damping_grid(rec::InputFile& addfd, Depths& dep, SetupValues& su) {
  IndexBlock unused;
  double unused_dx = 0.0;
  addfd.get("4I10,F10.0", unused.IS, unused.I0, unused.I1, unused.IE, unused_dx);
  addfd.get("4I10", unused.JS, unused.J0, unused.J1, unused.JE);
  addfd.get("A20,2I10", su.TITLE, su.NX, su.NY);
  check_grid_size("addfd_d", su.NX, su.NY, dep.FD.imax(), dep.FD.jmax());
  read_grid_rows(addfd, dep.FD, su.NX, su.NY);
}

}  // namespace wt
