#pragma once
// Running window regression: per cell a least-squares straight line
// y ~ a + b*k through the cell's recent samples, k = 1 the oldest and k = n the
// newest position of the window. A cell holds only four doubles: the window
// sums Q0 = sum y_k and Q1 = sum k*y_k and the line (a, b). The window length
// n and the position sums St = sum k, St2 = sum k^2 are the same for every
// cell and are held once per regression.
//
// While the window fills (sample count <= full length) the sums are exact and
// the level Q0/n is the plain mean of all samples so far. Once it is full,
// each sample moves every position one back: Q1 - Q0 = sum (k-1)*y_k drops the
// oldest sample and the new one enters with weight n; Q0 is not formed from
// samples but from the previous line over the moved window,
//   sum_{k=1..n} (a + b*(k+1)) = (2a + b(n+3))*n/2,
// so the level advances by the previous slope and the new sample reaches it
// only through the refitted line. This tracks a constant or linear series
// exactly and follows a jump of level over about n samples, without any
// sample history.
#include <cstdint>

#include "model/lanes.hpp"

namespace wt {

// The shared part of one regression update.
struct WindowStep {
  double n, St, St2;
  double det;    // n*St2 - St*St: n^2(n^2-1)/12, positive from n = 2 on
  bool filling;  // the window is not yet full: the sums are exact
  bool first;    // the very first sample: the line is the sample itself
};

// Advances the shared window scalars (n, St, St2) for sample number count
// (1-based) of a window of at most length samples.
inline WindowStep advance_window(std::int32_t count, std::int64_t length, double& n, double& St,
                                 double& St2) {
  const bool filling = count <= length;
  if (filling) {
    n = count;
    St += count;
    St2 += static_cast<double>(count) * static_cast<double>(count);
  }
  return {n, St, St2, n * St2 - St * St, filling, count <= 1};
}

// Feeds sample y into one cell's window sums and line and returns the cell's
// mean level. sum is the plain sum of all the cell's samples (this one
// included) and count their number; the first sample's level is their ratio.
// V is double for one cell or a pack of neighbouring cells (model/lanes.hpp),
// each lane doing the one-cell operations.
template <class V>
[[gnu::always_inline]] inline V window_sample(const WindowStep& w, V y, V sum, std::int32_t count,
                                              V& Q0, V& Q1, V& a, V& b) {
  if (w.filling) {
    Q0 += y;
    Q1 += w.n * y;
  } else {
    // Q1 moves with the previous Q0, Q0 with the previous line.
    Q1 = w.n * y + Q1 - Q0;
    Q0 = (2.0 * a + b * (w.n + 3.0)) * w.n / 2.0;
  }
  if (w.first) {
    a = y;
    b = lanes::splat<V>(0.0);
    return sum / static_cast<double>(count);
  }
  b = (w.n * Q1 - w.St * Q0) / w.det;
  a = (Q0 * w.St2 - Q1 * w.St) / w.det;
  return Q0 / w.n;
}

// The same on one cell held in grid fields.
inline double window_sample(const WindowStep& w, double y, double sum, std::int32_t count,
                            double& Q0, double& Q1, double& a, double& b) {
  return window_sample<double>(w, y, sum, count, Q0, Q1, a, b);
}

}  // namespace wt
