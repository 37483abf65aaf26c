#pragma once
// The output files of a run.
#include <array>

#include "record/output_lock.hpp"
#include "record/record.hpp"

namespace wt {

// The fourteen output files, in their order of opening, and the lock of
// their directory, declared first so that it is released last, after every
// file is closed.
struct OutputFiles {
  rec::DirectoryLock lock;
  rec::OutputFile eta, h, h13, uvavg, depth2, saiha, te, fd, eavg, cwavg1, cwavg2, nwave, eh,
      foravs;
  // Every file, in the order of opening.
  std::array<rec::OutputFile*, 14> all() {
    return {&eta, &h, &h13, &uvavg, &depth2, &saiha, &te, &fd, &eavg, &cwavg1, &cwavg2, &nwave,
            &eh, &foravs};
  }
};

}  // namespace wt
