#pragma once
// Wave-height ratios: the standard deviation of the surface times RLH and the
// mean height of the counted waves times RLG estimate the wave height.
#include <cstdint>

#include "model/grid.hpp"

namespace wt {

// Ratios from the groupiness kappa of a set of components: kappa is the
// modulus of the normalised correlation of the spectrum at the lag of the
// mean period T01 = m0/m1 (0 for no grouping, 1 for a single wave), and
//   RLH = ((0.5786 k - 1.385) k + 1.353) k + 3.459,
//   RLG = ((0.0065 k - 0.153) k + 0.233) k + 1.493.
// Components without energy or frequency (m0 or m1 zero) count as kappa = 0.
// Writes the console line of kappa, RLH and RLG.
void CALKAP(const Table<double>& FRN, const Table<double>& AMPN, std::int32_t NS, double& RLH,
            double& RLG);

// The ratios of the run: fixed pairs for one regular wave, for the spectra of
// type 1 and 2 and for the tabulated shape values GAMMA of type 3 (exact
// values only), CALKAP for any other set of components. NRP = 0 marks a run
// whose component set-up read no GAMMA; one without components and of type 3
// then takes the pair of GAMMA = 1.
void choose_ratios(std::int32_t NS, std::int32_t IWTP, double GAMMA, std::int32_t NRP,
                   const Table<double>& FRN, const Table<double>& AMPN, double& RLH, double& RLG);

}  // namespace wt
