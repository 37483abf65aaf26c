#pragma once
#include "model/grid.hpp"
#include "model/state.hpp"
#include "solver/coefdf.hpp"

namespace wt {

// y-momentum equation of the model at the y-flux faces of one column, in flux
// form with Boussinesq-type dispersion (B = 1/15, B' = 1/3 + B):
//   Q_t + (Q^2/D)_y + (PQ/D)_x + g D eta_y
//     = B' h^2 (Q_yyt + P_xyt) + B g h^3 (eta_yyy + eta_xxy)  (+ depth-gradient
//       terms of the same order) + nu (Q_xx + Q_yy) - F Q - mu (Q - dispersion)
// discretised at the south face of cell (i,j) as the row
//   a(j) X(j-1) + b(j) X(j) + c(j) X(j+1) = d(j)
// in the new flux X (one level after Q). It is the x-momentum row with the
// two horizontal directions exchanged: pressure gradient, dispersion, eddy
// viscosity, friction and damping shared between X and Q, advection along y
// in the coefficients, advection by the x-flux partly on the diagonal, terms
// across the line at the known levels (P and POLD of this time step's x half
// step, the provisional surface ETA, the start surface ETA0 and the x term
// XTERM of the predictor).
//
// The generation line (face I0 of every row) runs along y, so no y line
// crosses it. The line of column I0-1 (outgoing field) takes its east
// neighbours, which are total, as outgoing; the line of column I0 (total
// field) takes its west neighbours, which are outgoing, as total; the
// incident parts are EINC with ETA, PINC with P, PINCO with POLD and QINCO
// with Q. Both lines keep only the local part of the damping.

// The known fields and constants from which the rows of one y half step are
// built.
struct MomentumYFields {
  const Field& ETA;    // provisional surface of this half step
  const Field& ETA0;   // surface at the start of the half step
  const Field& P;      // x-flux, newest level (this time step)
  const Field& POLD;   // x-flux, previous level
  const Field& Q;      // y-flux, newest known level
  const Field& EINC;   // incident elevation at the level of ETA
  const Field& PINC;   // incident x-flux at the level of P
  const Field& PINCO;  // ... of POLD
  const Field& QINCO;  // incident y-flux at the level of Q
  const Field& FDY;    // linear damping at y faces
  const Field& VISY;   // eddy viscosity at y faces
  const Field& DEP;    // still-water depth at cells
  const Field& DEPY;   // ... at y faces
  const Field& DEPC;   // ... at cell corners (south-west)
  const Field& XTERM;  // x term of the predictor per cell
  const Field& FRY;    // friction coefficient at y faces
  double HDRY, DX, DY, DT;
  const CoefBlock& COEF;
  int I0;  // generation column
};

// The fields of a y half step, taken from the parts: the flow, the incident
// fields, the depths with friction and damping, and VISY of the breaking model.
MomentumYFields momentum_y_fields(const Flow& flow, const Incident& inc, const Depths& dep,
                                  const Breaking& brk, const Mesh& mesh, double HDRY, double DT,
                                  int I0);

// Builds the row of the south face of cell (i,j) into A, B, C, D of row (X is
// not touched). A neighbour cell whose still-water depth is at most HDRY is
// dry: its surface and, where both cells beside it are dry, the across-line
// flux are replaced by the values of the face's own column.
void momlny_row(const MomentumYFields& f, int i, int j, TriRow& row);

// The rows of n <= kLanes lines, lane l holding the line of column column[l]
// with faces first[l]..last[l], into a work block of lines side by side
// (TRISOL_LANES): the row of face j of lane l at entry
// (j - first[l])*kLanes + l + 1 (X is not touched). They are momlny_row's
// rows bit for bit; lines of neighbouring columns are built several at a
// time, row by row across the columns.
void momlny_group_rows(const MomentumYFields& f, int n, const int column[], const int first[],
                       const int last[], Table<TriRow>& block);

// Solves the y flux of faces j1..j2 of column i one level ahead into
// QOLD(i, j1..j2), with rows j1..j2 of the work block TRIY. A solve abandoned
// at a near-zero pivot gives the line its entry level Q(i, j1..j2). Nothing
// happens when j2 < j1. Writes no other element of QOLD and no other field.
void MOMLNY(const MomentumYFields& f, int i, int j1, int j2, Field& QOLD, Table<TriRow>& TRIY);

}  // namespace wt
