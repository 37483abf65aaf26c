/*
 * Writes the series outputs. write_snapshot writes a header and the surface of the block I0..I1-1
 * by J0..J1-1. write_time_series writes the level and the centre velocities at each listed point.
 * write_profile writes the statistics along the middle row of the block.
 */
#include "control/series_output.hpp"

#include <algorithm>
#include <span>

namespace wt {

void write_snapshot(rec::Sink& out, const State& s) {
  const IndexBlock& b = s.ib;
  rec::put(out, "(F10.4,2I10)", s.lp.TIME, b.I1 - b.I0, b.J1 - b.J0);
  // When I1 <= I0 the rows are empty, rather than a negative count being converted to a huge size.
  const std::size_t n = b.I1 > b.I0 ? static_cast<std::size_t>(b.I1 - b.I0) : 0;
  for (int j = b.J0; j <= b.J1 - 1; ++j)
    rec::put(out, "(8F10.5)", std::span<const double>(&s.flow.ETA(b.I0, j), n));
}

void write_time_series(rec::Sink& out, State& s) {
  const int n = s.points.NPNT;
  for (int k = 1; k <= n; ++k) {
    const int i = s.points.IPNT(k), j = s.points.JPNT(k);
    // ETA0 is the level from which the velocities of the last half step
    // were formed; the velocities are moved from the faces to the centre.
    s.points.PE(k) = s.flow.ETA0(i, j);
    // The velocity at the point's centre is the mean of its west face (i) and its east face (i+1).
    s.points.PU(k) = (s.velocity.U(i, j) + s.velocity.U(i + 1, j)) * 0.5;
    s.points.PV(k) = (s.velocity.V(i, j) + s.velocity.V(i, j + 1)) * 0.5;
  }
  // A negative NPNT is clamped to zero, so all three spans are empty.
  const std::size_t m = static_cast<std::size_t>(std::max(n, 0));
  rec::put(out, "(600F10.4)", std::span<const double>(s.points.PE.data(), m),
           std::span<const double>(s.points.PU.data(), m), std::span<const double>(s.points.PV.data(), m));
}

void write_profile(rec::Sink& out, const State& s) {
  const IndexBlock& b = s.ib;
  const int j = (b.J0 + b.J1) / 2;
  const double rlg = s.su.RLG, rlh = s.su.RLH;
  // SUM1 / N1 averages over every half step; SUM2 / N2 averages only since NSVE.
  const double n1 = static_cast<double>(s.lp.N1), n2 = static_cast<double>(s.lp.N2);
  for (int i = b.IS; i <= b.IE; ++i)
    rec::put(out, "(I5,4F10.4,3(TR1,E9.2))", i, s.depths.DEP(i, j), rlg * s.waves.HMEAN(i, j),
             rlh * s.level.SIGMA(i, j), rlh * s.level.ERMS(i, j), s.level.SUM1(i, j) / n1, s.level.SUM2(i, j) / n2,
             s.level.EAVG(i, j));
}

}  // namespace wt
