/*
 * Forms the x-row quotients and records the depths, time step and spacing they came from, so
 * check_row_factors can refuse quotients formed from anything else.
 */
#include "solver/row_factors.hpp"

#include <stdexcept>

#include "solver/momlnx.hpp"

namespace wt {

void form_row_factors(RowFactors& rf, const Depths& dep, const Mesh& mesh, double DT) {
  form_x_row_factors(rf, dep, mesh, DT);
  rf.depths = &dep;
  rf.DT = DT;
  rf.DX = mesh.DX;
  rf.DY = mesh.DY;
}

void check_row_factors(const RowFactors& rf, const Depths& dep, const Mesh& mesh, double DT) {
  // Depths are matched by address, not content; DT and spacing must match exactly.
  if (rf.depths != &dep || rf.DT != DT || rf.DX != mesh.DX || rf.DY != mesh.DY)
    throw std::logic_error("x-momentum rows: the row factors were not formed from these depths");
}

}  // namespace wt
