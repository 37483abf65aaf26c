/*
 * Forms the per-cell output grids and writes them as labelled grids. write_field_files writes the
 * eight field files in a fixed order. Scaled and averaged grids share the scratch field OWORK, so
 * each one is written before the next scaled or averaged call overwrites it. mean_celerity and
 * phase_speed_mean_flux fill their output fields just before those fields are written, and both
 * take their directions from direction_of.
 */
#include "control/field_output.hpp"

#include <cmath>

#include "control/field_grid.hpp"
#include "control/wavelength.hpp"

namespace wt {

namespace {

// Marks the zero vector; phase_speed_mean_flux compares DIRM2 against it to skip cells that have
// no direction.
constexpr double kNoDirection = -900.0;

// OWORK = factor * g over the whole grid.
const Field& scaled(State& s, double factor, const Field& g) {
  // Covers the whole grid, so the returned reference stays valid only until the next scaled or
  // averaged call.
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) s.output.OWORK(i, j) = factor * g(i, j);
  return s.output.OWORK;
}

// OWORK = g / n over the whole grid (a count of zero gives the IEEE quotient).
const Field& averaged(State& s, const Field& g, std::int32_t n) {
  const double d = static_cast<double>(n);
  for (int j = 1; j <= s.JMAX; ++j)
    for (int i = 1; i <= s.IMAX; ++i) s.output.OWORK(i, j) = g(i, j) / d;
  return s.output.OWORK;
}

}  // namespace

void direction_of(double a, double b, double& d) {
  // A NaN fails all four comparisons below and would otherwise end in the zero-vector branch and
  // get -900.
  if (std::isnan(a) || std::isnan(b)) return;
  if (a > 0.0) {
    // atan gives (-90, 90) degrees; a negative result lies in the fourth quadrant, e.g. a = 1, b =
    // -1 gives -45, stored as 315.
    d = std::atan(b / a) / 3.14159265 * 180.0;
    if (d < 0.0) d = d + 360.0;
  } else if (a < 0.0) {
    // Adding 180 moves the angle into (90, 270), e.g. a = -1, b = 1 gives -45 + 180 = 135.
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
      const std::int32_t n = s.waves.NDIRC(i, j);
      // With no counted direction the sums are not divided; the three fields are zeroed instead.
      if (n <= 0) {
        s.output.AVGCWX(i, j) = 0.0;
        s.output.AVGCWY(i, j) = 0.0;
        s.output.DIRM(i, j) = 0.0;
      } else {
        const double ax = s.waves.CXSUM(i, j) / static_cast<double>(n);
        const double ay = s.waves.CYSUM(i, j) / static_cast<double>(n);
        s.output.AVGCWX(i, j) = ax;
        s.output.AVGCWY(i, j) = ay;
        direction_of(ax, ay, s.output.DIRM(i, j));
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
      // No velocity samples since the statistics started; MX, MY and DIRM2 keep their previous
      // values.
      if (nu <= 0 || nv <= 0) {
        s.output.AGCWX2(i, j) = 0.0;
        s.output.AGCWY2(i, j) = 0.0;
        continue;
      }
      const double eavg = s.level.EAVG(i, j);
      // Mean of ETA0*u over the NU samples since NSVE, minus the product of the running levels
      // UAVG and EAVG.
      s.output.MX(i, j) = s.velocity.SUMU2(i, j) / static_cast<double>(nu) - s.velocity.UAVG(i, j) * eavg;
      s.output.MY(i, j) = s.velocity.SUMV2(i, j) / static_cast<double>(nv) - s.velocity.VAVG(i, j) * eavg;
      direction_of(s.output.MX(i, j), s.output.MY(i, j), s.output.DIRM2(i, j));
      const double erms = s.level.ERMS(i, j);
      const double h = s.depths.DEP(i, j) - eavg;
      // Without a positive mean depth the dispersion relation has no root.
      if (erms * erms - eavg * eavg > 0.0 && s.output.DIRM2(i, j) != kNoDirection && h > 0.0) {
        // TMEAN is in half steps; with DT = 0.1 and TMEAN = 80 this gives 4 s when NS is 1,
        // otherwise 4.8 s.
        const double T = s.waves.TMEAN(i, j) * period_factor;
        double L = 0.0;
        WAVLNL(h, T, L);
        const double k = 6.2831853 / L;
        // Linear phase speed sqrt(g tanh(kh) / k), with k taken from the Airy wave length.
        const double cp = std::sqrt(std::tanh(k * h) * (9.8 / k));
        const double theta = s.output.DIRM2(i, j) / 180.0 * 3.14159265;
        s.output.AGCWX2(i, j) = cp * std::cos(theta);
        s.output.AGCWY2(i, j) = cp * std::sin(theta);
      } else {
        s.output.AGCWX2(i, j) = 0.0;
        s.output.AGCWY2(i, j) = 0.0;
      }
    }
}

void write_field_files(OutputFiles& f, State& s, bool final) {
  write_labelled_grid(f.eta, "ETA", s.flow.ETA, "8F10.5");
  write_labelled_grid(f.h13, "HRMS", scaled(s, s.su.RLH, s.level.SIGMA), "8F10.5");
  write_labelled_grid(f.h, "HAKOU", scaled(s, s.su.RLG, s.waves.HMEAN), "8F10.5");
  write_labelled_grid(f.nwave, "NWAVE", s.waves.NWAVE, "8I10");

  write_labelled_grid(f.eavg, "EAVG", s.level.EAVG, "8F10.5");
  // EAVG2 follows EAVG in the same file, and only at the end of the run.
  if (final) write_labelled_grid(f.eavg, "EAVG2", averaged(s, s.level.SUM2, s.lp.N2), "8F10.5");

  write_labelled_grid(f.uvavg, "UAVG", s.velocity.UAVG, "8F10.5");
  write_labelled_grid(f.uvavg, "VAVG", s.velocity.VAVG, "8F10.5");
  if (final) {
    write_labelled_grid(f.uvavg, "UAVG2", averaged(s, s.velocity.U2SUM, s.lp.NU), "8F10.5");
    write_labelled_grid(f.uvavg, "VAVG2", averaged(s, s.velocity.V2SUM, s.lp.NV), "8F10.5");
  }

  // Must run before the three grids below are written, since it fills them.
  mean_celerity(s);
  write_labelled_grid(f.cwavg1, "AVGCWX", s.output.AVGCWX, "8F10.5");
  write_labelled_grid(f.cwavg1, "AVGCWY", s.output.AVGCWY, "8F10.5");
  write_labelled_grid(f.cwavg1, "DIRM", s.output.DIRM, "8F10.5");
  // TMEAN counts half steps.
  write_labelled_grid(f.cwavg1, "SYUKI", scaled(s, 0.5 * s.par.DT, s.waves.TMEAN), "8F10.5");
  write_labelled_grid(f.cwavg1, "NDIRC", s.waves.NDIRC, "8I10");

  // Fills MX, MY, DIRM2, AGCWX2 and AGCWY2 before the writes below.
  phase_speed_mean_flux(s);
  write_labelled_grid(f.cwavg2, "AGCWX2", s.output.AGCWX2, "8F10.5");
  write_labelled_grid(f.cwavg2, "AGCWY2", s.output.AGCWY2, "8F10.5");
  write_labelled_grid(f.cwavg2, "DIRM2", s.output.DIRM2, "8F10.5");
}

void write_breaking_count(rec::Sink& out, State& s) {
  for (int j = 1; j <= s.JMAX; ++j) {
    // Column 1 has no cell to its west. Elsewhere two breaking neighbours give 2.0, e.g. IBFLAG 1
    // at both i-1 and i.
    s.output.SAIHA(1, j) = static_cast<double>(s.breaking.IBFLAG(1, j));
    for (int i = 2; i <= s.IMAX; ++i)
      s.output.SAIHA(i, j) = static_cast<double>(s.breaking.IBFLAG(i - 1, j) + s.breaking.IBFLAG(i, j));
  }
  write_labelled_grid(out, "SAIHA", s.output.SAIHA, "20F4.1");
}

}  // namespace wt
