#include "control/series_output.hpp"

#include <algorithm>
#include <span>

namespace wt {

void write_snapshot(rec::Sink& out, const State& s) {
  const IndexBlock& b = s.ib;
  rec::put(out, "(F10.4,2I10)", s.lp.TIME, b.I1 - b.I0, b.J1 - b.J0);
  const std::size_t n = b.I1 > b.I0 ? static_cast<std::size_t>(b.I1 - b.I0) : 0;
  for (int j = b.J0; j <= b.J1 - 1; ++j)
    rec::put(out, "(8F10.5)", std::span<const double>(&s.ETA(b.I0, j), n));
}

void write_time_series(rec::Sink& out, State& s) {
  const int n = s.su.NPNT;
  for (int k = 1; k <= n; ++k) {
    const int i = s.IPNT(k), j = s.JPNT(k);
    // ETA0 is the level from which the velocities of the last half step
    // were formed; the velocities are moved from the faces to the centre.
    s.PE(k) = s.ETA0(i, j);
    s.PU(k) = (s.U(i, j) + s.U(i + 1, j)) * 0.5;
    s.PV(k) = (s.V(i, j) + s.V(i, j + 1)) * 0.5;
  }
  const std::size_t m = static_cast<std::size_t>(std::max(n, 0));
  rec::put(out, "(600F10.4)", std::span<const double>(s.PE.data(), m),
           std::span<const double>(s.PU.data(), m), std::span<const double>(s.PV.data(), m));
}

void write_profile(rec::Sink& out, const State& s) {
  const IndexBlock& b = s.ib;
  const int j = (b.J0 + b.J1) / 2;
  const double rlg = s.su.RLG, rlh = s.su.RLH;
  const double n1 = static_cast<double>(s.lp.N1), n2 = static_cast<double>(s.lp.N2);
  for (int i = b.IS; i <= b.IE; ++i)
    rec::put(out, "(I5,4F10.4,3(TR1,E9.2))", i, s.DEP(i, j), rlg * s.HMEAN(i, j),
             rlh * s.SIGMA(i, j), rlh * s.ERMS(i, j), s.SUM1(i, j) / n1, s.SUM2(i, j) / n2,
             s.EAVG(i, j));
}

}  // namespace wt
