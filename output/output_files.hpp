#pragma once
// The output files of a run.
#include "record/record.hpp"

namespace wt {

// The fourteen output files, in their order of opening.
struct OutputFiles {
  rec::OutputFile eta, h, h13, uvavg, depth2, saiha, te, fd, eavg, cwavg1, cwavg2, nwave, eh,
      foravs;
};

}  // namespace wt
