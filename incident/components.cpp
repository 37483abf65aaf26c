#include "incident/components.hpp"

#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "dispersion/wavelength.hpp"
#include "incident/spectrum.hpp"
#include "model/stops.hpp"
#include "record/record.hpp"

namespace wt {

namespace {

constexpr const char* kDepthPrompt =
    "HZ(JC)<=0.0D0 \x91\xe3\x95\\\x90\x85\x90[\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad"
    "\x82\xbe\x82\xb3\x82\xa2";
constexpr const char* kNoSpectra =
    "\x93\xfc\x97\xcd\x83X\x83y\x83N\x83g\x83\x8b\x90\x94\x82\xaa\x83[\x83\x8d\x88\xc8\x89\xba"
    " (NRP < 1)";
constexpr const char* kCheckRows =
    "\x92\x8a\x8fo\x8d\xc0\x95W\x82\xf0\x8am\x94" "F\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2";
constexpr const char* kUseComponentFile =
    "\x90\xac\x95\xaa\x94g\x83t\x83@\x83" "C\x83\x8b\x82\xf0\x8aO\x95\x94\x93\xfc\x97\xcd\x82\xb5"
    "\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2";

std::string cannot_read_text() { return rec::format("(TR3,'Can not read spectdat.in data')"); }

// One record of the component file. A record that is there but does not
// read as its field list has the file's own message, and the record layer's
// report (file, record, columns, text) beside it; a file that ends early is
// left to the record layer's report.
template <class... Args>
void get_record(rec::InputFile& in, std::string_view fmt, Args&... args) {
  const int before = in.records_read();
  try {
    in.get(fmt, args...);
  } catch (const rec::FileError& e) {
    if (in.records_read() == before) throw;
    throw ComponentFileStop(cannot_read_text(), e.what());
  }
}

// A value of the record just read that the tables cannot hold: the file's
// own message, and the record, the columns and what is wrong beside it.
ComponentFileStop beyond_capacity(const rec::InputFile& in, const char* columns,
                                  const std::string& what) {
  return ComponentFileStop(cannot_read_text(), in.path() + ": record " +
                                                   std::to_string(in.records_read()) +
                                                   ", columns " + columns + ": " + what);
}

std::string num(std::int32_t v) { return std::to_string(v); }

// The count NS of a header just read, against the capacity of the tables.
void check_component_count(const rec::InputFile& in, std::int32_t NS) {
  if (NS > NCMAX)
    throw beyond_capacity(in, "1-5", "NS = " + num(NS) + " components, more than NCMAX = " +
                                         num(NCMAX));
}

double wave_number(double h, double period) { return 6.2831853 / wavlen(h, period); }

}  // namespace

double hz_row(const Table<double>& HZ, int J) {
  return J >= 1 && J <= HZ.size() ? HZ(J) : 0.0;
}

double representative_depth(const Table<double>& HZ, double H1, double HB, std::istream* keyboard) {
  if (H1 > 0.0) return HB;
  const double h = hz_row(HZ, JC);
  if (h > 0.0) return h;
  rec::say(kDepthPrompt);
  rec::console().flush();
  std::cout.flush();
  std::istringstream none;
  const double x = rec::read_keyboard_number(keyboard ? *keyboard : none);
  return x + HB;
}

void one_spectrum_rows(Table2<double>& AMPB, Table2<double>& WKB, const Table<double>& HZ, int n,
                       double amp, double wkn, double period, double H1) {
  const int JMAX = AMPB.m();
  for (int j = 3; j <= JMAX - 2; ++j) {
    AMPB(n, j) = amp;
    if (H1 > 0.0)
      WKB(n, j) = wkn;
    else
      WKB(n, j) = HZ(j) > 0.0 ? wave_number(HZ(j), period) : 0.0;
  }
}

void RDSPEC(Components& c, RunParams& par, SetupValues& su, const std::string& file,
            std::istream* keyboard) {
  std::int32_t& NRP = su.NRP;
  std::int32_t& NS = par.NS;
  std::int32_t& IWTP = par.IWTP;
  double& GAMMA = su.GAMMA;
  const Table<double>& HZ = c.HZ;
  const double H1 = par.H1, HB = su.HB;
  const int JMAX = c.AMPB.m();
  const double HREP = representative_depth(HZ, H1, HB, keyboard);

  std::unique_ptr<rec::InputFile> in;
  try {
    in = std::make_unique<rec::InputFile>(file);
  } catch (const rec::FileError& e) {
    throw ComponentFileStop(rec::format("(TR3,'Can not open spectdat.in file')"), e.what());
  }
  get_record(*in, "(I5)", NRP);
  if (NRP < 1)
    throw CheckStop(rec::free_line(std::string(kNoSpectra) + ": NRP = " + num(NRP) +
                                   " (spectdat.in, RECORD 1, COLUMNS 1-5)"));
  if (NRP > JMAX)
    throw beyond_capacity(*in, "1-5", "NRP = " + num(NRP) + " spectra, more than JMAX = " +
                                          num(JMAX) + " rows");

  if (NRP == 1) {
    get_record(*in, "(2I5,F10.0)", NS, IWTP, GAMMA);
    rec::put(rec::console(), "(2I5,F10.0)", NS, IWTP, GAMMA);
    check_component_count(*in, NS);
    for (int n = 1; n <= NS; ++n) {
      get_record(*in, "(4E15.6)", c.FRN(n), c.AMPN(n), c.THN(n), c.PHN(n));
      c.WKN(n) = wave_number(HREP, 1.0 / c.FRN(n));
    }
    in->close();
    for (int n = 1; n <= NS; ++n)
      one_spectrum_rows(c.AMPB, c.WKB, HZ, n, c.AMPN(n), c.WKN(n), 1.0 / c.FRN(n), H1);
    return;
  }

  // Several spectra, each at its own row of the generation line. Frequencies,
  // directions and phases are those of the last block.
  for (int NP = 1; NP <= NRP; ++NP) {
    get_record(*in, "(2I5,F10.0,I5)", NS, IWTP, GAMMA, c.JRP(NP));
    rec::put(rec::console(), "(2I5,F10.0,I5)", NS, IWTP, GAMMA, c.JRP(NP));
    check_component_count(*in, NS);
    if (c.JRP(NP) < 1 || c.JRP(NP) > JMAX)
      throw beyond_capacity(*in, "21-25", "row JRP = " + num(c.JRP(NP)) + " outside 1.." +
                                              num(JMAX));
    for (int n = 1; n <= NS; ++n) {
      get_record(*in, "(4E15.6)", c.FRN(n), c.AMPP(n, NP), c.THN(n), c.PHN(n));
      const double h = HZ(c.JRP(NP));
      if (h <= 0.0)
        throw CheckStop(rec::format("(2I5,F10.4,A18)", NP, c.JRP(NP), h, "HZ(JRP(NP))<=0.0D0") + "\n" +
                        rec::free_line(kCheckRows));
      c.WKP(n, NP) = wave_number(h, 1.0 / c.FRN(n));
    }
  }
  // One amplitude per component for the whole line from the spectra's
  // amplitudes: sqrt(sum of squares) / NRP.
  for (int n = 1; n <= NS; ++n) {
    double sum = 0.0;
    for (int NP = 1; NP <= NRP; ++NP) sum = sum + c.AMPP(n, NP) * c.AMPP(n, NP);
    c.AMPN(n) = sum > 0.0 ? std::sqrt(sum) / NRP : 0.0;
  }
  in->close();

  // Selection by row, in place; the first of two spectra at the same row
  // stays first.
  for (int i = 1; i <= NRP - 1; ++i) {
    int kmin = 0;
    int jmin = c.JRP(i);
    for (int k = i + 1; k <= NRP; ++k)
      if (c.JRP(k) < jmin) {
        jmin = c.JRP(k);
        kmin = k;
      }
    if (kmin == 0) continue;
    std::swap(c.JRP(i), c.JRP(kmin));
    for (int n = 1; n <= NS; ++n) {
      std::swap(c.AMPP(n, i), c.AMPP(n, kmin));
      std::swap(c.WKP(n, i), c.WKP(n, kmin));
    }
  }
  for (int NP = 1; NP <= NRP; ++NP)
    rec::put(rec::console(), "(2I5,2F10.4)", NP, c.JRP(NP), c.AMPP(1, NP), c.WKP(1, NP));
  if (NS < 1) return;

  // Amplitudes constant beyond the outer spectra and linear between
  // neighbouring ones; wave numbers from each row's own depth.
  for (int n = 1; n <= NS; ++n) {
    const double period = 1.0 / c.FRN(n);
    for (int j = 3; j <= JMAX - 2; ++j) {
      double amp;
      if (j < c.JRP(1)) {
        amp = c.AMPP(n, 1);
      } else if (j >= c.JRP(NRP)) {
        amp = c.AMPP(n, NRP);
      } else {
        int k = 1;
        while (!(c.JRP(k) <= j && j < c.JRP(k + 1))) ++k;
        amp = c.AMPP(n, k) +
              (c.AMPP(n, k + 1) - c.AMPP(n, k)) / (c.JRP(k + 1) - c.JRP(k)) * (j - c.JRP(k));
      }
      c.AMPB(n, j) = amp;
      c.WKB(n, j) = HZ(j) > 0.0 ? wave_number(HZ(j), period) : 0.0;
    }
  }
}

void setup_components(Components& comp, RunParams& par, SetupValues& su,
                      const std::string& component_file, std::istream* keyboard) {
  if (par.NS < 0) {
    RDSPEC(comp, par, su, component_file, keyboard);
  } else if (par.NS == 0) {
    // No incident waves: the component tables stay zero.
  } else if (par.NS == 1 || par.IWTP == 1 || par.IWTP == 2) {
    CALSPC(comp, par, su.HB, keyboard);
    su.NRP = 1;
  } else {
    throw CheckStop(rec::free_line(std::string(kUseComponentFile) + ": " +
                                   control_value("NS", par.NS) + " WITH " +
                                   control_value("IWTP", par.IWTP)));
  }
}

void summary_line(SetupValues& su, const Components& comp, const RunParams& par, double DX) {
  su.HG = par.H1 > 0.0 ? su.HB : hz_row(comp.HZ, JC);
  su.WLEN = wavlen(su.HG, par.T13);
  const double ALPHA = (par.T13 / par.DT) / (su.WLEN / DX);
  rec::put(rec::console(), "(' DX DT ALPHA =',3F10.5)", DX, par.DT, ALPHA);
}

}  // namespace wt
