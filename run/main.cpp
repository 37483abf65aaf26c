// The program: no arguments, the control file "calcnd_d" in the working
// directory. Exit status 0 normal end, 1 own check, 2 file layer, 3 unstable run.
#include <csignal>
#include <iostream>

#include "run/command_line.hpp"
#include "run/fpenv.hpp"
#include "run/run.hpp"
#include "source_version.hpp"

#ifndef WAVETRANS_IMAX
#error "a build must set its column capacity WAVETRANS_IMAX (225, 166 or 124)"
#endif

int main(int argc, char** argv) {
  wt::enable_flush_to_zero();  // before any computation
  // Answered before anything is opened: an argument never starts a run.
  const wt::ArgumentAnswer answer =
      wt::answer_arguments(argc, argv, WAVETRANS_IMAX, WAVETRANS_SOURCE_VERSION);
  if (!answer.run) return answer.status;
  // A file-size limit makes a write fail (status 2, every file cut back to a
  // whole record) instead of killing the run in the middle of a record.
  std::signal(SIGXFSZ, SIG_IGN);
  // An output that is a pipe whose reader has gone is a failed write of that
  // file, named like any other, not a silent end by SIGPIPE. The console
  // watches its own writes and ends the run by SIGPIPE itself when its reader
  // has gone (see rec::Console).
  std::signal(SIGPIPE, SIG_IGN);
  wt::RunContext ctx;
  ctx.keyboard = &std::cin;
  return wt::run_program(WAVETRANS_IMAX, ctx);
}
