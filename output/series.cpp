/*
 * Writes the run's record files: a snapshot of ETA over the inner window, a time-series record at
 * the output points, and the cross-shore profile of the statistics. write_time_series fills the
 * PE, PU and PV buffers of pts before writing them, so those buffers hold the last record written.
 * Each function formats its values through rec::put with a Fortran-style description.
 */
#include "output/series.hpp"

#include <algorithm>
#include <span>

namespace wt {

void write_snapshot(rec::Sink& out, const Flow& flow, const IndexBlock& b, double TIME) {
  rec::put(out, "(F10.4,2I10)", TIME, b.I1 - b.I0, b.J1 - b.J0);
  // An empty or reversed window (I1 <= I0) gives empty rows rather than a huge unsigned length.
  // The header record is still written.
  const std::size_t n = b.I1 > b.I0 ? static_cast<std::size_t>(b.I1 - b.I0) : 0;
  for (int j = b.J0; j <= b.J1 - 1; ++j)
    rec::put(out, "(8F10.5)", std::span<const double>(&flow.ETA(b.I0, j), n));
}

void write_time_series(rec::Sink& out, Points& pts, const Flow& flow, const VelocityStats& vel) {
  const int n = pts.NPNT;
  for (int k = 1; k <= n; ++k) {
    const int i = pts.IPNT(k), j = pts.JPNT(k);
    // ETA0 is the level from which the velocities of the last half step
    // were formed; the velocities are moved from the faces to the centre.
    pts.PE(k) = flow.ETA0(i, j);
    // U(i, j) and U(i+1, j) are the two x faces of cell i. For example, 0.2 and 0.4 give 0.3 at
    // the centre.
    pts.PU(k) = (vel.U(i, j) + vel.U(i + 1, j)) * 0.5;
    pts.PV(k) = (vel.V(i, j) + vel.V(i, j + 1)) * 0.5;
  }
  // A negative NPNT gives empty spans, and the record is still written.
  const std::size_t m = static_cast<std::size_t>(std::max(n, 0));
  rec::put(out, "(600F10.4)", std::span<const double>(pts.PE.data(), m),
           std::span<const double>(pts.PU.data(), m), std::span<const double>(pts.PV.data(), m));
}

void write_profile(rec::Sink& out, const Depths& dep, const WaveStats& waves,
                   const LevelStats& level, const LoopState& lp, const IndexBlock& b,
                   const SetupValues& su) {
  // Integer division picks the lower middle row: J0=1, J1=10 gives row 5.
  const int j = (b.J0 + b.J1) / 2;
  const double rlg = su.RLG, rlh = su.RLH;
  // If N1 or N2 is zero, the means become infinities or NaN, which the formatter writes by name.
  const double n1 = static_cast<double>(lp.N1), n2 = static_cast<double>(lp.N2);
  for (int i = b.IS; i <= b.IE; ++i)
    rec::put(out, "(I5,4F10.4,3(TR1,E9.2))", i, dep.DEP(i, j), rlg * waves.HMEAN(i, j),
             rlh * level.SIGMA(i, j), rlh * level.ERMS(i, j), level.SUM1(i, j) / n1,
             level.SUM2(i, j) / n2, level.EAVG(i, j));
}

}  // namespace wt
