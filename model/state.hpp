#pragma once
// The state of a run, in named parts that follow the model's own families.
// Every part has fixed capacities, is allocated once when it is constructed
// and never resized; every item starts at zero. The grids keep the model's
// names: the surface ETA is s.flow.ETA, the eddy viscosity VISX is
// s.breaking.VISX.
//
// A routine takes the parts it writes first, by reference, then the parts it
// reads, by const reference, then its scalar inputs (a scalar block whole when
// it reads several of its values), so that its call says what it may change:
// CALWAV(s.waves, s.flow, s.depths, ...) changes the wave statistics alone.
//
// Grid parts are built on a Capacity (IMAX columns, JMAX rows), so a test can
// build the one part a routine needs on a small grid.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/capacity.hpp"
#include "model/grid.hpp"

namespace wt {

// ---------------------------------------------------------------------------
// Scalar blocks

// Index block of the depth file, in file order. I0 is the generation column;
// the absorbing layers are IS..I0-1, I1..IE (columns) and JS..J0-1, J1..JE
// (rows); I0..I1-1 x J0..J1-1 is the inner area.
struct IndexBlock {
  std::int32_t IS = 0, I0 = 0, I1 = 0, IE = 0;
  std::int32_t JS = 0, J0 = 0, J1 = 0, JE = 0;
};

// Finite-difference coefficients COEF(1..20); index 0 unused.
using CoefBlock = std::array<double, 21>;

// Cell spacing (DX from the depth file, DY = DX) and the finite-difference
// coefficients formed from it and DT in set-up.
struct Mesh {
  double DX = 0.0, DY = 0.0;
  CoefBlock COEF{};
};

// Run parameters of the control file, plus the derived cut-off FMAX.
struct RunParams {
  double H13 = 0, T13 = 0, THETA = 0;
  std::int32_t NS = 0;
  double Smax = 0, TLIMIT = 0;
  double WL = 0, H1 = 0, HLIMIT2 = 0;
  std::int32_t IBRK = 0;
  double RB = 0, HLIMIT3 = 0;
  double FF1 = 0, FF2 = 0, FFHLM = 0;
  double DT = 0, TDEL = 0, TOUT = 0;
  double TTIN = 0, TSVE = 0, TEND = 0;
  std::int32_t KAISU = 0, IWTP = 0;
  double FMAX = 0;  // 1/TLIMIT (Hz)
};

// Scalars fixed in set-up.
struct SetupValues {
  std::string INDIR, OUTDIR;  // used parts of the directory lines
  std::string TITLE;          // title field of the grid files (read, not used)
  std::int32_t NX = 0, NY = 0;
  double DEPMIN = 0.0;  // lower depth bound: a depth is wet above it
  double HDRY = 0.0;    // wet/dry threshold of still-water and total depths
  double HB = 0.0;      // H1 + WL, depth at the generation boundary
  std::int32_t NSVE = 0, NPER = 0, NEND = 0, NDEL = 0, NFOR = 0;
  std::int64_t NAVE = 0;  // 30 or 100 periods of half steps: more than 32 bits can hold
  double HSTEP = 0.0;     // picture level step 0.1*H13
  double TSVEND = 0.0;    // end of the snapshot window T13 + TSVE
  double TFOR = 0.0;      // snapshot period T13/20
  std::int32_t ISMTH = 0; // smoothing selector of the sweeps (2)
  double DMPA = 0.0;      // factor of the absorbing layers (2.0)
  double HG = 0.0, WLEN = 0.0;
  double ETALIM = 0.0;    // |ETA| above it: the run has blown up (10 x greatest depth, >= 1 m)
  std::int32_t NRP = 0;
  double GAMMA = 0.0;
  double RLH = 0.0, RLG = 0.0;
};

// Scalars of the time loop: the half-step counter and time, the sample
// counts of the statistics and the shared scalars of their three window
// regressions (surface, u, v).
struct LoopState {
  std::int32_t NSTEP = 0;
  double TIME = 0.0;
  std::int32_t N1 = 0, N2 = 0;
  std::int32_t NCU = 0, NCV = 0, NU = 0, NV = 0;
  double EWN = 0, EWST = 0, EWST2 = 0;
  double UWN = 0, UWST = 0, UWST2 = 0;
  double VWN = 0, VWST = 0, VWST2 = 0;
};

// ---------------------------------------------------------------------------
// Grid parts

// One row of a tridiagonal work block: sub-, main and super-diagonal and
// right-hand side, addressed by the grid index of the flux face, and the
// solution X at that face (written only by a completed solve).
struct TriRow {
  double A = 0, B = 0, C = 0, D = 0, X = 0;
};

// The flow: surface at the end (ETA) and start (ETA0) of the half step, the
// x-flux P and y-flux Q at their newest and previous levels, and the work
// space of the sweeps: the cross terms of the continuity predictors, the
// filter work grids and the tridiagonal blocks of the momentum lines.
struct Flow {
  explicit Flow(Capacity cap, const std::shared_ptr<GridArena>& arena = nullptr);
  Field ETA, ETA0, P, POLD, Q, QOLD;
  Field YTERM, XTERM;       // y term of the x predictor, x term of the y predictor
  Field PFLT, QFLT;         // filter work grids
  Table<TriRow> TRIX, TRIY; // rows by face index (1..NLMAX)
};

// Still-water depths at cells (DEP), x faces (DEPX), y faces (DEPY) and
// south-west corners (DEPC), with the smoothing work grid; bottom friction at
// the faces; the damping coefficient at cells (FD) and faces (FDX, FDY).
struct Depths {
  explicit Depths(Capacity cap, const std::shared_ptr<GridArena>& arena = nullptr);
  Field DEP, DEPX, DEPY, DEPC, DWORK;
  Field FRX, FRY;
  Field FD, FDX, FDY;
};

// Depth-only quotients of the x-momentum rows, formed in set-up once the
// depths and COEF are final (form_row_factors, solver/row_factors.hpp), so
// that an x half step divides only by what changes with the flow. Per x face
// (i,j), with h = DEPX(i,j), dh = DEP(i,j) - DEP(i-1,j) and
// dC = DEPC(i,j+1) - DEPC(i,j):
//   XDISP = B' h^2/(DX^2 DT)   XGRAD = h dh/(6 DT DX^2)   XDAMP = COEF(19) h dh/3
//   XFLX  = h dh/(DT DX)       XFLY  = h dC/(DT DY)
//   XSLX  = dh/DX              XSLY  = dC/DY
// (The y rows, built across neighbouring columns, divide in place: seven
// more tables read down the columns cost them more than the divisions.)
// The quotients hold for the depths, DT, DX and DY they were formed from,
// which they record: the x sweep refuses to run on any other (a change of
// the depths after set-up needs them formed again).
struct RowFactors {
  explicit RowFactors(Capacity cap, const std::shared_ptr<GridArena>& arena = nullptr);
  Field XDISP, XGRAD, XDAMP, XFLX, XFLY, XSLX, XSLY;
  const Depths* depths = nullptr;  // formed from these depths, with
  double DT = 0.0, DX = 0.0, DY = 0.0;
};

// Incident elevation and fluxes at the generation line, new and old level,
// and the work tables of the generation: per component (1..NCMAX) the
// direction factors cos THN, sin THN and, for each of the eight kinds of
// generated point (GPRJ(1..4, n) cells I0-2..I0+1, 5..6 x faces I0-1, I0,
// 7..8 y faces of columns I0-1, I0), the distance of the point along the
// component's direction, formed anew from the components by every generation
// call.
struct Incident {
  explicit Incident(Capacity cap, const std::shared_ptr<GridArena>& arena = nullptr);
  Field EINC, EINCO, PINC, PINCO, QINC, QINCO;
  Table<double> GCOS, GSIN;
  Table2<double> GPRJ;  // (point kind, component), 8 x NCMAX
};

// The breaking model: face viscosities for the sweeps, surface velocities,
// slope term, speed, cell viscosities, the flux extremes of the current and
// previous wave, the breaking flags and the total depths (new and old
// level, kept at the cells of the x lines, the only cells that read them).
struct Breaking {
  explicit Breaking(Capacity cap, const std::shared_ptr<GridArena>& arena = nullptr);
  Field VISX, VISY;
  Field USURF, VSURF, SLOPEU, SPEED, VISC, VISB;
  Field PMAX, PMAXO, PMIN, PMINO, QMAX, QMAXO, QMIN, QMINO;
  IField IBFLAG;
  Field DTOT, DTOTO;
};

// Zero-up-crossing wave statistics: running extremes of the current wave,
// counted heights and periods, crest celerity and its sums.
struct WaveStats {
  explicit WaveStats(Capacity cap, const std::shared_ptr<GridArena>& arena = nullptr);
  Field EMAX, EMIN, HMEAN, HSUM, TMEAN, TSUM;
  Field CX, CY, CXSUM, CYSUM;
  IField LASTUP, NWAVE, NDIRC;
};

// Mean water level and surface sums: the windowed mean level EAVG with its
// regression line and window sums, plain sums, mean square, standard
// deviation.
struct LevelStats {
  explicit LevelStats(Capacity cap, const std::shared_ptr<GridArena>& arena = nullptr);
  Field EAVG, SUM1, SUM2, ESQ, ERMS, SIGMA;
  Field ECOEF1, ECOEF2, ESUMW1, ESUMW2;  // regression line and window sums of the surface
};

// Face velocities U, V and the statistics of the cell velocities: windowed
// means, sums, level-velocity products, regression lines and window sums.
struct VelocityStats {
  explicit VelocityStats(Capacity cap, const std::shared_ptr<GridArena>& arena = nullptr);
  Field U, V;
  Field UAVG, VAVG, USUM, VSUM, U2SUM, V2SUM, SUMU2, SUMV2;
  Field UCOEF1, UCOEF2, USUMW1, USUMW2;
  Field VCOEF1, VCOEF2, VSUMW1, VSUMW2;
};

// Grids formed only for the output files and the console picture.
struct OutputGrids {
  explicit OutputGrids(Capacity cap, const std::shared_ptr<GridArena>& arena = nullptr);
  Field SAIHA, AVGCWX, AVGCWY, DIRM, MX, MY, DIRM2, AGCWX2, AGCWY2;
  Field OWORK;  // work grid of the field output (scaled and averaged grids)
  Grid<char> PIC;
};

// ---------------------------------------------------------------------------
// Tables

// Computation lines, x then y: the counts and, per line, its row (column)
// and first and last face (1..NLMAX).
struct Lines {
  explicit Lines(int nlmax = NLMAX);
  std::int32_t NLX = 0, NLY = 0;
  Table<std::int32_t> JLX, ISLX, IELX;
  Table<std::int32_t> ILY, JSLY, JELY;
};

// The component waves, their per-row tables along the generation line, the
// depth profile of that line they are taken at, the work tables of the
// component file and the states of the two random streams.
struct Components {
  explicit Components(int jmax);
  Table<double> FRN, AMPN, WKN, THN, PHN;  // 1..NCMAX
  Table2<double> AMPB, WKB, PHY;          // (component, row), NCMAX x JMAX
  Table<double> HZ;                       // 1..JMAX, depth along the generation column
  Table<std::int32_t> JRP;                // work tables of the component file
  Table2<double> AMPP, WKP;
  std::int32_t IRPH = 200, IRDIR = 100;  // states of the phase and direction random streams
};

// Output points: their count and cells, and the values of one time-series
// record.
struct Points {
  Points();
  std::int32_t NPNT = 0;
  Table<std::int32_t> IPNT, JPNT;  // 1..NPMAX
  Table<double> PE, PU, PV;        // 1..NPMAX
};

// ---------------------------------------------------------------------------

// The whole state of a run.
struct State {
  explicit State(Capacity cap);

  // Room in the arena for this many grids of doubles: the parts below hold
  // 104 grids, one of them of bytes and four of 32-bit integers.
  static constexpr int kArenaGrids = 112;

  Capacity cap;
  int IMAX, JMAX;
  // The block the grids of all parts below are drawn from; declared before
  // them, so it exists when they are built.
  std::shared_ptr<GridArena> arena;

  IndexBlock ib;
  Mesh mesh;
  RunParams par;
  SetupValues su;
  LoopState lp;

  Flow flow;
  Depths depths;
  RowFactors factors;
  Incident incident;
  Breaking breaking;
  WaveStats waves;
  LevelStats level;
  VelocityStats velocity;
  OutputGrids output;
  Lines lines;
  Components components;
  Points points;
};

// Start condition of the grids, tables and counters before anything is read:
// clears them and sets EMIN = +100000, EMAX = -100000.
void INITAL(State& s);

}  // namespace wt
