#include "setup/depth_prep.hpp"

namespace wt {

namespace {

// One five-point mean: the cell counts twice, each wet neighbour (by its
// still-water depth) once, taken from `val`; dry neighbours are left out.
// Neighbours are summed east, west, south, north.
double five_point_mean(const Field& DEP, const Field& val, int i, int j, double HDRY) {
  double S = 2.0 * val(i, j);
  int n = 2;
  if (DEP(i + 1, j) > HDRY) { S = S + val(i + 1, j); n = n + 1; }
  if (DEP(i - 1, j) > HDRY) { S = S + val(i - 1, j); n = n + 1; }
  if (DEP(i, j - 1) > HDRY) { S = S + val(i, j - 1); n = n + 1; }
  if (DEP(i, j + 1) > HDRY) { S = S + val(i, j + 1); n = n + 1; }
  return S / n;
}

// Depth at a face from its two cells: the mean of both when both are wet,
// the wet one alone, or the old value when neither is wet.
void face_depth(double& out, double a, double b, double HDRY) {
  if (a > HDRY && b > HDRY)
    out = (a + b) * 0.5;
  else if (a > HDRY)
    out = a;
  else if (b > HDRY)
    out = b;
}

}  // namespace

void CALDEP(Depths& dep, Breaking& brk, const IndexBlock& ib, const RunParams& par, double HDRY,
            double DEPMIN) {
  Field& DEP = dep.DEP;
  Field& DEPX = dep.DEPX;
  Field& DEPY = dep.DEPY;
  Field& DEPC = dep.DEPC;
  Field& DWORK = dep.DWORK;
  Field& FRX = dep.FRX;
  Field& FRY = dep.FRY;
  Field& DTOT = brk.DTOT;
  Field& DTOTO = brk.DTOTO;
  const int IMAX = DEP.imax(), JMAX = DEP.jmax();
  const double HLIMIT2 = par.HLIMIT2, HLIMIT3 = par.HLIMIT3, FFHLM = par.FFHLM;
  const double FF1 = par.FF1, FF2 = par.FF2;
  const std::int32_t KAISU = par.KAISU;
  const int IS = ib.IS, IE = ib.IE, JS = ib.JS, JE = ib.JE;

  // Minimum depth of the wet cells.
  for (int j = 1; j <= JMAX; ++j)
    for (int i = 1; i <= IMAX; ++i) {
      DWORK(i, j) = 0.0;
      if (DEPMIN < DEP(i, j) && DEP(i, j) <= HLIMIT2) DEP(i, j) = HLIMIT2;
    }

  // Smoothing of the cells inside the border of the index block. Each pass
  // applies the stencil twice, DEP -> DWORK -> DEP (the second time in
  // place); the border is copied into DWORK between the two so that it
  // enters the second mean unsmoothed. The wet tests always read DEP, and a
  // mean of wet depths stays wet, so no cell changes between wet and dry.
  for (int pass = 1; pass <= KAISU; ++pass) {
    for (int j = JS + 1; j <= JE - 1; ++j)
      for (int i = IS + 1; i <= IE - 1; ++i)
        if (DEP(i, j) > 0.0 && DEP(i, j) > HDRY) DWORK(i, j) = five_point_mean(DEP, DEP, i, j, HDRY);
    for (int j = JS; j <= JE; ++j) {
      DWORK(IS, j) = DEP(IS, j);
      DWORK(IE, j) = DEP(IE, j);
    }
    for (int i = IS; i <= IE; ++i) {
      DWORK(i, JS) = DEP(i, JS);
      DWORK(i, JE) = DEP(i, JE);
    }
    for (int j = JS + 1; j <= JE - 1; ++j)
      for (int i = IS + 1; i <= IE - 1; ++i)
        if (DWORK(i, j) > 0.0 && DEP(i, j) > HDRY) DEP(i, j) = five_point_mean(DEP, DWORK, i, j, HDRY);
  }

  // Face depths: DEPX between cells I-1 and I of row J, DEPY between rows
  // J-1 and J of column I.
  for (int j = 1; j <= JMAX; ++j)
    for (int i = 2; i <= IMAX; ++i) face_depth(DEPX(i, j), DEP(i - 1, j), DEP(i, j), HDRY);
  for (int j = 2; j <= JMAX; ++j)
    for (int i = 1; i <= IMAX; ++i) face_depth(DEPY(i, j), DEP(i, j - 1), DEP(i, j), HDRY);

  // Corner depths: the mean of the wet cells among the four around the
  // south-west corner of cell (I,J).
  for (int j = 2; j <= JMAX; ++j)
    for (int i = 2; i <= IMAX; ++i) {
      double S = 0.0;
      int n = 0;
      for (double d : {DEP(i - 1, j - 1), DEP(i, j - 1), DEP(i - 1, j), DEP(i, j)})
        if (d > HDRY) {
          S = S + d;
          n = n + 1;
        }
      if (n > 0) DEPC(i, j) = S / n;
    }

  // Bottom friction at the wet faces.
  for (int j = 1; j <= JMAX; ++j)
    for (int i = 2; i <= IMAX; ++i)
      if (DEPX(i, j) > HDRY) FRX(i, j) = DEPX(i, j) <= FFHLM ? FF1 : FF2;
  for (int j = 2; j <= JMAX; ++j)
    for (int i = 1; i <= IMAX; ++i)
      if (DEPY(i, j) > HDRY) FRY(i, j) = DEPY(i, j) <= FFHLM ? FF1 : FF2;

  // Total depths of the breaking model, never below HLIMIT3.
  for (int j = 1; j <= JMAX; ++j)
    for (int i = 1; i <= IMAX; ++i) {
      const double h = DEP(i, j) > HLIMIT3 ? DEP(i, j) : HLIMIT3;
      DTOT(i, j) = h;
      DTOTO(i, j) = h;
    }
}

}  // namespace wt
