/*
 * Synthesises the incident components of a spectrum of type 1 or 2. CALSPC sets the shape
 * constants A and B, takes the representative depth, and either builds one regular wave or runs
 * FRQDIV, ENRNRM and DIRSPR in that order. FRQDIV fills the band table that ENRNRM reads, and
 * ENRNRM may shrink NS before the directions, phases and per-row tables are formed.
 */
#include "incident/spectrum.hpp"

#include <cmath>

#include "dispersion/wavelength.hpp"
#include "incident/components.hpp"
#include "incident/spreading.hpp"
#include "model/stops.hpp"
#include "record/record.hpp"

namespace wt {

namespace {
// The JONSWAP shape is made by a separate component program and read from
// the component file.
constexpr const char* kJonswap1 =
    "JONSWAP\x8c^\x82\xc9\x82\xc2\x82\xa2\x82\xc4\x82\xcd\x81" "C\x90\xac\x95\xaa\x94g\x8d\xec"
    "\x90\xac\x83v\x83\x8d\x83O\x83\x89\x83\x80";
constexpr const char* kJonswap2 =
    "\x82\xc9\x82\xe6\x82\xe8\x8d\xec\x90\xac\x82\xb5\x81" "C\x8aO\x95\x94\x93\xfc\x97\xcd\x82\xc6"
    "\x82\xb5\x82\xc4\x8cv\x8eZ\x82\xf0\x8ds\x82\xc1\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2";
}  // namespace

void FRQDIV(std::int32_t NS, double H13, double T13, double A, double B, Table<double>& FRN,
            Table<double>& AMPN, SpectrumBands& bands) {
  const std::size_t size = static_cast<std::size_t>(NS) + 1;
  bands.fb.assign(size, 0.0);
  bands.df.assign(size, 0.0);
  bands.S.assign(size, 0.0);
  std::vector<double>& fb = bands.fb;
  std::vector<double>& df = bands.df;
  std::vector<double>& S = bands.S;
  const double b4 = std::pow(B, 0.25);
  const double twoNS = 2.0 * NS;
  // FRN(n) solves exp(-B/(f T13)^4) = (2n-1)/(2NS) and fb(m) solves it for m/NS, so frequencies
  // rise with n and each centre lies between its edges; NS = 2 gives FRN(1) = B^0.25/T13 /
  // ln(4)^0.25, about 0.92 B^0.25/T13.
  for (int n = 1; n <= NS; ++n)
    FRN(n) = b4 / T13 / std::sqrt(std::sqrt(std::log(twoNS / static_cast<double>(2 * n - 1))));
  for (int m = 1; m <= NS - 1; ++m)
    fb[m] = b4 / T13 / std::sqrt(std::sqrt(std::log(twoNS / static_cast<double>(2 * m))));
  // The two outer bands have no outer edge, so each is given twice the distance from its centre to
  // its one inner edge.
  df[1] = 2.0 * (fb[1] - FRN(1));
  for (int m = 2; m <= NS - 1; ++m) df[m] = fb[m] - fb[m - 1];
  df[NS] = 2.0 * (FRN(NS) - fb[NS - 1]);
  for (int n = 1; n <= NS; ++n) {
    const double x = FRN(n) * T13;
    const double x2 = x * x;
    const double x4 = x2 * x2;
    const double x5 = x4 * x;
    // Below exp(-30) the density is taken as zero.
    S[n] = B / x4 < 30.0 ? A * (H13 * H13) * T13 / x5 / std::exp(B / x4) : 0.0;
    // This amplitude makes the component's energy a^2/2 equal to S df.
    AMPN(n) = std::sqrt(2.0 * S[n] * df[n]);
  }
}

void ENRNRM(std::int32_t& NS, double FMAX, const Table<double>& FRN, Table<double>& AMPN,
            SpectrumBands& bands) {
  int cut = 0;
  for (int n = 1; n <= NS; ++n)
    if (FRN(n) > FMAX) {
      cut = n;
      break;
    }
  if (cut == 0) return;
  std::vector<double>& S = bands.S;
  const std::vector<double>& df = bands.df;
  double Ekept = 0.0, Ecut = 0.0;
  for (int k = 1; k <= cut - 1; ++k) Ekept = Ekept + S[k] * df[k];
  for (int k = cut; k <= NS; ++k) Ecut = Ecut + S[k] * df[k];
  NS = cut - 1;
  if (NS < 1 || Ekept == 0.0) return;  // no energy to hand on: a sea at rest stays at rest
  for (int k = 1; k <= NS; ++k) {
    // The kept densities are scaled so that their energy becomes Ekept + Ecut; Ekept 3 and Ecut 1
    // give the factor 4/3.
    S[k] = S[k] * (Ecut / Ekept + 1.0);
    AMPN(k) = std::sqrt(2.0 * S[k] * df[k]);
  }
}

void CALSPC(Components& c, RunParams& par, double HB, std::istream* keyboard) {
  const Table<double>& HZ = c.HZ;
  const double H13 = par.H13, T13 = par.T13, H1 = par.H1, THETA = par.THETA, Smax = par.Smax;
  const double FMAX = par.FMAX;
  const std::int32_t IWTP = par.IWTP;
  std::int32_t& NS = par.NS;
  double A = 0.0, B = 0.0;
  if (IWTP == 1) {
    A = 0.257;
    B = 1.03;
  } else if (IWTP == 2) {
    A = 0.205;
    B = 0.75;
  } else if (IWTP == 3) {
    rec::say_empty();
    rec::say_empty();
    // Type 3 stops after two empty console lines, with a message naming NS and IWTP.
    throw CheckStop(rec::free_line(kJonswap1) + "\n" + rec::free_line(kJonswap2) + ": " +
                    control_value("NS", NS) + " WITH " + control_value("IWTP", IWTP));
  }
  const double HREP = representative_depth(HZ, H1, HB, keyboard);

  // One regular wave: period T13, amplitude H13/2, direction THETA turned from degrees to radians,
  // and phase 0.
  if (NS == 1) {
    c.FRN(1) = 1.0 / T13;
    c.AMPN(1) = 0.5 * H13;
    c.WKN(1) = 6.2831853 / wavlen(HREP, T13);
    c.THN(1) = THETA / 180.0 * 3.14159265;
    c.PHN(1) = 0.0;
    one_spectrum_rows(c.AMPB, c.WKB, HZ, 1, 0.5 * H13, c.WKN(1), T13, H1);
    return;
  }

  SpectrumBands bands;
  FRQDIV(NS, H13, T13, A, B, c.FRN, c.AMPN, bands);
  // Wave numbers of every component, the ones the cut-off drops included.
  for (int n = 1; n <= NS; ++n) c.WKN(n) = 6.2831853 / wavlen(HREP, 1.0 / c.FRN(n));
  ENRNRM(NS, FMAX, c.FRN, c.AMPN, bands);
  // A cut-off at the first component leaves NS = 0, so there are no components.
  if (NS == 0) return;
  DIRSPR(T13, THETA, Smax, NS, c.FRN, c.THN, c.IRDIR);
  for (int n = 1; n <= NS; ++n) {
    // Phases are drawn from IRPH in component order, one for each kept component.
    c.PHN(n) = random_phase(c.IRPH);
    one_spectrum_rows(c.AMPB, c.WKB, HZ, n, c.AMPN(n), c.WKN(n), 1.0 / c.FRN(n), H1);
  }
}

}  // namespace wt
