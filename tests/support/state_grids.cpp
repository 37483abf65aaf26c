/*
 * Reads a test state's grids straight from the pieces of its arena and compares two states bit for
 * bit. state_grids turns each piece into a StateGrid, taking the cell size as the piece's bytes
 * over its (IMAX+2)(JMAX+2) cells. first_difference walks both states' grids in the same order,
 * then the loop scalars and counters, and reports the first mismatch as text.
 */
#include "support/state_grids.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace wt::test {

// Any cell size other than 8 or 4 is read as one char, and its sign follows char.
double StateGrid::value(int i, int j) const {
  const unsigned char* p = at(i, j);
  switch (cell_bytes) {
    case 8: {
      double v;
      std::memcpy(&v, p, 8);
      return v;
    }
    case 4: {
      std::int32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    default:
      return static_cast<char>(*p);
  }
}

std::string StateGrid::name() const {
  const char* kind = cell_bytes == 8 ? "doubles" : cell_bytes == 4 ? "integers" : "characters";
  return "grid " + std::to_string(index) + " (" + kind + ")";
}

std::vector<StateGrid> state_grids(const State& s) {
  // For IMAX = 16 and JMAX = 12 this is 18 x 14 = 252 cells, so a piece of 2016 bytes gives
  // cell_bytes 8, a double grid.
  const std::size_t cells = static_cast<std::size_t>(s.IMAX + 2) * (s.JMAX + 2);
  std::vector<StateGrid> grids;
  for (const GridArena::Piece& p : s.arena->pieces()) {
    // A piece whose size is not a whole multiple of the cell count throws rather than yield a
    // fractional cell size.
    if (p.bytes % cells != 0) throw std::logic_error("a piece of the arena that is not a grid");
    StateGrid g;
    g.index = static_cast<int>(grids.size());
    g.cell_bytes = p.bytes / cells;
    g.start = static_cast<unsigned char*>(const_cast<void*>(p.start));
    g.imax = s.IMAX;
    g.jmax = s.JMAX;
    grids.push_back(g);
  }
  return grids;
}

namespace {

template <class T>
bool same_bits(const T& x, const T& y) {
  // Comparing representations makes an identical NaN equal and 0.0 differ from -0.0, which ==
  // would not.
  return std::memcmp(&x, &y, sizeof(T)) == 0;
}

std::string number(double v) {
  char t[40];
  // 17 significant digits tell any two different doubles apart in the message.
  std::snprintf(t, sizeof t, "%.17g", v);
  return t;
}

}  // namespace

std::string first_difference(const State& a, const State& b) {
  if (a.IMAX != b.IMAX || a.JMAX != b.JMAX) return "states of different capacities";
  const std::vector<StateGrid> ga = state_grids(a), gb = state_grids(b);
  if (ga.size() != gb.size()) return "states of different numbers of grids";
  for (std::size_t k = 0; k < ga.size(); ++k) {
    const StateGrid &x = ga[k], &y = gb[k];
    if (x.cell_bytes != y.cell_bytes) return x.name() + ": cells of different sizes";
    // Rows outer and columns inner, halo included, so the cell reported is the first in storage
    // order.
    for (int j = 0; j <= x.jmax + 1; ++j)
      for (int i = 0; i <= x.imax + 1; ++i)
        if (std::memcmp(x.at(i, j), y.at(i, j), x.cell_bytes) != 0)
          return x.name() + ", cell (" + std::to_string(i) + "," + std::to_string(j) +
                 "): " + number(x.value(i, j)) + " and " + number(y.value(i, j));
  }
  const LoopState &la = a.lp, &lb = b.lp;
  const double loop_a[] = {la.TIME, la.EWN, la.EWST, la.EWST2, la.UWN, la.UWST, la.UWST2,
                           la.VWN,  la.VWST, la.VWST2};
  const double loop_b[] = {lb.TIME, lb.EWN, lb.EWST, lb.EWST2, lb.UWN, lb.UWST, lb.UWST2,
                           lb.VWN,  lb.VWST, lb.VWST2};
  for (std::size_t k = 0; k < std::size(loop_a); ++k)
    if (!same_bits(loop_a[k], loop_b[k])) return "loop scalar " + std::to_string(k);
  const std::int32_t counts_a[] = {la.NSTEP, la.N1, la.N2, la.NCU, la.NCV, la.NU, la.NV};
  const std::int32_t counts_b[] = {lb.NSTEP, lb.N1, lb.N2, lb.NCU, lb.NCV, lb.NU, lb.NV};
  for (std::size_t k = 0; k < std::size(counts_a); ++k)
    if (counts_a[k] != counts_b[k]) return "loop counter " + std::to_string(k);
  return "";
}

}  // namespace wt::test
