#pragma once
#include "model/state.hpp"
#include "record/record.hpp"

namespace wt {

// The prepared grids, written once in set-up: each file repeats the two index
// records of the depth file (DX as F10.4), then "depth2" holds the prepared
// depths DEP (8F10.4) and "fd" the damping FD after the absorbing layers
// (8F10.6).
void write_setup_files(rec::Sink& depth2, rec::Sink& fd, const Depths& dep, const IndexBlock& ib,
                       double DX);

}  // namespace wt
