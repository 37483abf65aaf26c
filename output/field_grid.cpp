#include "output/field_grid.hpp"

#include <algorithm>
#include <span>

namespace wt {

namespace {

// The field files are written from the time loop: the padded label is built
// in a fixed buffer, not a heap string.
void write_header(rec::Sink& out, std::string_view label, int imax, int jmax) {
  char padded[20];
  std::string_view text = label;
  if (label.size() < sizeof padded) {
    const std::size_t blanks = sizeof padded - label.size();
    std::fill_n(padded, blanks, ' ');
    std::copy(label.begin(), label.end(), padded + blanks);
    text = std::string_view(padded, sizeof padded);
  }
  const std::int32_t i = imax, j = jmax;
  rec::put(out, "A20,2I10", text, i, j);
}

}  // namespace

void write_labelled_grid(rec::Sink& out, std::string_view label, const Field& g,
                         std::string_view row_fmt) {
  write_header(out, label, g.imax(), g.jmax());
  const auto n = static_cast<std::size_t>(g.imax());
  for (int j = 1; j <= g.jmax(); ++j) rec::put(out, row_fmt, std::span<const double>(g.row(j), n));
}

void write_labelled_grid(rec::Sink& out, std::string_view label, const IField& g,
                         std::string_view row_fmt) {
  write_header(out, label, g.imax(), g.jmax());
  const auto n = static_cast<std::size_t>(g.imax());
  for (int j = 1; j <= g.jmax(); ++j)
    rec::put(out, row_fmt, std::span<const std::int32_t>(g.row(j), n));
}

}  // namespace wt
