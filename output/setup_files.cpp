/*
 * Writes the two set-up files, depth2 and fd. Each repeats the index records of the depth file,
 * then holds one labelled grid: the prepared depths or the damping.
 */
#include "output/setup_files.hpp"

#include "output/field_grid.hpp"

namespace wt {

namespace {

// The descriptions here have no enclosing parentheses, which the parser accepts.
void write_index_records(rec::Sink& out, const IndexBlock& ib, double DX) {
  rec::put(out, "4I10,F10.4", ib.IS, ib.I0, ib.I1, ib.IE, DX);
  rec::put(out, "4I10", ib.JS, ib.J0, ib.J1, ib.JE);
}

}  // namespace

void write_setup_files(rec::Sink& depth2, rec::Sink& fd, const Depths& dep, const IndexBlock& ib,
                       double DX) {
  write_index_records(depth2, ib, DX);
  write_labelled_grid(depth2, "depth2", dep.DEP, "8F10.4");
  write_index_records(fd, ib, DX);
  // The damping label is not right-aligned like the others.
  write_labelled_grid(fd, "          FD        ", dep.FD, "8F10.6");
}

}  // namespace wt
