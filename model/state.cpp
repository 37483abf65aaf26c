#include "model/state.hpp"

namespace wt {

State::State(Capacity c)
    : cap(c), IMAX(c.IMAX), JMAX(c.JMAX),
      ETA(IMAX, JMAX), ETA0(IMAX, JMAX), P(IMAX, JMAX), POLD(IMAX, JMAX), Q(IMAX, JMAX),
      QOLD(IMAX, JMAX), YTERM(IMAX, JMAX), XTERM(IMAX, JMAX), PFLT(IMAX, JMAX), QFLT(IMAX, JMAX),
      DEP(IMAX, JMAX), DEPX(IMAX, JMAX), DEPY(IMAX, JMAX), DEPC(IMAX, JMAX), DWORK(IMAX, JMAX),
      FRX(IMAX, JMAX), FRY(IMAX, JMAX), DTOT(IMAX, JMAX), DTOTO(IMAX, JMAX), FD(IMAX, JMAX),
      FDX(IMAX, JMAX), FDY(IMAX, JMAX),
      EINC(IMAX, JMAX), EINCO(IMAX, JMAX), PINC(IMAX, JMAX), PINCO(IMAX, JMAX), QINC(IMAX, JMAX),
      QINCO(IMAX, JMAX),
      VISX(IMAX, JMAX), VISY(IMAX, JMAX), USURF(IMAX, JMAX), VSURF(IMAX, JMAX), SLOPEU(IMAX, JMAX),
      SPEED(IMAX, JMAX), VISC(IMAX, JMAX), VISB(IMAX, JMAX),
      PMAX(IMAX, JMAX), PMAXO(IMAX, JMAX), PMIN(IMAX, JMAX), PMINO(IMAX, JMAX), QMAX(IMAX, JMAX),
      QMAXO(IMAX, JMAX), QMIN(IMAX, JMAX), QMINO(IMAX, JMAX), IBFLAG(IMAX, JMAX),
      EMAX(IMAX, JMAX), EMIN(IMAX, JMAX), HMEAN(IMAX, JMAX), HSUM(IMAX, JMAX), TMEAN(IMAX, JMAX),
      TSUM(IMAX, JMAX), CX(IMAX, JMAX), CY(IMAX, JMAX), CXSUM(IMAX, JMAX), CYSUM(IMAX, JMAX),
      LASTUP(IMAX, JMAX), NWAVE(IMAX, JMAX), NDIRC(IMAX, JMAX),
      EAVG(IMAX, JMAX), SUM1(IMAX, JMAX), SUM2(IMAX, JMAX), ESQ(IMAX, JMAX), ERMS(IMAX, JMAX),
      SIGMA(IMAX, JMAX), ECOEF1(IMAX, JMAX), ECOEF2(IMAX, JMAX), ESUMW1(IMAX, JMAX),
      ESUMW2(IMAX, JMAX),
      U(IMAX, JMAX), V(IMAX, JMAX), UAVG(IMAX, JMAX), VAVG(IMAX, JMAX), USUM(IMAX, JMAX),
      VSUM(IMAX, JMAX), U2SUM(IMAX, JMAX), V2SUM(IMAX, JMAX), SUMU2(IMAX, JMAX), SUMV2(IMAX, JMAX),
      UCOEF1(IMAX, JMAX), UCOEF2(IMAX, JMAX), USUMW1(IMAX, JMAX), USUMW2(IMAX, JMAX),
      VCOEF1(IMAX, JMAX), VCOEF2(IMAX, JMAX), VSUMW1(IMAX, JMAX), VSUMW2(IMAX, JMAX),
      SAIHA(IMAX, JMAX), AVGCWX(IMAX, JMAX), AVGCWY(IMAX, JMAX), DIRM(IMAX, JMAX), MX(IMAX, JMAX),
      MY(IMAX, JMAX), DIRM2(IMAX, JMAX), AGCWX2(IMAX, JMAX), AGCWY2(IMAX, JMAX), OWORK(IMAX, JMAX),
      PIC(IMAX, JMAX),
      JLX(NLMAX), ISLX(NLMAX), IELX(NLMAX), ILY(NLMAX), JSLY(NLMAX), JELY(NLMAX),
      TRIX(NLMAX), TRIY(NLMAX),
      FRN(NCMAX), AMPN(NCMAX), WKN(NCMAX), THN(NCMAX), PHN(NCMAX),
      AMPB(NCMAX, JMAX), WKB(NCMAX, JMAX), PHY(NCMAX, JMAX), HZ(JMAX),
      JRP(JMAX), AMPP(NCMAX, JMAX), WKP(NCMAX, JMAX),
      IPNT(NPMAX), JPNT(NPMAX), PE(NPMAX), PU(NPMAX), PV(NPMAX) {}

void INITAL(State& s) {
  for (Field* f : {&s.ETA, &s.ETA0, &s.P, &s.POLD, &s.Q, &s.QOLD, &s.PFLT, &s.QFLT, &s.EINC,
                   &s.EINCO, &s.PINC, &s.PINCO, &s.QINC, &s.QINCO, &s.DEP, &s.DEPX, &s.DEPY,
                   &s.DEPC, &s.DWORK, &s.FD, &s.FDX, &s.FDY, &s.VISX, &s.VISY})
    f->fill(0.0);
  s.EMIN.fill(100000.0);
  s.EMAX.fill(-100000.0);
  for (Field* f : {&s.HMEAN, &s.SIGMA, &s.UAVG, &s.VAVG, &s.YTERM, &s.XTERM, &s.FRX, &s.FRY,
                   &s.EAVG, &s.ESQ, &s.USUM, &s.VSUM, &s.SUM1, &s.SUM2, &s.HSUM})
    f->fill(0.0);
  s.NWAVE.fill(0);
  for (Field* f : {&s.USURF, &s.VSURF, &s.SLOPEU, &s.VISC, &s.VISB, &s.DTOT, &s.DTOTO, &s.SPEED,
                   &s.PMAX, &s.PMAXO, &s.PMIN, &s.PMINO, &s.QMAX, &s.QMAXO, &s.QMIN, &s.QMINO,
                   &s.U, &s.V})
    f->fill(0.0);
  s.IBFLAG.fill(0);
  s.SAIHA.fill(0.0);
  for (Table<double>* t : {&s.AMPN, &s.WKN, &s.THN, &s.FRN, &s.PHN}) t->fill(0.0);
  for (Table<std::int32_t>* t : {&s.JLX, &s.ISLX, &s.IELX, &s.ILY, &s.JSLY, &s.JELY}) t->fill(0);
  s.IPNT.fill(0);
  s.JPNT.fill(0);
  s.PE.fill(0.0);
  s.PU.fill(0.0);
  s.PV.fill(0.0);
  s.lp.TIME = 0.0;
  s.lp.NSTEP = 0;
  s.lp.N1 = 0;
  s.lp.N2 = 0;
  s.lp.NCU = 0;
  s.lp.NCV = 0;
}

}  // namespace wt
