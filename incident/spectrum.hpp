#pragma once
// Synthesis of the component waves from the run parameters: one regular wave,
// or an equal-energy division of a frequency spectrum with a cut-off,
// directional spreading and random phases.
#include <cstdint>
#include <istream>
#include <vector>

#include "model/grid.hpp"
#include "model/state.hpp"

namespace wt {

// Band edges fb(1..NS-1), band widths df(1..NS) and densities S(1..NS) of an
// equal-energy division (index 0 unused).
struct SpectrumBands {
  std::vector<double> fb, df, S;
};

// Component frequencies, bands, densities and amplitudes of the spectrum
//   S(f) = A H13^2 T13^-4 f^-5 exp(-B (T13 f)^-4)
// divided into NS bands of equal energy (NS >= 2). Its energy below f goes as
// exp(-B (T13 f)^-4), so component n sits at the energy fraction
// (2n-1)/(2 NS) and band edge m at m/NS, both in closed form; the two outer
// bands are taken symmetric about their component. AMPN = sqrt(2 S df).
void FRQDIV(std::int32_t NS, double H13, double T13, double A, double B, Table<double>& FRN,
            Table<double>& AMPN, SpectrumBands& bands);

// Cut-off: the components above FMAX (strictly) are dropped, NS lowered to
// the number kept, and the kept ones scaled so that they carry the energy of
// the whole spectrum. A spectrum without energy keeps its zero amplitudes.
void ENRNRM(std::int32_t& NS, double FMAX, const Table<double>& FRN, Table<double>& AMPN,
            SpectrumBands& bands);

// The synthesis for NS >= 1 (IWTP 1: A = 0.257, B = 1.03; IWTP 2: A = 0.205,
// B = 0.75; IWTP 3 is refused for every NS) from H13, T13, H1, THETA, Smax,
// FMAX and IWTP of par. Fills FRN, AMPN, WKN, THN, PHN and the per-row tables
// AMPB, WKB of the components (wave numbers by the depths HZ) and lowers NS of
// par by the cut-off; draws the directions and phases from the components'
// two random streams.
void CALSPC(Components& comp, RunParams& par, double HB, std::istream* keyboard);

}  // namespace wt
