#pragma once
// The depth-only quotients of the x-momentum rows (RowFactors,
// model/state.hpp) and the guard that keeps the x sweep from reading
// quotients of other depths or another time step.
#include "model/state.hpp"

namespace wt {

// Forms every quotient of rf from the prepared depths (DEP, DEPX, DEPC),
// the spacing and COEF of mesh and the time step DT, and records
// what they were formed from. Called in set-up once COEF is formed; again
// after any change of those depths.
void form_row_factors(RowFactors& rf, const Depths& dep, const Mesh& mesh, double DT);

// Throws std::logic_error unless rf was formed from dep, mesh and DT: a row
// built with quotients of other depths would be silently wrong.
void check_row_factors(const RowFactors& rf, const Depths& dep, const Mesh& mesh, double DT);

}  // namespace wt
