#include "solver/absorbing.hpp"

#include <algorithm>
#include <cmath>

namespace wt {

namespace {

double layer_profile(double d, double W, double href, double DMPA) {
  const double t = std::min(3.0, 3.0 * d / W);
  const double cosht = (std::exp(t) + std::exp(-t)) * 0.5;
  return DMPA * 0.2137 * std::sqrt(9.8 / href) * (cosht - 1.0);
}

// Face value from the two cells of a face (a, b their depths, fa, fb their
// coefficients); left as it is between two dry cells.
void face_value(double& out, double a, double b, double fa, double fb, double HDRY) {
  if (a > HDRY && b > HDRY)
    out = (fa + fb) * 0.5;
  else if (a > HDRY)
    out = fa;
  else if (b > HDRY)
    out = fb;
}

}  // namespace

void CALDMP(Depths& dep, const IndexBlock& ib, const Mesh& mesh, double HDRY, double DMPA) {
  const Field& DEP = dep.DEP;
  Field& FD = dep.FD;
  Field& FDX = dep.FDX;
  Field& FDY = dep.FDY;
  const double DX = mesh.DX, DY = mesh.DY;
  const int IS = ib.IS, I0 = ib.I0, I1 = ib.I1, IE = ib.IE;
  const int JS = ib.JS, J0 = ib.J0, J1 = ib.J1, JE = ib.JE;
  const bool west = IS < I0 - 1, east = I1 < IE, south = JS < J0 - 1, north = J1 < JE;
  const double WW = (I0 - 1 - IS) * DX, WE = (IE - I1) * DX;
  const double WS = (J0 - 1 - JS) * DY, WN = (JE - J1) * DY;

  // West and east layers, row by row of the inner area.
  for (int j = J0; j <= J1 - 1; ++j) {
    if (west) {
      const double href = DEP(I0, j);
      if (href > HDRY)
        for (int i = IS; i <= I0 - 1; ++i) FD(i, j) = layer_profile((I0 - 1 - i) * DX, WW, href, DMPA);
    }
    if (east) {
      const double href = DEP(I1, j);
      if (href > HDRY)
        for (int i = I1; i <= IE; ++i) FD(i, j) = layer_profile((i - I1) * DX, WE, href, DMPA);
    }
  }

  // South layer, then north layer, column by column of the inner area.
  if (south)
    for (int i = I0; i <= I1 - 1; ++i) {
      const double href = DEP(i, J0);
      if (href > HDRY)
        for (int j = JS; j <= J0 - 1; ++j) FD(i, j) = layer_profile((J0 - 1 - j) * DY, WS, href, DMPA);
    }
  if (north)
    for (int i = I0; i <= I1 - 1; ++i) {
      const double href = DEP(i, J1);
      if (href > HDRY)
        for (int j = J1; j <= JE; ++j) FD(i, j) = layer_profile((j - J1) * DY, WN, href, DMPA);
    }

  // Corner blocks: href at the crossing of the two index lines next to the
  // block, d from the block's inner corner cell (ic, jc), W that of the x
  // layer; beyond that width t stays at its cap.
  auto corner = [&](bool exists, int ilo, int ihi, int jlo, int jhi, int ic, int jc, int ir,
                    int jr, double W) {
    if (!exists) return;
    const double href = DEP(ir, jr);
    if (!(href > HDRY)) return;
    for (int j = jlo; j <= jhi; ++j)
      for (int i = ilo; i <= ihi; ++i) {
        const double dy = (j - jc) * DY, dx = (i - ic) * DX;
        FD(i, j) = layer_profile(std::sqrt(dy * dy + dx * dx), W, href, DMPA);
      }
  };
  corner(west && south, IS, I0 - 1, JS, J0 - 1, I0 - 1, J0 - 1, I0, J0, WW);
  corner(east && south, I1, IE, JS, J0 - 1, I1, J0 - 1, I1, J0, WE);
  corner(east && north, I1, IE, J1, JE, I1, J1, I1, J1, WE);
  corner(west && north, IS, I0 - 1, J1, JE, I0 - 1, J1, I0, J1, WW);

  // Face values of the final FD over the index block.
  for (int j = JS; j <= JE; ++j)
    for (int k = IS + 1; k <= IE; ++k)
      face_value(FDX(k, j), DEP(k - 1, j), DEP(k, j), FD(k - 1, j), FD(k, j), HDRY);
  for (int k = JS + 1; k <= JE; ++k)
    for (int i = IS; i <= IE; ++i)
      face_value(FDY(i, k), DEP(i, k - 1), DEP(i, k), FD(i, k - 1), FD(i, k), HDRY);
}

}  // namespace wt
