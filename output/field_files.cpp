/*
 * Fills the derived output grids from the running statistics and writes them as labelled grids.
 * scaled and averaged both return the one work grid OWORK, so write_field_files writes each result
 * before the next call overwrites it. mean_celerity and phase_speed_mean_flux fill their grids
 * just before they are written, and both take directions from direction_of. write_breaking_count
 * turns the breaking flags into a count grid for its own sink.
 */
#include "output/field_files.hpp"

#include <cmath>

#include "dispersion/wavelength.hpp"
#include "output/field_grid.hpp"

namespace wt {

namespace {

// This value lies outside [0, 360), so phase_speed_mean_flux can tell a zero flux vector from any
// real direction.
constexpr double kNoDirection = -900.0;

// OWORK = factor * g over the whole grid.
const Field& scaled(OutputGrids& og, double factor, const Field& g) {
  for (int j = 1; j <= og.OWORK.jmax(); ++j)
    for (int i = 1; i <= og.OWORK.imax(); ++i) og.OWORK(i, j) = factor * g(i, j);
  return og.OWORK;
}

// OWORK = g / n over the whole grid (a count of zero gives the IEEE quotient).
const Field& averaged(OutputGrids& og, const Field& g, std::int32_t n) {
  const double d = static_cast<double>(n);
  for (int j = 1; j <= og.OWORK.jmax(); ++j)
    for (int i = 1; i <= og.OWORK.imax(); ++i) og.OWORK(i, j) = g(i, j) / d;
  return og.OWORK;
}

}  // namespace

void direction_of(double a, double b, double& d) {
  // A NaN component leaves d untouched, so DIRM or DIRM2 keep the value they had before.
  if (std::isnan(a) || std::isnan(b)) return;
  if (a > 0.0) {
    d = std::atan(b / a) / 3.14159265 * 180.0;
    // a = 1, b = -1: atan gives -45, which is shifted to 315.
    if (d < 0.0) d = d + 360.0;
  } else if (a < 0.0) {
    // atan(b/a) lies in (-90, 90), and adding 180 maps it to (90, 270): a = -1, b = -1 gives 45 +
    // 180 = 225.
    d = std::atan(b / a) / 3.14159265 * 180.0 + 180.0;
  } else if (b > 0.0) {
    d = 90.0;
  } else if (b < 0.0) {
    d = 270.0;
  } else {
    d = kNoDirection;
  }
}

void mean_celerity(OutputGrids& og, const WaveStats& waves) {
  for (int j = 1; j <= og.AVGCWX.jmax(); ++j)
    for (int i = 1; i <= og.AVGCWX.imax(); ++i) {
      const std::int32_t n = waves.NDIRC(i, j);
      // With no counted celerity the cell gets zeros instead of a division by zero.
      if (n <= 0) {
        og.AVGCWX(i, j) = 0.0;
        og.AVGCWY(i, j) = 0.0;
        og.DIRM(i, j) = 0.0;
      } else {
        const double ax = waves.CXSUM(i, j) / static_cast<double>(n);
        const double ay = waves.CYSUM(i, j) / static_cast<double>(n);
        og.AVGCWX(i, j) = ax;
        og.AVGCWY(i, j) = ay;
        direction_of(ax, ay, og.DIRM(i, j));
      }
    }
}

void phase_speed_mean_flux(OutputGrids& og, const Depths& dep, const WaveStats& waves,
                           const LevelStats& level, const VelocityStats& vel, const LoopState& lp,
                           const IndexBlock& b, const RunParams& par) {
  const std::int32_t nu = lp.NU, nv = lp.NV;
  // An irregular sea is represented by 1.2 times its mean zero-crossing period.
  const double period_factor = par.NS == 1 ? 0.5 * par.DT : 0.6 * par.DT;
  for (int j = b.JS; j <= b.JE; ++j)
    for (int i = b.IS; i <= b.IE; ++i) {
      // The counts are the same for every cell, so without samples the whole area gets zero
      // speeds, and MX, MY and DIRM2 keep their old values.
      if (nu <= 0 || nv <= 0) {
        og.AGCWX2(i, j) = 0.0;
        og.AGCWY2(i, j) = 0.0;
        continue;
      }
      const double eavg = level.EAVG(i, j);
      og.MX(i, j) = vel.SUMU2(i, j) / static_cast<double>(nu) - vel.UAVG(i, j) * eavg;
      og.MY(i, j) = vel.SUMV2(i, j) / static_cast<double>(nv) - vel.VAVG(i, j) * eavg;
      direction_of(og.MX(i, j), og.MY(i, j), og.DIRM2(i, j));
      const double erms = level.ERMS(i, j);
      const double h = dep.DEP(i, j) - eavg;
      // Without a positive mean depth the dispersion relation has no root.
      if (erms * erms - eavg * eavg > 0.0 && og.DIRM2(i, j) != kNoDirection && h > 0.0) {
        const double T = waves.TMEAN(i, j) * period_factor;
        double L = 0.0;
        WAVLNL(h, T, L);
        // This is the linear phase speed cp = sqrt(g tanh(kh)/k), with g = 9.8 and k = 2π/L, where
        // L is the wavelength WAVLNL returns for depth h and period T.
        const double k = 6.2831853 / L;
        const double cp = std::sqrt(std::tanh(k * h) * (9.8 / k));
        const double theta = og.DIRM2(i, j) / 180.0 * 3.14159265;
        og.AGCWX2(i, j) = cp * std::cos(theta);
        og.AGCWY2(i, j) = cp * std::sin(theta);
      } else {
        og.AGCWX2(i, j) = 0.0;
        og.AGCWY2(i, j) = 0.0;
      }
    }
}

void write_field_files(OutputFiles& f, OutputGrids& og, const Flow& flow, const Depths& dep,
                       const WaveStats& waves, const LevelStats& level, const VelocityStats& vel,
                       const LoopState& lp, const IndexBlock& ib, const RunParams& par,
                       const SetupValues& su, bool final) {
  write_labelled_grid(f.eta, "ETA", flow.ETA, "8F10.5");
  write_labelled_grid(f.h13, "HRMS", scaled(og, su.RLH, level.SIGMA), "8F10.5");
  write_labelled_grid(f.h, "HAKOU", scaled(og, su.RLG, waves.HMEAN), "8F10.5");
  write_labelled_grid(f.nwave, "NWAVE", waves.NWAVE, "8I10");

  write_labelled_grid(f.eavg, "EAVG", level.EAVG, "8F10.5");
  // EAVG2 goes into the same file after EAVG, and only in the final set.
  if (final) write_labelled_grid(f.eavg, "EAVG2", averaged(og, level.SUM2, lp.N2), "8F10.5");

  write_labelled_grid(f.uvavg, "UAVG", vel.UAVG, "8F10.5");
  write_labelled_grid(f.uvavg, "VAVG", vel.VAVG, "8F10.5");
  if (final) {
    write_labelled_grid(f.uvavg, "UAVG2", averaged(og, vel.U2SUM, lp.NU), "8F10.5");
    write_labelled_grid(f.uvavg, "VAVG2", averaged(og, vel.V2SUM, lp.NV), "8F10.5");
  }

  mean_celerity(og, waves);
  write_labelled_grid(f.cwavg1, "AVGCWX", og.AVGCWX, "8F10.5");
  write_labelled_grid(f.cwavg1, "AVGCWY", og.AVGCWY, "8F10.5");
  write_labelled_grid(f.cwavg1, "DIRM", og.DIRM, "8F10.5");
  // TMEAN counts half steps.
  write_labelled_grid(f.cwavg1, "SYUKI", scaled(og, 0.5 * par.DT, waves.TMEAN), "8F10.5");
  write_labelled_grid(f.cwavg1, "NDIRC", waves.NDIRC, "8I10");

  phase_speed_mean_flux(og, dep, waves, level, vel, lp, ib, par);
  write_labelled_grid(f.cwavg2, "AGCWX2", og.AGCWX2, "8F10.5");
  write_labelled_grid(f.cwavg2, "AGCWY2", og.AGCWY2, "8F10.5");
  write_labelled_grid(f.cwavg2, "DIRM2", og.DIRM2, "8F10.5");
}

void write_breaking_count(rec::Sink& out, OutputGrids& og, const Breaking& brk) {
  Field& SAIHA = og.SAIHA;
  const IField& IBFLAG = brk.IBFLAG;
  for (int j = 1; j <= SAIHA.jmax(); ++j) {
    // Column 1 has no west neighbour, so it counts only its own flag: flags 1 and 1 in columns i-1
    // and i give 2.0 at i.
    SAIHA(1, j) = static_cast<double>(IBFLAG(1, j));
    for (int i = 2; i <= SAIHA.imax(); ++i)
      SAIHA(i, j) = static_cast<double>(IBFLAG(i - 1, j) + IBFLAG(i, j));
  }
  write_labelled_grid(out, "SAIHA", SAIHA, "20F4.1");
}

}  // namespace wt
