#pragma once
#include <cstdint>

namespace wt {

// Capacities of the fixed-size state. The column capacity IMAX is chosen by
// the build (225, 166 or 124) and handed to the state at start; the others
// are the same in every build.
inline constexpr int JMAX_BUILD = 185;  // grid rows of every build
inline constexpr int NCMAX = 1024;      // component waves
inline constexpr int NLMAX = 5000;      // computation lines per direction, rows of TRIX/TRIY
inline constexpr int NPMAX = 200;       // output points

// Grid extents of one state: IMAX columns (I, along x), JMAX rows (J, along y).
struct Capacity {
  int IMAX = 0;
  int JMAX = JMAX_BUILD;
};

}  // namespace wt
