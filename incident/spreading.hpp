#pragma once
// Random streams, directional spreading and random phases of a synthesised sea.
#include <cstdint>

#include "model/grid.hpp"

namespace wt {

// One draw of the linear congruential generator: I = mod(1229 I + 351750,
// 1664501) (for 0 <= I <= 1664500 the product and sum stay below 2^31 - 1),
// then u = I / 1664501 in [0, 1).
double RNDLCG(std::int32_t& I);

// The phase of the next component from the phase stream: 6.2831853 u,
// in [0, 6.2831853).
double random_phase(std::int32_t& I);

// Spreading parameter of a component of frequency f about the peak fp:
// Smax (f/fp)^5 at and below the peak, Smax (f/fp)^-2.5 above it.
double spreading_parameter(double f, double fp, double Smax);

// Inversion of a cumulative distribution F(0..nodes-1) tabulated at the
// nodes k D + thmin: the first node b >= 1 with r < F(b) (strictly), then
// linear interpolation inside the interval b-1..b. False (theta untouched)
// when r is not below any F(b).
bool invert_distribution(const double* F, int nodes, double r, double D, double thmin,
                         double& theta);

// Directions THN(1..NS) in radians for the components of frequencies
// FRN(1..NS). Smax >= 200: every component takes the principal direction
// THETA (degrees) and the direction stream does not move. Otherwise each
// component is drawn from the spreading function
//   G(theta) = cos((theta - theta0)/2)^(2 s),
// s = Smax (f/fp)^5 below the peak fp = 1/(1.05 T13), Smax (f/fp)^-2.5 above,
// tabulated at 101 nodes over -90..+90 degrees and inverted through its
// trapezoidal cumulative distribution. A THETA outside -90..+90 degrees then
// makes the cosine negative and is refused ("CHECK THETA") before any draw.
void DIRSPR(double T13, double THETA, double Smax, std::int32_t NS, const Table<double>& FRN,
            Table<double>& THN, std::int32_t& direction_stream);

}  // namespace wt
