// Packs of doubles: every lane of a pack operation is the one-value
// operation to the last bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/lanes.hpp"

namespace wt {
namespace {

using lanes::d2;
using lanes::d4;

// The root of every lane, in packs of four and of two, is std::sqrt's root
// of that lane's value, bit for bit, and stays in its lane: ordinary values,
// both zeros, the extremes of the normal range, a subnormal, infinity, and
// the quiet NaN of a negative argument and of a NaN.
TEST(Lanes, RootOfEveryLaneIsTheOneValueRoot) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double values[] = {2.0,
                           0.25,
                           9.8 * 3.7,
                           0.0,
                           -0.0,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min() * 12345.0,
                           inf,
                           -1.0,
                           std::numeric_limits<double>::quiet_NaN(),
                           1e-300};
  constexpr int n = sizeof values / sizeof values[0];
  auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  // Every value in every lane of a pack of four, its neighbours the next values.
  for (int k = 0; k < n; ++k) {
    const d4 x = {values[k], values[(k + 1) % n], values[(k + 2) % n], values[(k + 3) % n]};
    const d4 r = lanes::sqrt(x);
    for (int q = 0; q < 4; ++q)
      EXPECT_EQ(bits(r[q]), bits(std::sqrt(x[q]))) << "pack of four, lane " << q << ", " << x[q];
    const d2 y = {values[k], values[(k + 1) % n]};
    const d2 s = lanes::sqrt(y);
    for (int q = 0; q < 2; ++q)
      EXPECT_EQ(bits(s[q]), bits(std::sqrt(y[q]))) << "pack of two, lane " << q << ", " << y[q];
  }
}

}  // namespace
}  // namespace wt
