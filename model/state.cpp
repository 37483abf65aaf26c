/*
 * Builds the fixed-size model state and resets it for a run. State's constructor sizes one arena
 * for kArenaGrids grids of the state's extents and passes it to every group of grids, so their
 * storage sits in that one block as far as it has room; any grid beyond that room comes from the
 * heap. Tables sized by NCMAX, NLMAX or NPMAX are built without the arena. INITAL works on a
 * constructed state and sets its grids, tables, lines, points and loop counters to their start
 * values.
 */
#include "model/state.hpp"

namespace wt {

// TRIX and TRIY are sized by NLMAX rather than by the grid extents, and are not given the arena.
Flow::Flow(Capacity c, const std::shared_ptr<GridArena>& a)
    : ETA(c.IMAX, c.JMAX, a), ETA0(c.IMAX, c.JMAX, a), P(c.IMAX, c.JMAX, a),
      POLD(c.IMAX, c.JMAX, a), Q(c.IMAX, c.JMAX, a), QOLD(c.IMAX, c.JMAX, a),
      YTERM(c.IMAX, c.JMAX, a), XTERM(c.IMAX, c.JMAX, a), PFLT(c.IMAX, c.JMAX, a),
      QFLT(c.IMAX, c.JMAX, a), TRIX(NLMAX), TRIY(NLMAX) {}

Depths::Depths(Capacity c, const std::shared_ptr<GridArena>& a)
    : DEP(c.IMAX, c.JMAX, a), DEPX(c.IMAX, c.JMAX, a), DEPY(c.IMAX, c.JMAX, a),
      DEPC(c.IMAX, c.JMAX, a), DWORK(c.IMAX, c.JMAX, a), FRX(c.IMAX, c.JMAX, a),
      FRY(c.IMAX, c.JMAX, a), FD(c.IMAX, c.JMAX, a), FDX(c.IMAX, c.JMAX, a),
      FDY(c.IMAX, c.JMAX, a) {}

RowFactors::RowFactors(Capacity c, const std::shared_ptr<GridArena>& a)
    : XDISP(c.IMAX, c.JMAX, a), XGRAD(c.IMAX, c.JMAX, a), XDAMP(c.IMAX, c.JMAX, a),
      XFLX(c.IMAX, c.JMAX, a), XFLY(c.IMAX, c.JMAX, a), XSLX(c.IMAX, c.JMAX, a),
      XSLY(c.IMAX, c.JMAX, a) {}

// GCOS and GSIN hold NCMAX entries, whatever number of components a run uses.
Incident::Incident(Capacity c, const std::shared_ptr<GridArena>& a)
    : EINC(c.IMAX, c.JMAX, a), EINCO(c.IMAX, c.JMAX, a), PINC(c.IMAX, c.JMAX, a),
      PINCO(c.IMAX, c.JMAX, a), QINC(c.IMAX, c.JMAX, a), QINCO(c.IMAX, c.JMAX, a), GCOS(NCMAX),
      GSIN(NCMAX), GPRJ(8, NCMAX) {}

Breaking::Breaking(Capacity c, const std::shared_ptr<GridArena>& a)
    : VISX(c.IMAX, c.JMAX, a), VISY(c.IMAX, c.JMAX, a), USURF(c.IMAX, c.JMAX, a),
      VSURF(c.IMAX, c.JMAX, a), SLOPEU(c.IMAX, c.JMAX, a), SPEED(c.IMAX, c.JMAX, a),
      VISC(c.IMAX, c.JMAX, a), VISB(c.IMAX, c.JMAX, a), PMAX(c.IMAX, c.JMAX, a),
      PMAXO(c.IMAX, c.JMAX, a), PMIN(c.IMAX, c.JMAX, a), PMINO(c.IMAX, c.JMAX, a),
      QMAX(c.IMAX, c.JMAX, a), QMAXO(c.IMAX, c.JMAX, a), QMIN(c.IMAX, c.JMAX, a),
      QMINO(c.IMAX, c.JMAX, a), IBFLAG(c.IMAX, c.JMAX, a), DTOT(c.IMAX, c.JMAX, a),
      DTOTO(c.IMAX, c.JMAX, a) {}

WaveStats::WaveStats(Capacity c, const std::shared_ptr<GridArena>& a)
    : EMAX(c.IMAX, c.JMAX, a), EMIN(c.IMAX, c.JMAX, a), HMEAN(c.IMAX, c.JMAX, a),
      HSUM(c.IMAX, c.JMAX, a), TMEAN(c.IMAX, c.JMAX, a), TSUM(c.IMAX, c.JMAX, a),
      CX(c.IMAX, c.JMAX, a), CY(c.IMAX, c.JMAX, a), CXSUM(c.IMAX, c.JMAX, a),
      CYSUM(c.IMAX, c.JMAX, a), LASTUP(c.IMAX, c.JMAX, a), NWAVE(c.IMAX, c.JMAX, a),
      NDIRC(c.IMAX, c.JMAX, a) {}

LevelStats::LevelStats(Capacity c, const std::shared_ptr<GridArena>& a)
    : EAVG(c.IMAX, c.JMAX, a), SUM1(c.IMAX, c.JMAX, a), SUM2(c.IMAX, c.JMAX, a),
      ESQ(c.IMAX, c.JMAX, a), ERMS(c.IMAX, c.JMAX, a), SIGMA(c.IMAX, c.JMAX, a),
      ECOEF1(c.IMAX, c.JMAX, a), ECOEF2(c.IMAX, c.JMAX, a), ESUMW1(c.IMAX, c.JMAX, a),
      ESUMW2(c.IMAX, c.JMAX, a) {}

VelocityStats::VelocityStats(Capacity c, const std::shared_ptr<GridArena>& a)
    : U(c.IMAX, c.JMAX, a), V(c.IMAX, c.JMAX, a), UAVG(c.IMAX, c.JMAX, a), VAVG(c.IMAX, c.JMAX, a),
      USUM(c.IMAX, c.JMAX, a), VSUM(c.IMAX, c.JMAX, a), U2SUM(c.IMAX, c.JMAX, a),
      V2SUM(c.IMAX, c.JMAX, a), SUMU2(c.IMAX, c.JMAX, a), SUMV2(c.IMAX, c.JMAX, a),
      UCOEF1(c.IMAX, c.JMAX, a), UCOEF2(c.IMAX, c.JMAX, a), USUMW1(c.IMAX, c.JMAX, a),
      USUMW2(c.IMAX, c.JMAX, a), VCOEF1(c.IMAX, c.JMAX, a), VCOEF2(c.IMAX, c.JMAX, a),
      VSUMW1(c.IMAX, c.JMAX, a), VSUMW2(c.IMAX, c.JMAX, a) {}

OutputGrids::OutputGrids(Capacity c, const std::shared_ptr<GridArena>& a)
    : SAIHA(c.IMAX, c.JMAX, a), AVGCWX(c.IMAX, c.JMAX, a), AVGCWY(c.IMAX, c.JMAX, a),
      DIRM(c.IMAX, c.JMAX, a), MX(c.IMAX, c.JMAX, a), MY(c.IMAX, c.JMAX, a),
      DIRM2(c.IMAX, c.JMAX, a), AGCWX2(c.IMAX, c.JMAX, a), AGCWY2(c.IMAX, c.JMAX, a),
      OWORK(c.IMAX, c.JMAX, a), PIC(c.IMAX, c.JMAX, a) {}

Lines::Lines(int nlmax)
    : JLX(nlmax), ISLX(nlmax), IELX(nlmax), ILY(nlmax), JSLY(nlmax), JELY(nlmax) {}

// The per-component tables take NCMAX entries. AMPB, WKB, PHY, AMPP and WKP take NCMAX by jmax,
// and HZ and JRP take one entry per row.
Components::Components(int jmax)
    : FRN(NCMAX), AMPN(NCMAX), WKN(NCMAX), THN(NCMAX), PHN(NCMAX), AMPB(NCMAX, jmax),
      WKB(NCMAX, jmax), PHY(NCMAX, jmax), HZ(jmax), JRP(jmax), AMPP(NCMAX, jmax),
      WKP(NCMAX, jmax) {}

Points::Points() : IPNT(NPMAX), JPNT(NPMAX), PE(NPMAX), PU(NPMAX), PV(NPMAX) {}

// Worked room for IMAX 225, JMAX 185: one grid is 227 * 187 * 8 = 339,592 bytes, rounded up to
// whole 64-byte lines gives 339,648, and that is multiplied by kArenaGrids.
State::State(Capacity c)
    : cap(c), IMAX(c.IMAX), JMAX(c.JMAX),
      arena(std::make_shared<GridArena>(
          GridArena::room(kArenaGrids, Field::bytes(c.IMAX, c.JMAX)))),
      flow(c, arena), depths(c, arena), factors(c, arena), incident(c, arena),
      breaking(c, arena), waves(c, arena), level(c, arena), velocity(c, arena), output(c, arena),
      components(c.JMAX) {}

// fill writes only the cells I = 1..IMAX, J = 1..JMAX, so the halo keeps the zeros it got at
// construction. Table fills cover entries 1..n.
void INITAL(State& s) {
  Flow& f = s.flow;
  Depths& d = s.depths;
  Incident& in = s.incident;
  Breaking& b = s.breaking;
  WaveStats& w = s.waves;
  LevelStats& l = s.level;
  VelocityStats& v = s.velocity;
  Components& c = s.components;
  Lines& ln = s.lines;
  Points& pt = s.points;
  for (Field* g : {&f.ETA, &f.ETA0, &f.P, &f.POLD, &f.Q, &f.QOLD, &f.PFLT, &f.QFLT, &in.EINC,
                   &in.EINCO, &in.PINC, &in.PINCO, &in.QINC, &in.QINCO, &d.DEP, &d.DEPX, &d.DEPY,
                   &d.DEPC, &d.DWORK, &d.FD, &d.FDX, &d.FDY, &b.VISX, &b.VISY})
    g->fill(0.0);
  // EMIN starts above EMAX, the reverse of any pair that has already seen a value.
  w.EMIN.fill(100000.0);
  w.EMAX.fill(-100000.0);
  // Grids not named in these lists, such as TMEAN, CX, ERMS, the row factors and the output grids
  // other than SAIHA, are left as they are: zero after construction, or their earlier values on a
  // state that has already been used.
  for (Field* g : {&w.HMEAN, &l.SIGMA, &v.UAVG, &v.VAVG, &f.YTERM, &f.XTERM, &d.FRX, &d.FRY,
                   &l.EAVG, &l.ESQ, &v.USUM, &v.VSUM, &l.SUM1, &l.SUM2, &w.HSUM})
    g->fill(0.0);
  w.NWAVE.fill(0);
  for (Field* g : {&b.USURF, &b.VSURF, &b.SLOPEU, &b.VISC, &b.VISB, &b.DTOT, &b.DTOTO, &b.SPEED,
                   &b.PMAX, &b.PMAXO, &b.PMIN, &b.PMINO, &b.QMAX, &b.QMAXO, &b.QMIN, &b.QMINO,
                   &v.U, &v.V})
    g->fill(0.0);
  b.IBFLAG.fill(0);
  s.output.SAIHA.fill(0.0);
  // Only the one-index component tables are cleared; the per-row tables such as AMPB and WKB keep
  // their contents.
  for (Table<double>* t : {&c.AMPN, &c.WKN, &c.THN, &c.FRN, &c.PHN}) t->fill(0.0);
  // Only the line tables are cleared; counts such as NLY are not touched here.
  for (Table<std::int32_t>* t : {&ln.JLX, &ln.ISLX, &ln.IELX, &ln.ILY, &ln.JSLY, &ln.JELY})
    t->fill(0);
  pt.IPNT.fill(0);
  pt.JPNT.fill(0);
  pt.PE.fill(0.0);
  pt.PU.fill(0.0);
  pt.PV.fill(0.0);
  // Resets the run's time and step counters, which the loop state lp carries.
  s.lp.TIME = 0.0;
  s.lp.NSTEP = 0;
  s.lp.N1 = 0;
  s.lp.N2 = 0;
  s.lp.NCU = 0;
  s.lp.NCV = 0;
}

}  // namespace wt
