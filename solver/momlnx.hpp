#pragma once
#include "model/grid.hpp"
#include "model/state.hpp"
#include "solver/coefdf.hpp"

namespace wt {

// x-momentum equation of the model at the x-flux faces of one row, in flux
// form with Boussinesq-type dispersion (B = 1/15, B' = 1/3 + B, h the
// still-water depth, D the total depth):
//   P_t + (P^2/D)_x + (PQ/D)_y + g D eta_x
//     = B' h^2 (P_xxt + Q_xyt) + B g h^3 (eta_xxx + eta_xyy) + depth-gradient terms
//       + nu (P_xx + P_yy) - F P - mu (P - B' h^2 (P_xx + Q_xy) - ...)
// with the quadratic friction factor F = FRX |q| / (4 D^2), the eddy
// viscosity nu and the linear damping mu of the absorbing layers. At face
// (i,j) it becomes the row
//   a(i) X(i-1) + b(i) X(i) + c(i) X(i+1) = d(i)
// in the new flux X (one level after P). Pressure gradient, dispersion, eddy
// viscosity, friction and damping are shared between X and the known level
// P; advection along x goes into the coefficients, advection by the y-flux
// partly onto the diagonal; terms across the line are taken at the known
// levels (Q, QOLD, the provisional surface ETA, the start surface ETA0 and
// the y term YTERM of the predictor).
//
// Cells i >= I0 and faces i >= I0 carry the total wave field, cells and
// faces west of I0 only the outgoing part; the rows of faces I0-1, I0 and
// I0+1 convert the neighbour values that lie across that line with the
// incident fields of the matching level (EINC with ETA, EINCO with ETA0,
// PINCO with P, PINC with X, QINC with Q, QINCO with QOLD) and keep only the
// local part of the damping.

// The known fields and constants from which the rows of one x half step are
// built.
struct MomentumXFields {
  const Field& ETA;    // provisional surface of this half step
  const Field& ETA0;   // surface at the start of the half step
  const Field& P;      // x-flux, newest known level
  const Field& Q;      // y-flux, newest level
  const Field& QOLD;   // y-flux, previous level
  const Field& EINC;   // incident elevation at the level of ETA
  const Field& EINCO;  // ... of ETA0
  const Field& PINC;   // incident x-flux at the level of X
  const Field& PINCO;  // ... of P
  const Field& QINC;   // incident y-flux at the level of Q
  const Field& QINCO;  // ... of QOLD
  const Field& FDX;    // linear damping at x faces
  const Field& VISX;   // eddy viscosity at x faces
  const Field& DEP;    // still-water depth at cells
  const Field& DEPX;   // ... at x faces
  const Field& DEPC;   // ... at cell corners (south-west)
  const Field& YTERM;  // y term of the predictor per cell
  const Field& FRX;    // friction coefficient at x faces
  const RowFactors& rf;  // depth-only quotients of the rows (XDISP ... XSLY)
  double HDRY, DX, DY, DT;
  const CoefBlock& COEF;
  int I0;  // generation column
};

// The fields of an x half step, taken from the parts: the flow, the incident
// fields, the depths with friction and damping, the row factors formed from
// those depths, and VISX of the breaking model. Throws std::logic_error when
// the row factors were not formed from dep, mesh and DT.
MomentumXFields momentum_x_fields(const Flow& flow, const Incident& inc, const Depths& dep,
                                  const RowFactors& rf, const Breaking& brk, const Mesh& mesh,
                                  double HDRY, double DT, int I0);

// The x-face quotients of the row factors (XDISP ... XSLY) from the depths,
// the spacing, COEF and DT, at every face of the grid.
void form_x_row_factors(RowFactors& rf, const Depths& dep, const Mesh& mesh, double DT);

// Builds the row of face (i,j) into A, B, C, D of row (X is not touched).
// A neighbour cell whose still-water depth is at most HDRY is dry: its
// surface (and incident elevation) and, where both cells beside it are dry,
// the across-line flux are replaced by the values of the face's own side.
void momlnx_row(const MomentumXFields& f, int i, int j, TriRow& row);

// The rows of faces i1..i2 of row j into one lane of a work block of lines
// side by side (TRISOL_LANES): the row of face i at entry
// (i - i1)*kLanes + lane + 1 (X is not touched). They are momlnx_row's rows
// bit for bit; runs of faces away from the generation line are built
// several at a time.
void momlnx_rows(const MomentumXFields& f, int j, int i1, int i2, Table<TriRow>& block, int lane);

// Solves the x flux of faces i1..i2 of row j one level ahead into
// POLD(i1..i2, j), with rows i1..i2 of the work block TRIX. A solve abandoned
// at a near-zero pivot gives the line its entry level P(i1..i2, j). Nothing
// happens when i2 < i1. Writes no other element of POLD and no other field.
void MOMLNX(const MomentumXFields& f, int j, int i1, int i2, Field& POLD, Table<TriRow>& TRIX);

}  // namespace wt
