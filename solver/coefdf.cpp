/*
 * Fills entries 1..20 of COEF with the finite-difference factors built from the time step DT and
 * the spacings DX, DY; the later x, y and mixed groups reuse the x group's pattern.
 */
#include "solver/coefdf.hpp"

namespace wt {

void COEFDF(double DT, double DX, double DY, CoefBlock& COEF) {
  const double third = 1.0 / 3.0;
  const double two_thirds = 2.0 / 3.0;

  // With DT = 0.1 and DX = 2: 0.025 / 2 gives 0.0125.
  COEF[1] = (DT * 0.25) / DX;
  COEF[2] = 0.25 / DX;
  COEF[3] = ((DT * 0.25) / DX) / DX;
  COEF[4] = (third / DX / DX) / DT;
  COEF[5] = ((DT * 0.5) / DX) / DX;
  COEF[6] = (two_thirds / DX / DX) / DT;
  COEF[7] = (1.0 / DX) / DX;
  COEF[8] = ((1.0 / DX) / DX) / DT;

  COEF[9] = (DT * 0.25) / DY;
  COEF[10] = 0.25 / DY;
  COEF[11] = ((DT * 0.25) / DY) / DY;
  COEF[12] = (third / DY / DY) / DT;
  COEF[13] = ((DT * 0.5) / DY) / DY;
  COEF[14] = (two_thirds / DY / DY) / DT;
  COEF[15] = (1.0 / DY) / DY;
  COEF[16] = ((1.0 / DY) / DY) / DT;

  // The mixed entries divide by DX, then DY, in that fixed order.
  COEF[17] = ((1.0 / DX) / DY) / DT;
  COEF[18] = (1.0 / DX) / DY;
  COEF[19] = ((1.0 / DX) / DX) * 0.25;
  COEF[20] = ((1.0 / DY) / DY) * 0.25;
}

}  // namespace wt
