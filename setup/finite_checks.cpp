#include "setup/finite_checks.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/stops.hpp"
#include "record/record.hpp"

namespace wt {

namespace {

std::string num(long v) { return std::to_string(v); }

[[noreturn]] void refuse(const std::string& what, const std::string& from) {
  throw CheckStop(rec::free_line("CHECK FINITE: " + what + " IS NOT FINITE (FROM " + from + ")"));
}

std::string at_cell(int i, int j) { return " AT I = " + num(i) + ", J = " + num(j); }

// The first cell of g (I fastest) whose value is not finite, refused.
void check_grid(const Field& g, const char* name, const std::string& from) {
  for (int j = 1; j <= g.jmax(); ++j)
    for (int i = 1; i <= g.imax(); ++i)
      if (!std::isfinite(g(i, j))) refuse(name + at_cell(i, j), from);
}

// The inputs the prepared depths are formed from: the depth file, the water
// level added to it, the minimum depth where it raised a wet depth and the
// smoothing passes, where they take part.
std::string depth_inputs(const RunParams& par, const DeepestCell& given) {
  std::string from = "depth_d";
  if (par.WL != 0.0) from += ", WL = " + stop_value(par.WL);
  if (given.raised) from += ", HLIMIT2 = " + stop_value(par.HLIMIT2);
  if (par.KAISU > 0) from += ", KAISU = " + num(par.KAISU);
  return from;
}

}  // namespace

DeepestCell deepest_cell(const Field& DEP, double HLIMIT2, double DEPMIN) {
  DeepestCell d;
  d.depth = DEP(1, 1);
  for (int j = 1; j <= DEP.jmax(); ++j)
    for (int i = 1; i <= DEP.imax(); ++i) {
      const double h = DEP(i, j);
      if (h > d.depth) {
        d.i = i;
        d.j = j;
        d.depth = h;
      }
      // The depth preparation's first step, DEPMIN < h <= HLIMIT2: h = HLIMIT2.
      if (DEPMIN < h && h <= HLIMIT2) d.raised = true;
    }
  return d;
}

void check_finite_depths(const Depths& dep, const RunParams& par, const DeepestCell& given) {
  const std::string from = depth_inputs(par, given) + "; THE DEEPEST CELL I = " + num(given.i) +
                           ", J = " + num(given.j) + " HOLDS " + stop_value(given.depth) +
                           (par.WL != 0.0 ? " WITH WL" : "");
  check_grid(dep.DEP, "DEP", from);
  check_grid(dep.DEPX, "DEPX", from);
  check_grid(dep.DEPY, "DEPY", from);
  check_grid(dep.DEPC, "DEPC", from);
  // The run is stopped as unstable where the surface passes 10 times the
  // greatest depth: that bound must be a number too.
  const DeepestCell prepared = deepest_cell(dep.DEP, par.HLIMIT2, 0.0);
  if (!std::isfinite(10.0 * prepared.depth))
    refuse("THE SURFACE BOUND 10 x DEP" + at_cell(prepared.i, prepared.j) + " (DEP = " +
               stop_value(prepared.depth) + ")",
           depth_inputs(par, given));
}

void check_finite_damping(const Depths& dep, const RunParams& par, const Mesh& mesh,
                          const DeepestCell& given) {
  check_grid(dep.FD, "FD",
             "THE ABSORBING LAYER OVER THE DEPTHS OF " + depth_inputs(par, given) + ", DX = " +
                 stop_value(mesh.DX));
  check_grid(dep.FDX, "FDX", "addfd_d");
  check_grid(dep.FDY, "FDY", "addfd_d");
}

void check_finite_mesh_factors(const Mesh& mesh, const RowFactors& rf, const Depths& dep,
                               const RunParams& par, double HDRY, const DeepestCell& given) {
  const std::string steps = "DT = " + stop_value(par.DT) + ", DX = " + stop_value(mesh.DX);
  for (int k = 1; k <= 20; ++k)
    if (!std::isfinite(mesh.COEF[k])) refuse("COEF(" + num(k) + ")", steps);

  struct Factor {
    const Field* g;
    const char* name;
  };
  const Factor factors[] = {{&rf.XDISP, "B' DEPX^2/(DX^2 DT)"},
                            {&rf.XGRAD, "DEPX (DEP(I,J)-DEP(I-1,J))/(6 DT DX^2)"},
                            {&rf.XDAMP, "COEF(19) DEPX (DEP(I,J)-DEP(I-1,J))/3"},
                            {&rf.XFLX, "DEPX (DEP(I,J)-DEP(I-1,J))/(DT DX)"},
                            {&rf.XFLY, "DEPX (DEPC(I,J+1)-DEPC(I,J))/(DT DY)"},
                            {&rf.XSLX, "(DEP(I,J)-DEP(I-1,J))/DX"},
                            {&rf.XSLY, "(DEPC(I,J+1)-DEPC(I,J))/DY"}};
  const std::string from = depth_inputs(par, given) + ", " + steps;
  const Field& DEP = dep.DEP;
  for (const Factor& f : factors)
    for (int j = 2; j <= DEP.jmax() - 1; ++j)
      for (int i = 2; i <= DEP.imax() - 1; ++i)
        if (DEP(i - 1, j) > HDRY && DEP(i, j) > HDRY && !std::isfinite((*f.g)(i, j)))
          refuse(std::string("THE X-MOMENTUM FACTOR ") + f.name + " AT THE X FACE I = " + num(i) +
                     ", J = " + num(j),
                 from);
}

void check_finite_components(const Components& c, const RunParams& par, const SetupValues& su,
                             const IndexBlock& ib, const Mesh& mesh, bool from_file,
                             const DeepestCell& given) {
  const std::int32_t NS = par.NS;
  const std::string file = "spectdat.in";
  auto period = [&](int n) {
    return from_file ? "FRN = " + stop_value(c.FRN(n)) + " OF " + file : "T13 = " + stop_value(par.T13);
  };
  auto direction = [&](int n) {
    return from_file ? "THN = " + stop_value(c.THN(n)) + " OF " + file : "THETA = " + stop_value(par.THETA);
  };
  const std::string height =
      from_file ? file
                : "H13 = " + stop_value(par.H13) + (NS == 1 ? "" : ", T13 = " + stop_value(par.T13));
  auto component = [](const char* name, int n) {
    return std::string(name) + " OF COMPONENT " + num(n);
  };
  for (int n = 1; n <= NS; ++n) {
    if (!std::isfinite(c.FRN(n))) refuse(component("FREQUENCY FRN", n), period(n));
    if (!std::isfinite(c.AMPN(n))) refuse(component("AMPLITUDE AMPN", n), height);
    if (!std::isfinite(c.THN(n)))
      refuse(component("DIRECTION THN", n), from_file ? file : "THETA = " + stop_value(par.THETA));
    if (!std::isfinite(c.PHN(n)))
      refuse(component("PHASE PHN", n), from_file ? file : "THE RANDOM PHASES");
  }

  // The generated rows that the component tables fill.
  const int jlo = std::max(ib.JS, 3), jhi = std::min(ib.JE, c.AMPB.m() - 2);
  // One wave number for the whole line at the boundary depth H1 + WL, or
  // each row's own from the depth at the west face of column I0.
  const bool boundary_depth = su.NRP == 1 && par.H1 > 0.0;
  for (int J = jlo; J <= jhi; ++J) {
    auto in_row = [&](const char* name, int n) {
      return component(name, n) + " IN ROW " + num(J);
    };
    double amplitudes = 0.0, fluxes = 0.0;
    for (int n = 1; n <= NS; ++n) {
      const double wk = c.WKB(n, J), amp = c.AMPB(n, J);
      if (!std::isfinite(wk))
        refuse(in_row("WAVE NUMBER WKB", n),
               period(n) + " AND THE DEPTH " +
                   (boundary_depth ? "H1 + WL = " + stop_value(su.HB)
                                   : "DEPX AT I = " + num(ib.I0) + ", J = " + num(J) + " = " +
                                         stop_value(c.HZ(J)) + " OF " + depth_inputs(par, given)));
      if (!std::isfinite(amp)) refuse(in_row("AMPLITUDE AMPB", n), height);
      if (!std::isfinite(c.PHY(n, J)))
        refuse(in_row("PHASE OFFSET PHY", n),
               "DX = " + stop_value(mesh.DX) + ", J0 = " + num(ib.J0) + ", " + direction(n) +
                   " AND THE WAVE NUMBERS WKB");
      amplitudes = amplitudes + std::fabs(amp);
      if (wk == 0.0) continue;  // no wave number: the row generates no flux of it
      const double speed = 6.2831853 * c.FRN(n) / wk;
      const double flux = amp * speed;
      if (!std::isfinite(flux))
        refuse(in_row("FLUX AMPLITUDE AMPB 2 PI FRN / WKB", n),
               "AMPB = " + stop_value(amp) + " OF " + height + ", TIMES THE PHASE SPEED " +
                   stop_value(speed));
      fluxes = fluxes + std::fabs(flux);
    }
    if (!std::isfinite(amplitudes))
      refuse("THE SUM OF THE " + num(NS) + " AMPLITUDES AMPB IN ROW " + num(J), height);
    if (!std::isfinite(fluxes))
      refuse("THE SUM OF THE " + num(NS) + " FLUX AMPLITUDES IN ROW " + num(J), height);
  }
}

void check_finite_ratios(const SetupValues& su, bool from_file) {
  const std::string from = from_file ? "THE AMPLITUDES AND FREQUENCIES OF spectdat.in"
                                     : "THE AMPLITUDES AND FREQUENCIES OF THE COMPONENTS";
  if (!std::isfinite(su.RLH)) refuse("THE WAVE-HEIGHT RATIO RLH", from);
  if (!std::isfinite(su.RLG)) refuse("THE WAVE-HEIGHT RATIO RLG", from);
}

}  // namespace wt
