#pragma once
// The labelled grid, the unit of every field file: a header record (A20,2I10)
// with the label and the grid's IMAX, JMAX, then JMAX row writes, J = 1..JMAX,
// each of the IMAX values of the row under row_fmt ("8F10.4", "8I10",
// "20F4.1", ...), which runs on over as many lines as the row needs.
// A label shorter than 20 characters is right-aligned in 20; a label of 20
// characters is written as it is.
#include <string_view>

#include "model/grid.hpp"
#include "record/record.hpp"

namespace wt {

void write_labelled_grid(rec::Sink& out, std::string_view label, const Field& g,
                         std::string_view row_fmt);
void write_labelled_grid(rec::Sink& out, std::string_view label, const IField& g,
                         std::string_view row_fmt);

}  // namespace wt
