#include "setup/control_file.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "model/stops.hpp"

namespace wt {

namespace {

constexpr int kDirWidth = 150;

// Single-precision 0.1 and 0.001 widened to double: the addends that keep a
// quotient just below a whole number from truncating one step short.
constexpr double kStepAddend = 0.10000000149011612;
constexpr double kFineStepAddend = 0.0010000000474974513;

// The most time steps a run may take.
constexpr double kMaxSteps = 1.0e9;

// Used part of a directory line: everything before the first pair of blanks,
// without trailing blanks. A line that fills 149 of its 150 columns has no
// pair, yet the blank of its padding is no part of the name (nor is one that
// the line itself ends in).
std::string used_directory(std::string line) {
  line.resize(kDirWidth, ' ');
  for (int n = 1; n <= kDirWidth - 1; ++n)
    if (line[n - 1] == ' ' && line[n] == ' ') {
      line.resize(static_cast<std::size_t>(n - 1));
      break;
    }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// 2*INT(q), INT truncating toward zero. A quotient beyond the range of a
// 32-bit count is held at the largest even count of either sign.
std::int32_t half_steps(double q) {
  constexpr double kLimit = 1073741823.0;  // 2^30 - 1: twice it still fits
  double t = std::trunc(q);
  if (std::isnan(t)) t = 0.0;
  if (t > kLimit) t = kLimit;
  if (t < -kLimit) t = -kLimit;
  return 2 * static_cast<std::int32_t>(t);
}

// A directory becomes the front of every file name: a control character in
// it (a NUL would cut the name short) makes names that no one meant, so it
// is a bad field of the control file, named by its record and column.
void check_directory(const rec::InputFile& control, const std::string& used, const char* which) {
  for (std::size_t k = 0; k < used.size(); ++k) {
    const unsigned char ch = static_cast<unsigned char>(used[k]);
    if (ch < 0x20 || ch == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02X", ch);
      throw rec::FileError(control.path() + ": record " +
                           std::to_string(control.records_read()) + ", column " +
                           std::to_string(k + 1) + ": control character " + code + " in the " +
                           which + " directory");
    }
  }
}

// 2*INT(q) of a step count refused, and the two run parameters of q.
[[noreturn]] void refuse_count(const char* check, const std::string& count, std::int32_t value,
                               const std::string& inputs) {
  throw CheckStop(rec::free_line(std::string(check) + ": " + count + " = " +
                                 std::to_string(value) + " IS NOT ABOVE 0, FROM " + inputs));
}

}  // namespace

void read_directory_lines(rec::InputFile& control, SetupValues& su) {
  std::string indir, outdir;
  control.get("A150", indir);
  su.INDIR = used_directory(indir);
  check_directory(control, su.INDIR, "input");
  control.get("A150", outdir);
  su.OUTDIR = used_directory(outdir);
  check_directory(control, su.OUTDIR, "output");
  rec::put(rec::console(), "(A20,A)", "  INPUT  FILES DIR; ", su.INDIR);
  rec::put(rec::console(), "(A20,A)", "  OUTPUT FILES DIR; ", su.OUTDIR);
}

void RDCOND(rec::InputFile& control, RunParams& p) {
  control.get("3F10.0", p.H13, p.T13, p.THETA);
  control.get("I10,2F10.0", p.NS, p.Smax, p.TLIMIT);
  control.get("3F10.0", p.WL, p.H1, p.HLIMIT2);
  control.get("I10,2F10.0", p.IBRK, p.RB, p.HLIMIT3);
  control.get("3F10.0", p.FF1, p.FF2, p.FFHLM);
  control.get("3F10.0", p.DT, p.TDEL, p.TOUT);
  control.get("3F10.0", p.TTIN, p.TSVE, p.TEND);
  control.get("2I10", p.KAISU, p.IWTP);

  p.FMAX = 1.0 / p.TLIMIT;  // TLIMIT = 0: no component is ever cut
  if (p.TOUT <= 0.0) p.TOUT = p.TEND;

  // Each refusal names the value read and where it stands in the file.
  auto check = [](bool failed, const char* text, const std::string& what) {
    if (failed) throw CheckStop(rec::free_line(std::string(text) + ": " + what));
  };
  check(p.NS > 1000, "NS<1000", control_value("NS", p.NS) + " EXCEEDS 1000");
  check(p.WL < 0.0, "CHECK WL", control_value("WL", p.WL) + " IS BELOW 0");
  if (p.H1 <= 0.0) {
    // "(H1=0のとき，造波境界上の実水深を用いて造波します)": generation uses the actual boundary depths.
    rec::say("(H1=0\x82\xcc\x82\xc6\x82\xab\x81\x43\x91\xa2\x94\x67\x8b\xab\x8a\x45\x8f\xe3\x82\xcc"
             "\x8e\xc0\x90\x85\x90\x5b\x82\xf0\x97\x70\x82\xa2\x82\xc4\x91\xa2\x94\x67\x82\xb5\x82\xdc"
             "\x82\xb7)");
    rec::say_empty();
    check(p.H1 < 0.0, "CHECK H1<0", control_value("H1", p.H1) + " IS BELOW 0");
  }
  check(p.HLIMIT2 <= 0.0, "CHECK HLIMIT2", control_value("HLIMIT2", p.HLIMIT2) + " IS NOT ABOVE 0");
  check(p.DT <= 0.0, "CHECK DT", control_value("DT", p.DT) + " IS NOT ABOVE 0");
  check(p.IWTP < 1, "CHECK IWTP", control_value("IWTP", p.IWTP) + " IS BELOW 1");
  check(p.KAISU < 0, "CHECK KAISU", control_value("KAISU", p.KAISU) + " IS BELOW 0");
  check(p.TOUT > p.TEND, "CHECK TOUT",
        control_value("TOUT", p.TOUT) + " EXCEEDS " + control_value("TEND", p.TEND));

  rec::Console& con = rec::console();
  rec::put(con,
           "(TR2,'H13 =',F5.2,'s',TR2,'T13 =',F5.2,'s',TR2,'\x83\xc6 =',F5.2,TR2,'Smax =',F7.1,"
           "TR2,'TLIMIT=',F5.2,'s')",
           p.H13, p.T13, p.THETA, p.Smax, p.TLIMIT);
  rec::put(con, "(TR2,'NS =',I7)", p.NS);
  rec::put(con, "(TR2,'WL =',F7.3,TR2,'H1 =',F8.2,TR2,'HLIMIT2 =',F8.3)", p.WL, p.H1, p.HLIMIT2);
  rec::put(con, "(TR2,'IBRK =',I5,TR2,'RB =',F7.3,TR2,'HLIMIT3 =',F8.3)", p.IBRK, p.RB, p.HLIMIT3);
  rec::put(con, "(TR2,'FF1 =',F7.3,TR2,'FF2 =',F8.2,TR2,'FFHLM =',F8.3)", p.FF1, p.FF2, p.FFHLM);
  rec::put(con, "(TR2,'DT =',F7.3,TR2,'TDEL =',F7.3,TR2,'TOUT =',F10.2)", p.DT, p.TDEL, p.TOUT);
  rec::put(con, "(TR2,'TTIN =',F8.2,TR2,'TSVE =',F8.2,TR2,'TEND =',F8.2)", p.TTIN, p.TSVE, p.TEND);
  rec::put(con, "(TR2,'KAISU =',I5,TR2,'IWTP =',I5)", p.KAISU, p.IWTP);
}

std::int32_t snapshot_steps(const RunParams& p) {
  return half_steps((p.T13 / 20.0) / p.DT + kFineStepAddend);
}

void derive_setup_values(RunParams& p, SetupValues& su) {
  su.DEPMIN = 0.0;
  su.HDRY = 0.0;
  su.HB = p.H1 + p.WL;
  if (p.NS != 1) p.RB = p.RB * 0.8;  // the NS read from the control file
  su.NSVE = half_steps(p.TSVE / p.DT + kStepAddend);
  su.NPER = half_steps(p.T13 / p.DT + kStepAddend);
  su.NEND = half_steps(p.TEND / p.DT + kStepAddend);
  su.NDEL = half_steps(p.TDEL / p.DT + kFineStepAddend);
  su.HSTEP = 0.1 * p.H13;
  su.TSVEND = p.T13 + p.TSVE;
  su.TFOR = p.T13 / 20.0;
  su.DMPA = 2.0;
  su.ISMTH = 2;
  su.NFOR = snapshot_steps(p);

  // Each count is the divisor of a schedule test of the time loop: a zero
  // count would divide by zero there, and a negative one (a negative period or
  // end time) schedules nothing it means, a negative NEND a run of one pass
  // that ends as a success. So such a run is refused here. The statistics
  // start NSVE is no count: zero or below, they count from the first step.
  const std::string by_step = " AND " + control_value("DT", p.DT);
  if (su.NPER <= 0)
    refuse_count("CHECK NPER", "NPER = 2 INT(T13/DT + 0.1)", su.NPER,
                 control_value("T13", p.T13) + by_step);
  if (su.NEND <= 0)
    refuse_count("CHECK NEND", "NEND = 2 INT(TEND/DT + 0.1)", su.NEND,
                 control_value("TEND", p.TEND) + by_step);
  // NSTEP counts the half steps of the run, about 2*TEND/DT, in 32 bits: a run
  // of more than 1e9 steps cannot be counted (nor ever ends in practice).
  if (p.TEND / p.DT > kMaxSteps)
    throw CheckStop(rec::free_line("CHECK NEND: TEND/DT = " + stop_value(p.TEND / p.DT) +
                                   " TIME STEPS EXCEED 1E+09, FROM " +
                                   control_value("TEND", p.TEND) + by_step));
  if (su.NFOR <= 0)
    refuse_count("CHECK NFOR", "NFOR = 2 INT(T13/20/DT + 0.001)", su.NFOR,
                 control_value("T13", p.T13) + by_step);
}

void start_loop_counters(LoopState& lp, SetupValues& su, std::int32_t NS) {
  lp.TIME = 0.0;
  lp.NSTEP = 0;
  lp.N1 = lp.N2 = 0;
  lp.NCU = lp.NCV = lp.NU = lp.NV = 0;
  // The averaging window: 30 periods for one regular wave, 100 for a sea
  // state (NS as the incident-wave set-up leaves it).
  const std::int64_t periods = NS == 1 ? 30 : 100;
  su.NAVE = periods * su.NPER;
  lp.EWN = lp.EWST = lp.EWST2 = 0.0;
  lp.UWN = lp.UWST = lp.UWST2 = 0.0;
  lp.VWN = lp.VWST = lp.VWST2 = 0.0;
}

}  // namespace wt
