// Bottom friction against its known answer: a regular wave along a flat,
// closed channel loses height to the quadratic friction of the momentum
// equation, -(FF/2) |q| q / D^2 (the friction factor F = FF |q| / (4 D^2)
// shared by the new and the known flux level). For a wave of amplitude A
// the first harmonic of |q| q is (8/(3 pi)) Qa q, Qa = (omega/k) A the flux
// amplitude, so the friction acts as a linear damping lambda q with
// lambda = (8/(3 pi)) (FF/2) Qa / h^2. On the model's linear equations
//   eta_t + q_x = 0,
//   q_t - B' h^2 q_xxt + g h eta_x - B g h^3 eta_xxx + lambda q = 0
// (B = 1/15, B' = 1/3 + B) a wave exp(i (k x - omega t)) needs
//   Dr(k, omega) = omega^2 (1 + B' (kh)^2) - g h k^2 (1 + B (kh)^2) = -i omega lambda,
// so a weak damping makes the wave number complex, k + i kappa with
// kappa = omega lambda / |dDr/dk| = lambda / (2 c_g (1 + B' (kh)^2)), c_g the
// group velocity of the model's dispersion relation Dr = 0: dA/dx = -kappa A,
// which with lambda proportional to A integrates to
//   1/H(x) = 1/H(x0) + beta (x - x0),
//   beta = FF omega / (3 pi k h^2 c_g (1 + B' (kh)^2))
// for the height H = 2A. The case: depth 5 m, period 5 s (kh about 1),
// H/L = 0.005 at the generation line, 24 cells per wave length and 40 steps
// per period, as in the propagation tests (whose closed channel holds the
// height within 0.5 % without friction); the channel runs 6 wave lengths
// between layers of 1.5 wave lengths. Every face is 5 m deep: with FFHLM at
// 5 m it takes FF1, with FFHLM just below it FF2. The coefficients are large
// (FF1 = 1, FF2 = 2) so that the wave loses some 6 and 12 % of its height
// over the channel, far more than the scheme's own losses; the slope of 1/H
// is measured against the same channel without friction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "dispersion/wavelength.hpp"
#include "model/state.hpp"
#include "support/model_run.hpp"

namespace wt {
namespace {

constexpr double kDepth = 5.0, kPeriod = 5.0, kDX = 1.25, kDT = kPeriod / 40.0;

struct Channel {
  std::vector<double> x, height;  // centre of each inner cell from I0 + L on, and the wave height
  double end = 0;                 // time the run reached
};

// The channel with the friction coefficients FF1, FF2 and the depth FFHLM
// that switches between them: the wave height along it, from the complex
// amplitude at the wave frequency over the last two periods, averaged over
// the two middle rows.
Channel run_channel(double FF1, double FF2, double FFHLM) {
  const double L = wavlen(kDepth, kPeriod);
  const int n = static_cast<int>(L / kDX);
  RunParams par;
  par.H13 = 0.005 * L;
  par.T13 = kPeriod;
  par.NS = 1;
  par.Smax = 999.0;
  par.FMAX = INFINITY;
  par.H1 = kDepth;
  par.HLIMIT2 = 0.1;
  par.IBRK = 0;
  par.HLIMIT3 = 0.1;
  par.FF1 = FF1;
  par.FF2 = FF2;
  par.FFHLM = FFHLM;
  par.DT = kDT;
  par.TDEL = 1.0;
  par.TEND = par.TOUT = 26.0 * kPeriod;
  par.TTIN = 2.0 * kPeriod;
  par.TSVE = 0.0;
  par.IWTP = 1;
  IndexBlock ib;
  ib.IS = 2;
  ib.I0 = ib.IS + 3 * n / 2;
  ib.I1 = ib.I0 + 6 * n;
  ib.IE = ib.I1 + 3 * n / 2;
  ib.JS = ib.J0 = 3;
  ib.J1 = ib.J0 + 4;
  ib.JE = ib.J1 - 1;
  auto sp = test::set_up(Capacity{ib.IE + 2, ib.JE + 2}, par, ib, kDX,
                         [](int, int) { return kDepth; });
  State& s = *sp;
  const double omega = 6.2831853 / kPeriod;
  const int i_lo = ib.I0 + n, i_hi = ib.I1 - 1 - n;
  std::vector<double> re(s.IMAX + 1, 0.0), im(s.IMAX + 1, 0.0);
  int samples = 0;
  Channel c;
  c.end = test::run(s, par.TEND - 2.0 * kPeriod, [&](const State& st) {
    const double cs = std::cos(omega * st.lp.TIME), sn = std::sin(omega * st.lp.TIME);
    for (int i = i_lo; i <= i_hi; ++i) {
      const double e = 0.5 * (st.flow.ETA(i, ib.JS + 1) + st.flow.ETA(i, ib.JS + 2));
      re[i] += e * cs;
      im[i] += e * sn;
    }
    ++samples;
  });
  for (int i = i_lo; i <= i_hi; ++i) {
    c.x.push_back((i - ib.I0 + 0.5) * kDX);
    c.height.push_back(2.0 * 2.0 * std::hypot(re[i], im[i]) / samples);
  }
  return c;
}

// Least-squares slope of 1/H against x.
double slope_of_inverse_height(const Channel& c) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double m = static_cast<double>(c.x.size());
  for (std::size_t k = 0; k < c.x.size(); ++k) {
    const double y = 1.0 / c.height[k];
    sx += c.x[k];
    sy += y;
    sxx += c.x[k] * c.x[k];
    sxy += c.x[k] * y;
  }
  return (m * sxy - sx * sy) / (m * sxx - sx * sx);
}

// beta of the model's linear equations with the first harmonic of the
// quadratic friction, per unit FF.
double beta_per_unit_friction() {
  const double h = kDepth, omega = 6.2831853 / kPeriod, k = 6.2831853 / wavlen(h, kPeriod);
  const double B = 1.0 / 15.0, Bp = 1.0 / 3.0 + B;
  // omega(k) = sqrt(g h k^2 (1 + B (kh)^2) / (1 + B' (kh)^2)), c_g = d omega / dk.
  auto w = [&](double kk) {
    const double K = kk * kk * h * h;
    return std::sqrt(9.8 * h * kk * kk * (1.0 + B * K) / (1.0 + Bp * K));
  };
  const double dk = 1e-6 * k, cg = (w(k + dk) - w(k - dk)) / (2.0 * dk);
  return omega / (3.0 * 3.14159265 * k * h * h * cg * (1.0 + Bp * k * h * k * h));
}

TEST(PhysicsFriction, HeightDecaysAsTheQuadraticFrictionLawGives) {
  const Channel still = run_channel(0.0, 0.0, 1.0);
  const double s0 = slope_of_inverse_height(still);
  const double beta1 = beta_per_unit_friction();
  const struct {
    const char* name;
    double FFHLM, FF;  // the coefficient the faces take
  } cases[] = {{"faces at FFHLM: FF1", 5.0, 1.0}, {"faces deeper than FFHLM: FF2", 4.99, 2.0}};
  double beta[2];
  for (int m = 0; m < 2; ++m) {
    SCOPED_TRACE(cases[m].name);
    const Channel c = run_channel(1.0, 2.0, cases[m].FFHLM);
    ASSERT_EQ(c.end, 26.0 * kPeriod);
    beta[m] = slope_of_inverse_height(c) - s0;
    const double law = cases[m].FF * beta1;
    std::printf("  %s: beta %.6f 1/m^2, law %.6f (%+.2f %%); height %.4f m to %.4f m (%.1f %% "
                "lost), without friction %.4f m to %.4f m\n",
                cases[m].name, beta[m], law, 100.0 * (beta[m] / law - 1.0), c.height.front(),
                c.height.back(), 100.0 * (1.0 - c.height.back() / c.height.front()),
                still.height.front(), still.height.back());
    EXPECT_NEAR(beta[m] / law, 1.0, 0.03);
  }
  EXPECT_NEAR(beta[1] / beta[0], 2.0, 0.02);  // twice the coefficient, twice the loss rate
}

}  // namespace
}  // namespace wt
