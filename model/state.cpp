#include "model/state.hpp"

namespace wt {

Flow::Flow(Capacity c)
    : ETA(c.IMAX, c.JMAX), ETA0(c.IMAX, c.JMAX), P(c.IMAX, c.JMAX), POLD(c.IMAX, c.JMAX),
      Q(c.IMAX, c.JMAX), QOLD(c.IMAX, c.JMAX), YTERM(c.IMAX, c.JMAX), XTERM(c.IMAX, c.JMAX),
      PFLT(c.IMAX, c.JMAX), QFLT(c.IMAX, c.JMAX), TRIX(NLMAX), TRIY(NLMAX) {}

Depths::Depths(Capacity c)
    : DEP(c.IMAX, c.JMAX), DEPX(c.IMAX, c.JMAX), DEPY(c.IMAX, c.JMAX), DEPC(c.IMAX, c.JMAX),
      DWORK(c.IMAX, c.JMAX), FRX(c.IMAX, c.JMAX), FRY(c.IMAX, c.JMAX), FD(c.IMAX, c.JMAX),
      FDX(c.IMAX, c.JMAX), FDY(c.IMAX, c.JMAX) {}

RowFactors::RowFactors(Capacity c)
    : XDISP(c.IMAX, c.JMAX), XGRAD(c.IMAX, c.JMAX), XDAMP(c.IMAX, c.JMAX), XFLX(c.IMAX, c.JMAX),
      XFLY(c.IMAX, c.JMAX), XSLX(c.IMAX, c.JMAX), XSLY(c.IMAX, c.JMAX) {}

Incident::Incident(Capacity c)
    : EINC(c.IMAX, c.JMAX), EINCO(c.IMAX, c.JMAX), PINC(c.IMAX, c.JMAX), PINCO(c.IMAX, c.JMAX),
      QINC(c.IMAX, c.JMAX), QINCO(c.IMAX, c.JMAX), GCOS(NCMAX), GSIN(NCMAX),
      GPRJ(8, NCMAX) {}

Breaking::Breaking(Capacity c)
    : VISX(c.IMAX, c.JMAX), VISY(c.IMAX, c.JMAX), USURF(c.IMAX, c.JMAX), VSURF(c.IMAX, c.JMAX),
      SLOPEU(c.IMAX, c.JMAX), SPEED(c.IMAX, c.JMAX), VISC(c.IMAX, c.JMAX), VISB(c.IMAX, c.JMAX),
      PMAX(c.IMAX, c.JMAX), PMAXO(c.IMAX, c.JMAX), PMIN(c.IMAX, c.JMAX), PMINO(c.IMAX, c.JMAX),
      QMAX(c.IMAX, c.JMAX), QMAXO(c.IMAX, c.JMAX), QMIN(c.IMAX, c.JMAX), QMINO(c.IMAX, c.JMAX),
      IBFLAG(c.IMAX, c.JMAX), DTOT(c.IMAX, c.JMAX), DTOTO(c.IMAX, c.JMAX) {}

WaveStats::WaveStats(Capacity c)
    : EMAX(c.IMAX, c.JMAX), EMIN(c.IMAX, c.JMAX), HMEAN(c.IMAX, c.JMAX), HSUM(c.IMAX, c.JMAX),
      TMEAN(c.IMAX, c.JMAX), TSUM(c.IMAX, c.JMAX), CX(c.IMAX, c.JMAX), CY(c.IMAX, c.JMAX),
      CXSUM(c.IMAX, c.JMAX), CYSUM(c.IMAX, c.JMAX), LASTUP(c.IMAX, c.JMAX), NWAVE(c.IMAX, c.JMAX),
      NDIRC(c.IMAX, c.JMAX) {}

LevelStats::LevelStats(Capacity c)
    : EAVG(c.IMAX, c.JMAX), SUM1(c.IMAX, c.JMAX), SUM2(c.IMAX, c.JMAX), ESQ(c.IMAX, c.JMAX),
      ERMS(c.IMAX, c.JMAX), SIGMA(c.IMAX, c.JMAX), ECOEF1(c.IMAX, c.JMAX), ECOEF2(c.IMAX, c.JMAX),
      ESUMW1(c.IMAX, c.JMAX), ESUMW2(c.IMAX, c.JMAX) {}

VelocityStats::VelocityStats(Capacity c)
    : U(c.IMAX, c.JMAX), V(c.IMAX, c.JMAX), UAVG(c.IMAX, c.JMAX), VAVG(c.IMAX, c.JMAX),
      USUM(c.IMAX, c.JMAX), VSUM(c.IMAX, c.JMAX), U2SUM(c.IMAX, c.JMAX), V2SUM(c.IMAX, c.JMAX),
      SUMU2(c.IMAX, c.JMAX), SUMV2(c.IMAX, c.JMAX), UCOEF1(c.IMAX, c.JMAX),
      UCOEF2(c.IMAX, c.JMAX), USUMW1(c.IMAX, c.JMAX), USUMW2(c.IMAX, c.JMAX),
      VCOEF1(c.IMAX, c.JMAX), VCOEF2(c.IMAX, c.JMAX), VSUMW1(c.IMAX, c.JMAX),
      VSUMW2(c.IMAX, c.JMAX) {}

OutputGrids::OutputGrids(Capacity c)
    : SAIHA(c.IMAX, c.JMAX), AVGCWX(c.IMAX, c.JMAX), AVGCWY(c.IMAX, c.JMAX), DIRM(c.IMAX, c.JMAX),
      MX(c.IMAX, c.JMAX), MY(c.IMAX, c.JMAX), DIRM2(c.IMAX, c.JMAX), AGCWX2(c.IMAX, c.JMAX),
      AGCWY2(c.IMAX, c.JMAX), OWORK(c.IMAX, c.JMAX), PIC(c.IMAX, c.JMAX) {}

Lines::Lines(int nlmax)
    : JLX(nlmax), ISLX(nlmax), IELX(nlmax), ILY(nlmax), JSLY(nlmax), JELY(nlmax) {}

Components::Components(int jmax)
    : FRN(NCMAX), AMPN(NCMAX), WKN(NCMAX), THN(NCMAX), PHN(NCMAX), AMPB(NCMAX, jmax),
      WKB(NCMAX, jmax), PHY(NCMAX, jmax), HZ(jmax), JRP(jmax), AMPP(NCMAX, jmax),
      WKP(NCMAX, jmax) {}

Points::Points() : IPNT(NPMAX), JPNT(NPMAX), PE(NPMAX), PU(NPMAX), PV(NPMAX) {}

State::State(Capacity c)
    : cap(c), IMAX(c.IMAX), JMAX(c.JMAX), flow(c), depths(c), factors(c), incident(c),
      breaking(c), waves(c), level(c), velocity(c), output(c), components(c.JMAX) {}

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
  w.EMIN.fill(100000.0);
  w.EMAX.fill(-100000.0);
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
  for (Table<double>* t : {&c.AMPN, &c.WKN, &c.THN, &c.FRN, &c.PHN}) t->fill(0.0);
  for (Table<std::int32_t>* t : {&ln.JLX, &ln.ISLX, &ln.IELX, &ln.ILY, &ln.JSLY, &ln.JELY})
    t->fill(0);
  pt.IPNT.fill(0);
  pt.JPNT.fill(0);
  pt.PE.fill(0.0);
  pt.PU.fill(0.0);
  pt.PV.fill(0.0);
  s.lp.TIME = 0.0;
  s.lp.NSTEP = 0;
  s.lp.N1 = 0;
  s.lp.N2 = 0;
  s.lp.NCU = 0;
  s.lp.NCV = 0;
}

}  // namespace wt
