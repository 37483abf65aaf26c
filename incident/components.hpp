#pragma once
// The component waves of a run: where they come from (none, one regular wave,
// a synthesised spectrum, or the component file "spectdat.in"), the
// representative depth, the file reader and the per-row tables AMPB and WKB
// of the generation line (rows 3..JMAX-2).
#include <cstdint>
#include <istream>
#include <string>

#include "model/grid.hpp"
#include "model/state.hpp"

namespace wt {

// Fixed row of the generation column whose depth stands for the whole line
// when the boundary depth H1 is not given.
inline constexpr int JC = 92;

// HZ(J), with rows beyond the table taken as dry (depth 0).
double hz_row(const Table<double>& HZ, int J);

// Representative depth of the component wave numbers: HB when H1 > 0, else
// HZ(JC); a dry HZ(JC) asks for a depth at the keyboard, and the value
// entered plus HB is taken. An unreadable answer, or no keyboard, is a file
// failure (rec::FileError).
double representative_depth(const Table<double>& HZ, double H1, double HB, std::istream* keyboard);

// Per-row tables of component n from one spectrum: the amplitude amp in
// every row; the wave number WKN(n) in every row when H1 > 0, else that of
// the row's own depth for the given period (0 in a dry row).
void one_spectrum_rows(Table2<double>& AMPB, Table2<double>& WKB, const Table<double>& HZ, int n,
                       double amp, double wkn, double period, double H1);

// The component file. NRP = 1: one set of components for the whole
// generation line. NRP >= 2: NRP sets, each taken at its own row JRP,
// combined into the component tables (the last set's frequencies, directions
// and phases, the amplitude sqrt(sum of squares)/NRP over the sets) and
// interpolated linearly in amplitude between the rows; wave numbers then
// follow the depth HZ of each row. Echoes the headers (and the sorted rows) on
// the console. Overwrites NRP, GAMMA (su) and NS, IWTP (par), fills FRN, AMPN,
// WKN, THN, PHN, AMPB, WKB (and JRP, AMPP, WKP) of the components; reads H1
// and HB. The depth prompt, when due, comes before the file is opened. Each
// ComponentFileStop carries, beside its console text, a report naming the
// file and (but for the missing file) the record, the columns and the value.
//   missing file               ComponentFileStop "   Can not open spectdat.in file"
//   unreadable record          ComponentFileStop "   Can not read spectdat.in data"
//   NS > NCMAX, NRP > JMAX,    ComponentFileStop "   Can not read spectdat.in data"
//   or JRP outside 1..JMAX
//   early end of the file      rec::FileError
//   NRP < 1, dry row JRP       CheckStop
void RDSPEC(Components& comp, RunParams& par, SetupValues& su, const std::string& file,
            std::istream* keyboard);

// Incident components by the NS and IWTP of the control file: NS < 0 the
// component file, NS = 0 none, NS = 1 or a spectrum of type 1 or 2 the
// synthesis (then NRP = 1); a spectrum of any other type is refused. NS and
// IWTP of par are left as the component set-up leaves them.
void setup_components(Components& comp, RunParams& par, SetupValues& su,
                      const std::string& component_file, std::istream* keyboard);

// Reference wave length of the run at the boundary depth (HB when H1 > 0,
// else HZ(JC)) and the console line " DX DT ALPHA =" with ALPHA, the number
// of time steps per period over the number of cells per wave length. Writes
// HG and WLEN of su.
void summary_line(SetupValues& su, const Components& comp, const RunParams& par, double DX);

}  // namespace wt
