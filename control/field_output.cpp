#include "control/field_output.hpp"

#include <cmath>

#include "control/field_grid.hpp"
#include "control/wavelength.hpp"

namespace wt {

namespace {

constexpr double kNoDirection = -900.0;

// OWORK = factor * g over the whole grid.
const Field& scaled(State& s, double factor, const Field& g) {
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) s.OWORK(i, j) = factor * g(i, j);
  return s.OWORK;
}

// OWORK = g / n over the whole grid (a count of zero gives the IEEE quotient).
const Field& averaged(State& s, const Field& g, std::int32_t n) {
  const double d = static_cast<double>(n);
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) s.OWORK(i, j) = g(i, j) / d;
  return s.OWORK;
}

}  // namespace

void direction_of(double a, double b, double& d) {
  if (std::isnan(a) || std::isnan(b)) return;
  if (a > 0.0) {
    d = std::atan(b / a) / 3.14159265 * 180.0;
    if (d < 0.0) d = d + 360.0;
  } else if (a < 0.0) {
    d = std::atan(b / a) / 3.14159265 * 180.0 + 180.0;
  } else if (b > 0.0) {
    d = 90.0;
  } else if (b < 0.0) {
    d = 270.0;
  } else {
    d = kNoDirection;
  }
}

void mean_celerity(State& s) {
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) {
      const std::int32_t n = s.NDIRC(i, j);
      if (n <= 0) {
        s.AVGCWX(i, j) = 0.0;
        s.AVGCWY(i, j) = 0.0;
        s.DIRM(i, j) = 0.0;
      } else {
        const double ax = s.CXSUM(i, j) / static_cast<double>(n);
        const double ay = s.CYSUM(i, j) / static_cast<double>(n);
        s.AVGCWX(i, j) = ax;
        s.AVGCWY(i, j) = ay;
        direction_of(ax, ay, s.DIRM(i, j));
      }
    }
}

void phase_speed_mean_flux(State& s) {
  const IndexBlock& b = s.ib;
  const std::int32_t nu = s.lp.NU, nv = s.lp.NV;
  // An irregular sea is represented by 1.2 times its mean zero-crossing period.
  const double period_factor = s.par.NS == 1 ? 0.5 * s.par.DT : 0.6 * s.par.DT;
  for (int j = b.JS; j <= b.JE; ++j)
    for (int i = b.IS; i <= b.IE; ++i) {
      if (nu <= 0 || nv <= 0) {
        s.AGCWX2(i, j) = 0.0;
        s.AGCWY2(i, j) = 0.0;
        continue;
      }
      const double eavg = s.EAVG(i, j);
      s.MX(i, j) = s.SUMU2(i, j) / static_cast<double>(nu) - s.UAVG(i, j) * eavg;
      s.MY(i, j) = s.SUMV2(i, j) / static_cast<double>(nv) - s.VAVG(i, j) * eavg;
      direction_of(s.MX(i, j), s.MY(i, j), s.DIRM2(i, j));
      const double erms = s.ERMS(i, j);
      const double h = s.DEP(i, j) - eavg;
      // Without a positive mean depth the dispersion relation has no root.
      if (erms * erms - eavg * eavg > 0.0 && s.DIRM2(i, j) != kNoDirection && h > 0.0) {
        const double T = s.TMEAN(i, j) * period_factor;
        double L = 0.0;
        WAVLNL(h, T, L);
        const double k = 6.2831853 / L;
        const double cp = std::sqrt(std::tanh(k * h) * (9.8 / k));
        const double theta = s.DIRM2(i, j) / 180.0 * 3.14159265;
        s.AGCWX2(i, j) = cp * std::cos(theta);
        s.AGCWY2(i, j) = cp * std::sin(theta);
      } else {
        s.AGCWX2(i, j) = 0.0;
        s.AGCWY2(i, j) = 0.0;
      }
    }
}

void write_field_files(OutputFiles& f, State& s, bool final) {
  write_labelled_grid(f.eta, "ETA", s.ETA, "8F10.5");
  write_labelled_grid(f.h13, "HRMS", scaled(s, s.su.RLH, s.SIGMA), "8F10.5");
  write_labelled_grid(f.h, "HAKOU", scaled(s, s.su.RLG, s.HMEAN), "8F10.5");
  write_labelled_grid(f.nwave, "NWAVE", s.NWAVE, "8I10");

  write_labelled_grid(f.eavg, "EAVG", s.EAVG, "8F10.5");
  if (final) write_labelled_grid(f.eavg, "EAVG2", averaged(s, s.SUM2, s.lp.N2), "8F10.5");

  write_labelled_grid(f.uvavg, "UAVG", s.UAVG, "8F10.5");
  write_labelled_grid(f.uvavg, "VAVG", s.VAVG, "8F10.5");
  if (final) {
    write_labelled_grid(f.uvavg, "UAVG2", averaged(s, s.U2SUM, s.lp.NU), "8F10.5");
    write_labelled_grid(f.uvavg, "VAVG2", averaged(s, s.V2SUM, s.lp.NV), "8F10.5");
  }

  mean_celerity(s);
  write_labelled_grid(f.cwavg1, "AVGCWX", s.AVGCWX, "8F10.5");
  write_labelled_grid(f.cwavg1, "AVGCWY", s.AVGCWY, "8F10.5");
  write_labelled_grid(f.cwavg1, "DIRM", s.DIRM, "8F10.5");
  // TMEAN counts half steps.
  write_labelled_grid(f.cwavg1, "SYUKI", scaled(s, 0.5 * s.par.DT, s.TMEAN), "8F10.5");
  write_labelled_grid(f.cwavg1, "NDIRC", s.NDIRC, "8I10");

  phase_speed_mean_flux(s);
  write_labelled_grid(f.cwavg2, "AGCWX2", s.AGCWX2, "8F10.5");
  write_labelled_grid(f.cwavg2, "AGCWY2", s.AGCWY2, "8F10.5");
  write_labelled_grid(f.cwavg2, "DIRM2", s.DIRM2, "8F10.5");
}

void write_breaking_count(rec::Sink& out, State& s) {
  for (int j = 1; j <= s.JMAX; ++j) {
    s.SAIHA(1, j) = static_cast<double>(s.IBFLAG(1, j));
    for (int i = 2; i <= s.IMAX; ++i)
      s.SAIHA(i, j) = static_cast<double>(s.IBFLAG(i - 1, j) + s.IBFLAG(i, j));
  }
  write_labelled_grid(out, "SAIHA", s.SAIHA, "20F4.1");
}

}  // namespace wt
